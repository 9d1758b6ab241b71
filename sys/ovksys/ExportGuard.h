#pragma once

// Nothing may cross the library's border: every export runs its body through guardedExport, which turns any
// exception into the code of an unexpected failure and sends its text to the debug channel as an internal
// warning (the caller sees only the code).

#include <cstdint>

inline constexpr std::int32_t UnexpectedFailure = 111;

// The exception being handled, as an internal warning naming Where. Only inside a catch block; also for a
// destructor that must not let one out.
void reportUnexpected(const char *Where) noexcept;

template <class Body> std::int32_t guardedExport(const char *Where, Body &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        reportUnexpected(Where);
        return UnexpectedFailure;
    }
}
