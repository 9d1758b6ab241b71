/*
 * Recovers the text of the exception being handled and sends it out as a warning, letting no
 * second exception escape.
 */
#include "sys/ovksys/ExportGuard.h"

#include "lib/foundation/qzvMessages.h"

#include <QString>

#include <exception>

void reportUnexpected(const char *Where) noexcept
{
    try {
        QString text;
        try {
            // Rethrowing regains the type that the caller's catch (...) hid, so what() can be
            // read.
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception &E) {
            text = QString::fromUtf8(E.what());
        } catch (...) {
            text = QStringLiteral("unbekannte Ausnahme");
        }
        IntWarning(QLatin1String(Where) + QStringLiteral(": ") + text);
    } catch (...) {
        // The report itself failed: the code alone has to do.
    }
}
