/*
 * Files a report through the C interface of the document library, on the session's writing
 * connection. Any failure, from the wrong kind of connection to a non-zero result of the library,
 * comes back as an empty key and not as an exception.
 */
#include "plugins/vorlin/DmsDocument.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/odac/OraSession.h"
#include "platform/ovkdms/ovkdms.h"

namespace {

const char16_t *utf16(const QString &Text)
{
    // The pointer refers to the QString's own buffer, so the string must outlive the call that
    // uses it and stay unchanged meanwhile.
    return reinterpret_cast<const char16_t *>(Text.utf16());
}

} // namespace

QString addNoticeDocumentToDms(TovkCustomConnection *Connection, const QString &D0101_ID, const QString &ReportSID,
    const QString &Title, const QString &File, const QString &UsecaseID)
{
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    if (!odac || !odac->Session())
        return QString();
    pg_conn *server = odac->Session()->writingConnection();
    const QString kind = QStringLiteral("3");
    const QString table = QStringLiteral("VIS_D0101");
    const QString remark = QStringLiteral("Erzeugt durch Gewerbemeldung");
    const QString source = QStringLiteral("VORLIN");
    const QString parent = QStringLiteral("-1");
    const QString rights = QStringLiteral("%");
    char16_t *id = nullptr;
    if (add_D0303(server, utf16(D0101_ID), utf16(kind), utf16(ReportSID), utf16(table), utf16(D0101_ID), utf16(Title),
            utf16(File), 0, 0, 1, 0, 0, 0, 1, 4, utf16(remark), 0, utf16(source), utf16(UsecaseID), utf16(parent),
            utf16(rights), 0, 0, &id)
        != 0)
        return QString();
    // The key is copied before its buffer goes back to the library; reading id after the release
    // would touch freed memory.
    const QString documentId = id ? QString::fromUtf16(id) : QString();
    ovkdms_FreeText(id);
    return documentId;
}
