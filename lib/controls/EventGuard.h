#pragma once

// Runs the work of a Qt event handler or a callback so that no exception leaves it: the framework's exceptions are
// shown as the message routines show them, others are reported as internal warnings naming the handler.

#include <QString>

#include <exception>

class QObject;

void reportEventException(const std::exception_ptr &error, const QObject *sender, const QString &handler);

// True when Work ran to its end.
template <class Work> bool runGuarded(const QObject *sender, const QString &handler, Work &&work) noexcept
{
    try {
        work();
        return true;
    } catch (...) {
        reportEventException(std::current_exception(), sender, handler);
        return false;
    }
}
