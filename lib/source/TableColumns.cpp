#include "lib/source/TableColumns.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/odac/OraSession.h"

#include <QRegularExpression>

namespace {

// Only such names go to the catalogue: to_regclass refuses other text with an error. A part may be in quotes, as a
// table named with a word the server reserves ("user") must be.
bool isTableName(const QString &Table)
{
    static const QRegularExpression name(QStringLiteral(
        "^([A-Za-z_][A-Za-z0-9_$#]*|\"[^\"\\x00-\\x1f]+\")(\\.([A-Za-z_][A-Za-z0-9_$#]*|\"[^\"\\x00-\\x1f]+\"))?$"));
    return name.match(Table).hasMatch();
}

} // namespace

bool TableHasColumn(TovkCustomConnection *Connection, const QString &Table, const QString &Column)
{
    auto *session = Connection ? qobject_cast<TOraSession *>(Connection->GetConnection()) : nullptr;
    // A quoted name keeps its case.
    const QString table = Table.contains(u'"') ? Table.trimmed() : Table.trimmed().toLower();
    if (!session || !session->Connected() || !isTableName(table))
        return false;
    return session->tableColumnNames(table).contains(Column.toUpper());
}
