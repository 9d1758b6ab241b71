#pragma once

#include <QString>

#include <optional>

// True when a debugger (any tracer) is attached to this process.
bool isDebuggerPresent();
// Lets tests decide what isDebuggerPresent() answers; std::nullopt asks the system again.
void overrideDebuggerPresent(std::optional<bool> present);

// The name of the logged-on user (from the user database, else $USER).
QString userName();
// The computer's host name.
QString computerName();
