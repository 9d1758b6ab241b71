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

// Makes local-time conversions read the system's zone once instead of on every conversion (glibc looks at
// /etc/localtime again for each date when TZ is unset). Leaves a TZ that is set alone.
void cacheLocalTimeZone();
