#pragma once

#include "platform/win/winSystem.h"

// Runs as under a debugger while it lives, so that internal warnings reach the installed service (the message
// routines append two blanks to them); restores the real answer afterwards.
class ScopedDebugMode {
public:
    ScopedDebugMode() { overrideDebuggerPresent(true); }
    ~ScopedDebugMode() { overrideDebuggerPresent(std::nullopt); }
    ScopedDebugMode(const ScopedDebugMode &) = delete;
    ScopedDebugMode &operator=(const ScopedDebugMode &) = delete;
};
