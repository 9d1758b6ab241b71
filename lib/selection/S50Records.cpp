/*
 * Finds rows of vis_s50 by code or key and replaces a user's stored password. Keys are checked
 * with isS50Key before a statement runs, and codes are upper-cased to match upper(code) in the
 * SQL. GetS50SID and SetS50Passw load their row into the caller's data source and so replace what
 * it held, while GetS50Value looks its fields up through the connection.
 */
#include "lib/selection/S50Records.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

const QString EmptyClient = QStringLiteral("MandantSID ist leer.");

// The restriction to skz 3 keeps clients and groups out, so a password can be set for a user row
// only. The callers bind the code first and the client second, as the placeholders stand here.
const QString PasswordRowStatement = QStringLiteral("select id, sid, passwort, upd_user, upd_date from vis_s50 \r\n"
                                                    "where \r\n"
                                                    "  (upper(code) = :code) and \r\n"
                                                    "  (s50_sid00 = :s50_sid00) and \r\n"
                                                    "  (deleted = 0) and \r\n"
                                                    "  (skz = 3)");

} // namespace

bool isS50Key(const QString &Text)
{
    // The whole trimmed text must be a number that fits 64 bits: " 12 " and "-1" pass, while "",
    // "12a" and a number of 25 digits do not.
    bool ok = false;
    Text.trimmed().toLongLong(&ok);
    return ok;
}

QString GetS50SID(TovkCustomConnection *, TovkDatasource *DataSource, const QString &SKZ, const QString &Code,
    const QString &MandantSID)
{
    if (!DataSource || !isS50Key(SKZ))
        return QString();
    // Clients, kind 1, stand at the top and are searched without a client key; for the other kinds
    // a blank MandantSID shows an error, while one that is no integer just finds nothing.
    const bool ofClient = SKZ.trimmed() != QStringLiteral("1");
    if (ofClient && IsEmptyText(MandantSID)) {
        ShowError(EmptyClient);
        return QString();
    }
    if (ofClient && !isS50Key(MandantSID))
        return QString();
    QString sql = QStringLiteral("select sid from vis_s50 \r\n"
                                 "where \r\n"
                                 "  (upper(code) = :code) and \r\n"
                                 "  (deleted = 0) and \r\n"
                                 "  (skz = :skz)");
    // The values follow the order of the placeholders in the statement, so the client's key is
    // added last, together with its condition.
    QStringList values { strUpperSys(Code), SKZ.trimmed() };
    if (ofClient) {
        sql += QStringLiteral(" and \r\n  (s50_sid00 = :s50_sid00)");
        values << MandantSID.trimmed();
    }
    if (!data_request_found_params(DataSource, sql, QStringLiteral("GetS50SID"), boundValues(values), true))
        return QString();
    return DataSource->DataSet()->FieldByName(QStringLiteral("sid"))->AsString();
}

QString GetS50Value(TovkCustomConnection *Connection, TovkDatasource *, const QString &SID, const QString &Fields)
{
    // The data source parameter is not used, so a caller may pass the one whose current row it is
    // still reading.
    if (IsEmptyText(SID) || !isS50Key(SID))
        return QString();
    return lookup_value(Connection, QStringLiteral("VIS_S50"), QString(), SID.trimmed(), QStringLiteral("sid"), Fields);
}

bool SetS50Passw(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Code,
    const QString &Password, const QString &MandantSID)
{
    if (IsEmptyText(MandantSID)) {
        ShowError(EmptyClient);
        return false;
    }
    if (!DataSource || !isS50Key(MandantSID))
        return false;
    if (!data_request_found_params(DataSource, PasswordRowStatement, QStringLiteral("SetS50Passw"),
            boundValues({ strUpperSys(Code), MandantSID.trimmed() }), true))
        return false;
    TDataSet *rows = DataSource->DataSet();
    // Post only completes the change in the data set; apply_updates_ds carries it to the database,
    // and its result 0 counts as written.
    rows->Edit();
    rows->FieldByName(QStringLiteral("passwort"))->setAsString(PasswordHash(Password));
    rows->Post();
    return apply_updates_ds(Connection, DataSource, false) == 0;
}
