/*
 * Answers whether a table has a column, reading PostgreSQL's catalogue once per table and session.
 * TableHasColumn checks connection and name, asks readColumns for a table not met before and takes
 * later answers from the cache.
 */
#include "lib/data/TableColumns.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The upper-cased column names of each table asked for, per session; a session's entries go with it.
QHash<const TOraSession *, QHash<QString, QSet<QString>>> &columnsBySession()
{
    static QHash<const TOraSession *, QHash<QString, QSet<QString>>> cache;
    return cache;
}

// Only such names go to the catalogue: to_regclass refuses other text with an error.
bool isTableName(const QString &Table)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return name.match(Table).hasMatch();
}

QSet<QString> readColumns(TOraSession &Session, const QString &Table)
{
    TParams params;
    params.CreateParam(TFieldType::ftString, QStringLiteral("T")).setValue(Table);
    // to_regclass gives null for an unknown table, so no row matches and the set stays empty.
    // System columns have an attnum below 1.
    const OraResult result
        = Session.execute(QStringLiteral("SELECT upper(a.attname) FROM pg_attribute a "
                                         "WHERE a.attrelid = to_regclass(:T) AND a.attnum > 0 AND NOT a.attisdropped"),
            &params);
    QSet<QString> columns;
    for (int row = 0; row < result.rowCount(); ++row)
        columns.insert(result.textValue(row, 0));
    return columns;
}

} // namespace

bool TableHasColumn(TovkCustomConnection *Connection, const QString &Table, const QString &Column)
{
    auto *session = Connection ? qobject_cast<TOraSession *>(Connection->GetConnection()) : nullptr;
    const QString table = Table.trimmed().toLower();
    if (!session || !session->Connected() || !isTableName(table))
        return false;
    auto &cache = columnsBySession();
    // Connected before cache[session] makes the entry, thus once per session. Without the removal,
    // a later session at the same address would get the old one's columns.
    if (!cache.contains(session))
        QObject::connect(session, &QObject::destroyed, [session] { columnsBySession().remove(session); });
    auto &tables = cache[session];
    // An empty set is kept too; a column added later stays unseen while the session object lives.
    if (!tables.contains(table))
        tables.insert(table, readColumns(*session, table));
    return tables.value(table).contains(Column.toUpper());
}
