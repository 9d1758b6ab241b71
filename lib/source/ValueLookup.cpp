/*
 * Finds a row by its key values and returns some of its fields as one text. A request goes first
 * to the function installed as the process-wide lookup. When none is installed or it returns
 * false, lookup_value builds a select with bound values, runs it on a throw-away data source and
 * reads the first live row, while lookup_cached gives up with a warning. The installed function is
 * the state that calls share.
 */
#include "lib/source/ValueLookup.h"

#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/Field.h"

#include <QStringList>

namespace {

const QString Semicolon = QStringLiteral(";");
// The separator of bound values, which no bound value can hold.
const QChar ValueSeparator = QChar(2);

// A statement with placeholders and the values for them, in order.
struct BoundSelect {
    QString sql;
    QStringList values;

    void addCondition(const QString &Field, const QString &Value)
    {
        // The placeholder number comes from the count of values held so far, so the value may be
        // appended only after the condition is built: the first pair gives :k1, the second :k2, in
        // the order of values.
        const QString condition = sqlIdentifier(Field) + QStringLiteral(" = :k") + QString::number(values.size() + 1);
        QString added;
        sql_add_where(sql, condition, false, added);
        sql = added;
        values << Value;
    }
};

QStringList identifierList(const QString &List)
{
    QStringList names;
    for (const QString &name : List.split(Semicolon))
        names << sqlIdentifier(name.trimmed());
    return names;
}

// Raises EovkException for a name that is no identifier or a number that is none.
BoundSelect lookupSelect(const QString &Table, const QString &SKZ, const QString &KeyValues, const QString &KeyFields,
    const QString &ResultFields)
{
    BoundSelect select;
    select.sql = QStringLiteral("select ") + identifierList(ResultFields).join(u',') + QStringLiteral(", deleted ")
        + QStringLiteral(" from ") + sqlIdentifier(Table.trimmed());
    // SKZ, when given, comes before the key fields and so takes :k1.
    if (!IsEmptyText(SKZ))
        select.addCondition(QStringLiteral("skz"), sqlNumber(SKZ));
    const QStringList fields = KeyFields.split(Semicolon);
    if (fields.size() > 1) {
        for (int i = 0; i < fields.size(); ++i) {
            // getToken counts from 1, so field i pairs with token i + 1. With the keys "a;b" and
            // the values "5;" the second value is blank and only the condition on a is added.
            const QString value = getToken(KeyValues, Semicolon, i + 1).trimmed();
            if (!IsEmptyText(value))
                select.addCondition(fields.at(i).trimmed(), value);
        }
    } else {
        // A lone key takes KeyValues whole: a ";" inside it stays part of the value, and a blank
        // value is not skipped as it is with several keys.
        const QString field = KeyFields.trimmed();
        const QString value = KeyValues.trimmed();
        select.addCondition(
            field, field.compare(QLatin1String("sid"), Qt::CaseInsensitive) == 0 ? sqlNumber(value) : value);
    }
    // Runs after the last condition is added, so that SKZ and the key values are all covered.
    for (const QString &value : select.values)
        if (value.contains(ValueSeparator))
            throw EovkException(QStringLiteral("lookup_value: Schluesselwert mit Trennzeichen #2"));
    return select;
}

// The first row that is not deleted, else the first row.
void gotoLiveRow(TDataSet *DataSet)
{
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
        if (DataSet->FieldByName(QStringLiteral("deleted"))->AsInteger() == 0)
            return;
    // The loop ended at Eof without a live row; the cursor must return to a row before resultText
    // reads fields.
    DataSet->First();
}

QString resultText(TDataSet *DataSet, const QString &ResultFields, const QString &ResultSeparator)
{
    const QStringList fields = ResultFields.split(Semicolon);
    // A single field is returned as it is, without quotes even when it holds ";". Only several
    // fields need them: a;b and c joined by ";" give 'a;b';c.
    if (fields.size() == 1)
        return DataSet->FieldByName(fields.first().trimmed())->AsString();
    QStringList texts;
    for (const QString &field : fields) {
        const QString text = DataSet->FieldByName(field.trimmed())->AsString();
        texts << (text.contains(Semicolon) ? u'\'' + text + u'\'' : text);
    }
    return texts.join(ResultSeparator);
}

TCachedValueLookup &cachedValueLookup()
{
    // Constructed at the first call, so a lookup can be installed even while other units' globals
    // are still being initialised. Until then it is an empty function, which tests as false.
    static TCachedValueLookup lookup;
    return lookup;
}

// The cache's lookup with an SKZ as one more key field; false without a process-wide lookup cache.
bool cacheLookup(const QString &Table, const QString &SKZ, const QString &KeyValues, const QString &KeyFields,
    const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode, bool AllowCached,
    bool SuppressEmptyValues, QString &Result)
{
    if (!cachedValueLookup())
        return false;
    QString keyFields = KeyFields;
    QString keyValues = KeyValues;
    // Both lists must grow together to keep fields and values paired: "ID" with "5" and the SKZ 7
    // become "ID;SKZ" with "5;7".
    if (!IsEmptyText(SKZ)) {
        keyFields += QStringLiteral(";SKZ");
        keyValues += u';' + SKZ;
    }
    return cachedValueLookup()(
        Table, keyFields, keyValues, ResultFields, Separator, Mode, AllowCached, SuppressEmptyValues, Result);
}

QString selectLookup(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &ResultSeparator)
{
    TovkCustomConnection *connection = Connection ? Connection : GetDefaultConnection();
    if (!connection)
        return QString();
    BoundSelect select;
    // lookupSelect reports unusable names and numbers by raising; callers get a warning and an
    // empty text instead.
    try {
        select = lookupSelect(Table, SKZ, KeyValues, KeyFields, ResultFields);
    } catch (const EovkException &E) {
        IntWarning(QStringLiteral("lookup_value: ") + E.message());
        return QString();
    }
    std::unique_ptr<TovkDatasource> dataSource = newThrowAwayDataSource(connection);
    // Inactive rows must reach the result, else gotoLiveRow has none to fall back on when no live
    // row exists.
    dataSource->ovkStandardFieldParams()->setShowInactive(true);
    if (data_request(connection, dataSource.get(), select.sql, QString(), boundValues(select.values), true) != 0
        || dataSource->DataSet()->IsEmpty())
        return QString();
    gotoLiveRow(dataSource->DataSet());
    return resultText(dataSource->DataSet(), ResultFields, ResultSeparator);
}

} // namespace

void installCachedValueLookup(TCachedValueLookup Lookup)
{
    cachedValueLookup() = std::move(Lookup);
}

QString lookup_value(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached,
    const QString &ResultSeparator, bool SuppressEmptyValues)
{
    QString text;
    // An answer from the cache is final even when the text is empty. AllowCached and
    // SuppressEmptyValues matter only on this path; Connection matters only for the select below.
    if (cacheLookup(Table, SKZ, KeyValues, KeyFields, ResultFields, ResultSeparator, cnue_AcceptSilent, AllowCached,
            SuppressEmptyValues, text))
        return text;
    return selectLookup(Connection, Table, SKZ, KeyValues, KeyFields, ResultFields, ResultSeparator);
}

QString lookup_cached(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &ResultSeparator,
    bool ErrorOnNonUnique, bool AllowCached, bool SuppressEmptyValues)
{
    Q_UNUSED(Connection);
    QString text;
    if (!cacheLookup(Table, SKZ, KeyValues, KeyFields, ResultFields, ResultSeparator,
            ErrorOnNonUnique ? cnue_ErrorIntWarn : cnue_AcceptSilent, AllowCached, SuppressEmptyValues, text)) {
        IntWarning(QStringLiteral("lookup nicht moeglich ohne CacheManager"));
        return QString();
    }
    return text;
}
