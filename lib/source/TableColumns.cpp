#include "lib/source/TableColumns.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/odac/OraSession.h"

#include <QRegularExpression>

namespace {

// Only such names go to the catalogue: to_regclass refuses other text with an error.
bool isTableName(const QString &Table)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return name.match(Table).hasMatch();
}

} // namespace

bool TableHasColumn(TovkCustomConnection *Connection, const QString &Table, const QString &Column)
{
    auto *session = Connection ? qobject_cast<TOraSession *>(Connection->GetConnection()) : nullptr;
    const QString table = Table.trimmed().toLower();
    if (!session || !session->Connected() || !isTableName(table))
        return false;
    return session->tableColumnNames(table).contains(Column.toUpper());
}
