/*
 * Looks up values of a table row through functions that can be installed from outside, or through
 * a select of its own. The installed set is one shared object: installValueLookups swaps it, and
 * lookupValue and lookupCached consult it at each call. Without a function, lookupValue falls back
 * to directLookupValue, while lookupCached only warns and returns an empty text. The direct way
 * checks the names, builds the statement with bound key values, runs it and joins the fields of
 * one row.
 */
#include "lib/data/ValueLookups.h"

#include "lib/data/BoundValues.h"
#include "lib/data/DataRequest.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkDatasource.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

ValueLookups &installed()
{
    static ValueLookups lookups;
    return lookups;
}

QStringList trimmedItems(const QString &List)
{
    QStringList items = List.split(u';');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

QStringList checkedIdentifiers(const QString &List)
{
    QStringList names;
    for (const QString &item : trimmedItems(List))
        names << sqlIdentifier(item);
    return names;
}

// The key conditions with their bind values: one key field takes the whole key text, several take their pairs
// whose value is not blank.
QStringList keyConditions(const QString &KeyFields, const QString &KeyValues, QStringList &Values)
{
    const QStringList fields = checkedIdentifiers(KeyFields);
    QStringList conditions;
    // A single key takes the text uncut, so a ";" in it belongs to the value, and a blank text
    // still makes a condition.
    if (fields.size() == 1) {
        conditions << fields.first() + QStringLiteral(" = :k1");
        Values << KeyValues.trimmed();
        return conditions;
    }
    const QStringList values = trimmedItems(KeyValues);
    for (int i = 0; i < fields.size() && i < values.size(); ++i) {
        if (IsEmptyText(values.at(i)))
            continue;
        // The value is appended before its number is taken, so the :k numbers follow Values and
        // not the fields: fields a;b;c with values 1;;3 give a = :k1 and c = :k2, bound to 1 and
        // 3.
        Values << values.at(i);
        conditions << fields.at(i) + QStringLiteral(" = :k") + QString::number(Values.size());
    }
    return conditions;
}

QString statement(const QString &Table, const QString &SKZ, const QStringList &Results, const QStringList &Keys)
{
    QStringList conditions;
    if (!IsEmptyText(SKZ))
        conditions << QStringLiteral("skz = ") + sqlNumber(SKZ);
    conditions += Keys;
    // deleted is read along because toFirstLivingRow looks at it; on a table without that column
    // the statement fails.
    QString sql = QStringLiteral("select ") + Results.join(QStringLiteral(", ")) + QStringLiteral(", deleted from ")
        + sqlIdentifier(Table.trimmed());
    // When no condition is left, the select covers the whole table.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return sql;
}

// The first row that is not deleted; the first row when all are.
void toFirstLivingRow(TDataSet *Data)
{
    TField *deleted = Data->FindField(QStringLiteral("DELETED"));
    // The statement has no order by, so which row comes first is up to the database.
    for (Data->First(); !Data->Eof(); Data->Next()) {
        if (!deleted || deleted->AsInteger() == 0)
            return;
    }
    // The loop has run past the last row, so the cursor must go back before fields are read.
    Data->First();
}

QString joinedResults(TDataSet *Data, const QStringList &Results, const QString &Separator)
{
    if (Results.size() == 1)
        return Data->FindField(Results.first())->AsString();
    QStringList values;
    for (const QString &name : Results) {
        const QString value = Data->FindField(name)->AsString();
        // Quoted whatever the separator is: a;b becomes 'a;b'. The single result field returned
        // above stays unquoted.
        values << (value.contains(u';') ? u'\'' + value + u'\'' : value);
    }
    return values.join(Separator);
}

} // namespace

ValueLookups installValueLookups(ValueLookups Lookups)
{
    // The former set is handed back, so a caller can install it again later.
    return std::exchange(installed(), std::move(Lookups));
}

bool hasCachedDataSets()
{
    const ValueLookups &lookups = installed();
    // An attachCachedDataSet function alone counts as having data sets; hasCachedDataSets, when
    // installed too, has the last word.
    return lookups.attachCachedDataSet && (!lookups.hasCachedDataSets || lookups.hasCachedDataSets());
}

QString lookupCachedWithoutCache()
{
    IntWarning(QStringLiteral("lookup nicht moeglich ohne CacheManager"));
    return QString();
}

const ValueLookups &valueLookups()
{
    // A reference to the shared set: what it shows changes with the next installValueLookups.
    return installed();
}

QString lookupValue(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached,
    const QString &ResultSeparator, bool SuppressEmptyValues)
{
    if (const auto &lookup = installed().lookupValue)
        return lookup(Connection, Table, SKZ, KeyValues, KeyFields, ResultFields, AllowCached, ResultSeparator,
            SuppressEmptyValues);
    // AllowCached and SuppressEmptyValues have no effect on this way.
    return directLookupValue(Connection, Table, SKZ, KeyValues, KeyFields, ResultFields, ResultSeparator);
}

QString lookupCached(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &ResultSeparator,
    bool ErrorOnNonUnique, bool AllowCached, bool SuppressEmptyValues)
{
    if (const auto &lookup = installed().lookupCached)
        return lookup(Connection, Table, SKZ, KeyValues, KeyFields, ResultFields, ResultSeparator, ErrorOnNonUnique,
            AllowCached, SuppressEmptyValues);
    return lookupCachedWithoutCache();
}

QString directLookupValue(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &Separator)
{
    TovkCustomConnection *connection = Connection ? Connection : GetDefaultConnection();
    if (!connection)
        return QString();
    try {
        const QStringList results = checkedIdentifiers(ResultFields);
        QStringList values;
        const QStringList keys = keyConditions(KeyFields, KeyValues, values);
        TovkDatasource source;
        source.setConnection(connection, QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        const QString sql = statement(Table, SKZ, results, keys);
        if (data_request(connection, &source, sql, QString(), boundValues(values), true) != 0)
            return QString();
        TDataSet *data = source.DataSet();
        if (data->IsEmpty())
            return QString();
        toFirstLivingRow(data);
        // The joined text is built while source, which provides the data set, still exists.
        return joinedResults(data, results, Separator);
    } catch (const Exception &) {
        // A name that is no identifier or an SKZ that is no number finds nothing.
        return QString();
    }
}
