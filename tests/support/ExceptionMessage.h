#pragma once

#include "platform/core/Exception.h"

#include <QString>

// The message of the framework exception that the action raises, or "<no exception>", so that a comparison of
// the expected text shows what happened.
template <typename Action> QString exceptionMessageOf(Action &&action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}
