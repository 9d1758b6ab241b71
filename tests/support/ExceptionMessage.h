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

// The message of the exception of class E that the action raises; another framework exception shows as its class
// name in angle brackets and its message, none as "<no exception>".
template <class E, typename Action> QString exceptionMessageOfClass(Action &&action)
{
    try {
        action();
    } catch (const E &e) {
        return e.message();
    } catch (const Exception &e) {
        return u'<' + e.className() + QStringLiteral("> ") + e.message();
    }
    return QStringLiteral("<no exception>");
}
