/*
 * Offers small helpers that act on a database connection. The field test and the stamping switch
 * do nothing on a null or closed connection, while soft_delete builds one update statement and
 * hands it to exec_statements.
 */
#include "lib/runlog/ConnectionRoutines.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

#include <QStringList>

QString new_guid_hex()
{
    return NewGuidStr();
}

int table_fields_exist(TovkCustomConnection *Connection, const QString &Table, const QString &Fields)
{
    return Connection && Connection->Connected() ? Connection->TableFieldsExists(Table, Fields) : -2;
}

void set_record_init(TovkCustomConnection *Connection, bool Value)
{
    if (Connection && Connection->Connected())
        Connection->setRecordinit(Value);
}

namespace {

// The table with an optional alias, each word checked.
QString checkedTable(const QString &Table)
{
    // Runs of blanks are folded first, so "  orders   o " becomes "orders o" and passes as table
    // and alias; a third word raises.
    const QStringList words = Table.simplified().split(u' ');
    if (words.size() > 2)
        throw EovkException(QStringLiteral("soft_delete: ungueltige Tabelle: ") + Table);
    // sqlIdentifier is called for its exception alone; its result is not used.
    for (const QString &word : words)
        sqlIdentifier(word);
    return words.join(u' ');
}

} // namespace

bool soft_delete(TovkCustomConnection *Connection, const QString &Table, const QString &Condition)
{
    const QString user = gloText(QStringLiteral("GloUserSID"));
    // The time is written with one mask and read back by the database with another. Minutes are
    // "nn" in the first and "mi" in the second, so both must be changed together. The user key
    // stands in the statement without quotes, which is why it has to pass sqlNumber.
    QString statement = QStringLiteral("update ") + checkedTable(Table) + QStringLiteral(" set deleted = -2, ")
        + QStringLiteral("del_date = to_date('") + DateToStrFmt(QStringLiteral("dd.mm.yyyy hh:nn:ss"), nowDateTime())
        + QStringLiteral("', 'dd.mm.yyyy hh24:mi:ss'), ") + QStringLiteral("del_user = ")
        + (IsEmptyText(user) ? QStringLiteral("-1") : sqlNumber(user));
    // A blank condition adds no where clause, and the update then covers the whole table.
    if (!IsEmptyText(Condition))
        statement += CRLF + QStringLiteral("where ") + Condition;
    return exec_statements(Connection, statement, false, false, true, true, true, false, true) == 0;
}
