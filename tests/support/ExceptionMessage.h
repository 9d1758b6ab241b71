#pragma once

// The message of the exception an action raises, so that a test can compare it as a whole.

#include "platform/core/Exception.h"

#include <QString>

#include <functional>

inline QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}
