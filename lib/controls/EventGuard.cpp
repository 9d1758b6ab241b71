/*
 * Rethrows a captured exception to sort it by type and shows it through ShowException or
 * IntWarning, the latter with the handler's name in front.
 */
#include "lib/controls/EventGuard.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

void reportEventException(const std::exception_ptr &error, const QObject *sender, const QString &handler)
{
    // Reporting must not throw either: whatever fails here is dropped.
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        // runGuarded is noexcept and calls this from its catch block, so an exception escaping
        // here would end the program.
        try {
            ShowException(e, sender, handler);
        } catch (...) {
        }
    } catch (const std::exception &e) {
        try {
            IntWarning(handler + QStringLiteral(" : ") + QString::fromUtf8(e.what()), sender);
        } catch (...) {
        }
    } catch (...) {
        try {
            IntWarning(handler + QStringLiteral(" : unknown exception"), sender);
        } catch (...) {
        }
    }
}
