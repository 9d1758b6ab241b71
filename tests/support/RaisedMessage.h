#pragma once

#include "platform/core/Exception.h"

#include <QString>

#include <functional>

// The message of the framework exception that the call raised, or "(nothing raised)", so that a test compares
// one text and sees in the failure what came instead.
inline QString raisedMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}
