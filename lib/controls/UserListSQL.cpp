/*
 * Assembles SQL as text in layers: GetUserListSQL joins a select part with the conditions,
 * GetFavoritesFilter wraps its keys-only statement into an in condition, and GetNotFavoritesFilter
 * negates that one. The user's key and the establishment list are checked to be numbers before
 * they are joined in, and the table name is quoted.
 */
#include "lib/controls/UserListSQL.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/Digits.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"

namespace {

const QString ListParam = QStringLiteral("S5010_04_SID");
const QString DefaultList = QStringLiteral("1035001");
const QString EstablishmentTable = QStringLiteral("VIS_D0101");

// The user's key as it goes into the statement: an integer, nothing else.
QString userKey(const QString &UserSID)
{
    // A UserSID of blanks only counts as empty and falls back to the global parameter.
    const QString key = (UserSID.trimmed().isEmpty() ? gloText(QStringLiteral("GloUserSID")) : UserSID).trimmed();
    if (!strIsNumber(key, 0, true) || key == QLatin1String("-") || key == QLatin1String("+"))
        throw EovkException(QStringLiteral("Die Benutzerkennung '") + key + QStringLiteral("' ist keine Zahl."));
    return key;
}

// Each variant ends so that a condition can follow directly: the short ones with "where ", the
// joined one with " and ", since its join condition already opened the where clause. Fields takes
// precedence over IdOnly.
QString selectPart(bool IdOnly, const QString &Fields)
{
    if (!Fields.trimmed().isEmpty())
        return QStringLiteral("select ") + Fields + QStringLiteral(" from vis_s5011 where ");
    if (IdOnly)
        return QStringLiteral("select id_value from vis_s5011 where ");
    QString select;
    for (const char *line :
        { "select ", "  s5011.id ", " ,s5011.lfdnr ", " ,s5011.id_value ", " ,d0101.display as bez ", "from ",
            "  vis_s5011 s5011 ", " ,vis_vd0101 d0101 ", "where ", "     d0101.id = s5011.id_value " })
        select += QLatin1String(line) + CRLF;
    return select + QStringLiteral(" and ");
}

// The establishment list of the trace parameter; a value that is no key of digits only is reset to the default
// list first, so that nothing but digits reaches the statement.
QString establishmentList()
{
    // Without a context there is no parameter to read or reset.
    if (!GlobalContext)
        return DefaultList;
    const QString list = GlobalContext->GetTraceParam(ListParam, QString());
    if (IsEmptyID(list) || !strIsNumber(list))
        GlobalContext->SetTraceParam(ListParam, DefaultList);
    // Read again to pick up a reset made just above; if the value is still no number, -1 keeps the
    // condition complete.
    const QString stored = GlobalContext->GetTraceParam(ListParam, QStringLiteral("-1"));
    return strIsNumber(stored, 0, true) ? stored : QStringLiteral("-1");
}

QString orDefault(const QString &value, const QString &defaultValue)
{
    return value.trimmed().isEmpty() ? defaultValue : value;
}

} // namespace

void GetUserListSQL(const QString &TableName, const QString &UserSID, bool IdOnly, const QString &Fields, QString &SQL)
{
    QString statement = selectPart(IdOnly, Fields) + QStringLiteral(" s50_sid = ") + userKey(UserSID) + CRLF
        + QStringLiteral(" and modus = 1 ") + CRLF + QStringLiteral(" and tabellenname = ")
        + sqlQuoted(strUpperSys(TableName));
    if (TableName == EstablishmentTable)
        statement += CRLF + QStringLiteral(" and s5010_04_sid = ") + establishmentList();
    SQL = strUpperSys(statement);
}

void GetFavoritesFilter(const QString &TableName, const QString &Alias, const QString &UserSID, QString &Filter)
{
    QString list;
    // The keys-only form is needed because in (...) compares with a single column. For a blank
    // Alias the filter begins "(D0101.ID IN (SELECT ID_VALUE FROM VIS_S5011 WHERE".
    GetUserListSQL(orDefault(TableName, EstablishmentTable), UserSID, true, QString(), list);
    Filter = strUpperSys(QStringLiteral("(") + orDefault(Alias, QStringLiteral("D0101")) + QStringLiteral(".id in (")
        + list + QStringLiteral("))"));
}

void GetNotFavoritesFilter(QString &Filter)
{
    QString favourites;
    // The empty UserSID selects the current user from the global parameter.
    GetFavoritesFilter(EstablishmentTable, QStringLiteral("D0101"), QString(), favourites);
    Filter = QStringLiteral("(not ") + favourites + QStringLiteral(")");
}
