/*
 * Answers value lookups, lends whole data sets and runs named queries, each from its own map and
 * all over one connection. A lookup goes from LookupTableField to Lookup, which either reads past
 * the cache in bypassLookup or takes the key item and lets cachedLookup answer from an entry or
 * load it. The connection has to be set before the first use. DebugInfo is rewritten before either
 * path starts, because the messages on both append it. SetGlobalCacheControl publishes one
 * instance and hooks it into the value lookup.
 */
#include "lib/cache/ovkCacheControl.h"

#include "lib/cache/CacheKeyItem.h"
#include "lib/cache/CacheRead.h"
#include "lib/cache/CachedDataSets.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "lib/source/ovkODACQuery.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

QPointer<TovkCacheControl> &globalCache()
{
    static QPointer<TovkCacheControl> cache;
    return cache;
}

QString withoutBlanks(const QString &Text)
{
    return strUpperSys(QString(Text).remove(u' '));
}

// "Orders" with "id; nr" gives "ORDERS-ID;NR", the same key as for "ORDERS" with "ID;NR".
// ClearTable gets the table back by cutting at the first "-", so the separator must stay the same
// in both places.
QString tableKey(const QString &TableName, const QString &KeyFields)
{
    return withoutBlanks(TableName) + u'-' + withoutBlanks(KeyFields);
}

// Unlike withoutBlanks this keeps the blanks, so two SQL texts that differ only in spacing are
// separate entries.
QString foldedKey(const QString &Text)
{
    return Text.toCaseFolded();
}

QString debugInfoText(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
    const QString &ResultFields, const QString &Separator)
{
    const auto item
        = [](const char *Label, const QString &Value) -> QString { return QLatin1String(Label) + u'"' + Value + u'"'; };
    return item("TableName: ", TableName) + u' ' + item("KeyFields: ", KeyFields) + u' '
        + item("KeyValues: ", KeyValues) + u' ' + item("ResultFields: ", ResultFields) + u' '
        + item("Sep/Force/Exact : ", Separator) + u'/';
}

QStringList listOf(const QString &Text)
{
    QStringList items;
    strSplit(&items, Text, QStringLiteral(";"), true, true);
    return items;
}

// The values joined by Separator; with Suppress an empty value brings no separator.
QString joinValues(const QStringList &Values, const QString &Separator, bool Suppress)
{
    if (!Suppress)
        return Values.join(Separator);
    // The separator is added together with the value that follows it: "a", "" and "c" joined by
    // "/" give "a/c", where the plain join gives "a//c".
    QString result;
    for (qsizetype i = 0; i < Values.size(); ++i) {
        if (i == 0)
            result = Values.at(i);
        else if (!Values.at(i).isEmpty())
            result += Separator + Values.at(i);
    }
    return result;
}

} // namespace

TovkCacheControl::TovkCacheControl(QObject *Owner)
    : QObject(Owner)
{
}

// Defined here and not in the header, because the unique_ptr members can only delete their items
// where those types are complete.
TovkCacheControl::~TovkCacheControl() = default;

TovkCustomConnection *TovkCacheControl::Connection() const
{
    return FConnection;
}

// Key items, the bypass data source and the named queries are given the connection when they are
// created. This setter does not pass a new one on to them.
void TovkCacheControl::setConnection(TovkCustomConnection *Value)
{
    FConnection = Value;
}

// --- Lookups -----------------------------------------------------------------------------------------------------

int TovkCacheControl::Lookup(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
    const QString &ResultFields, QString &ResultValues, const QString &Separator, TovkCacheNotUQErrMode Mode,
    bool bSuppressEmptyValues)
{
    ResultValues.clear();
    // Blank key values count as no row without any read. DebugInfo then still describes the lookup
    // before.
    if (IsEmptyText(KeyValues))
        return 0;
    DebugInfo = debugInfoText(TableName, KeyFields, KeyValues, ResultFields, Separator);
    if (!Active)
        return bypassLookup(TableName, KeyFields, KeyValues, ResultFields, ResultValues, Separator);
    return cachedLookup(keyItem(TableName, KeyFields), KeyValues, listOf(ResultFields), ResultValues, Separator, Mode,
        bSuppressEmptyValues);
}

QString TovkCacheControl::LookupTableField(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
    const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode, bool bSuppressEmptyValues)
{
    QString values;
    const int count
        = Lookup(TableName, KeyFields, KeyValues, ResultFields, values, Separator, Mode, bSuppressEmptyValues);
    if (count < 0) {
        IntWarning(QStringLiteral("interner Fehler beim lookup, iRes : ") + QString::number(count) + CRLF + DebugInfo);
        return QString();
    }
    // With several rows the text may already hold the values of the first one; it is dropped
    // unless the mode accepts the first row.
    if (count == 0 || (count > 1 && !acceptsFirstRow(Mode)))
        return QString();
    return values;
}

// Creates the item on first use, so CheckParamNames runs once per table and key fields. The
// reference is valid until ClearTable or ClearAll drops the item.
TTableKeyItem &TovkCacheControl::keyItem(const QString &TableName, const QString &KeyFields)
{
    std::unique_ptr<TTableKeyItem> &item = FTableKeyList[tableKey(TableName, KeyFields)];
    if (!item) {
        item = std::make_unique<TTableKeyItem>(FConnection, DebugInfo, TableName, KeyFields);
        item->CheckParamNames();
    }
    return *item;
}

// All entries of an item share one field list, which grows when a lookup asks for a new field, and
// each entry holds its values in the order of that list. Say two keys were loaded with the list A.
// A lookup of B for the first key makes the list A, B and reads that key again with both fields.
// The second key still has one value against two fields, so its next lookup fails the size
// comparison and reads it again too.
int TovkCacheControl::cachedLookup(TTableKeyItem &Item, const QString &KeyValues, const QStringList &Fields,
    QString &ResultValues, const QString &Separator, TovkCacheNotUQErrMode Mode, bool bSuppressEmptyValues)
{
    // Also the size to which the list is cut back when the read fails.
    const qsizetype knownFields = Item.FFieldList.size();
    for (const QString &field : Fields)
        if (StringsIndexOf(Item.FFieldList, field) < 0)
            Item.FFieldList << field;
    const bool newField = Item.FFieldList.size() != knownFields;

    int count = 0;
    TovkCacheResultList *entry = Item.entry(KeyValues);
    if (entry && !newField && entry->Values.size() == Item.FFieldList.size()) {
        count = entry->iRecCount;
        ++Item.fStatist_Hits;
    } else {
        ++Item.fStatist_Reads;
        // A read that fails leaves the field list as it was, so that a column that does not exist fails this
        // lookup only and not every later one of the item.
        try {
            count = Item.LoadKeyValue(KeyValues, Mode);
        } catch (...) {
            Item.FFieldList.resize(knownFields);
            throw;
        }
        if (count < 0)
            Item.FFieldList.resize(knownFields);
        // Fetched again because the load may have created or replaced the entry; the pointer from
        // before the read must not be used any more.
        entry = Item.entry(KeyValues);
        if (!entry)
            throw EovkException(QStringLiteral("Key nicht gefunden") + CRLF + DebugInfo);
        if (count < 0)
            return count;
    }

    // Picks the values in the order asked for, not in that of the list: with the list A, B a
    // lookup of "B;A" gives the value of B first.
    QStringList values;
    for (const QString &field : Fields) {
        const int index = StringsIndexOf(Item.FFieldList, field);
        // Also catches an entry that came back with fewer values than the list has fields, instead
        // of reading past its end.
        if (index < 0 || index >= entry->Values.size())
            throw EovkException(
                QStringLiteral("TovkCacheControl.Lookup : ResultField nicht in Liste gefunden") + CRLF + DebugInfo);
        values << entry->Values.at(index);
    }
    ResultValues = joinValues(values, Separator, bSuppressEmptyValues);
    return count;
}

// Reads the database on each call and stores no values. Gives the number of counted rows, or -1
// when the key values do not match the key fields or the request fails.
int TovkCacheControl::bypassLookup(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
    const QString &ResultFields, QString &ResultValues, const QString &Separator)
{
    const QStringList keyFields = listOf(KeyFields);
    QStringList keyValues;
    if (!splitCacheKeyValues(KeyValues, keyFields, keyValues, DebugInfo))
        return -1;
    // Made on the first bypass lookup and used again by later ones, which is why the DELETED
    // switch is set anew for each table below.
    if (!ds_ByPass) {
        ds_ByPass = std::make_unique<TovkDatasource>();
        ds_ByPass->setConnection(FConnection);
        ds_ByPass->SetDataMode(dm_Default);
    }
    const bool hasDeleted = hasDeletedColumn(TableName);
    showEveryRow(*ds_ByPass, hasDeleted);
    // Result fields "A;B" become "A,B" and go in as a single list item, which cacheSelect's join
    // leaves unchanged.
    const QString sql = cacheSelect(TableName, keyFields, hasDeleted, { QString(ResultFields).replace(u';', u',') })
        + cacheKeyConditions(keyFields, keyValues);
    // Filled by the callback, since readCacheRows itself returns the code of the request and not
    // the number of rows.
    int count = 0;
    const int code = readCacheRows(ds_ByPass.get(), sql, QStringLiteral("CacheMan (Bypass) - ") + TableName, QString(),
        hasDeleted, [&](TDataSet *Rows, int Count) {
            count = Count;
            QStringList values;
            for (const QString &name : listOf(ResultFields)) {
                const TField *field = Rows->FindField(name);
                if (!field)
                    throw EovkException(QStringLiteral("TovkCacheControl.Lookup : ResultField nicht in Abfrage "
                                                       "gefunden: \"")
                        + name + u'"' + CRLF + DebugInfo);
                // With no row each field still adds an empty text, so two fields joined by "/"
                // give "/". LookupTableField drops that because the count is 0.
                values << (Count > 0 ? field->AsString() : QString());
            }
            ResultValues = values.join(Separator);
        });
    if (code != 0) {
        IntWarning(QStringLiteral("CacheManager.LoadKeyValue, data_request failed : ") + QString::number(code) + CRLF
            + DebugInfo + CRLF + QStringLiteral("Sql: ") + sql);
        return -1;
    }
    // Several rows are no failure here: the report comes in debug mode only, and the caller gets
    // the count in either case.
    if (count > 1 && IsDebugMode())
        IntWarning(notUniqueReport(TableName, keyFields, keyValues, count));
    return count;
}

bool TovkCacheControl::hasDeletedColumn(const QString &TableName)
{
    const QString key = withoutBlanks(TableName);
    // A stored false is a known answer too, so the test is whether the entry exists, not what it
    // holds. This saves a probe statement per bypass lookup.
    const auto found = m_deletedColumns.find(key);
    if (found != m_deletedColumns.end())
        return found->second;
    const std::optional<bool> deleted = tableHasDeletedColumn(FConnection, TableName);
    // A table that cannot be read now is asked again next time.
    if (!deleted)
        return false;
    return m_deletedColumns[key] = *deleted;
}

// --- Forgetting --------------------------------------------------------------------------------------------------

void TovkCacheControl::InvalidateEntry(const QString &TableName, const QString &KeyFields, const QString &KeyValues)
{
    // Uses find and not keyItem(), so that invalidating a key nobody has asked for creates no
    // item. The item itself stays, with its field list and its counts.
    const auto found = FTableKeyList.find(tableKey(TableName, KeyFields));
    if (found != FTableKeyList.end())
        found->second->forget(KeyValues);
}

void TovkCacheControl::ClearTable(const QString &TableName)
{
    const QString table = TableName.trimmed();
    // The part of the key before the first "-" is the table: "ORDERS-ID;NR" is dropped for
    // "orders".
    std::erase_if(FTableKeyList, [&](const auto &Item) {
        return Item.first.section(u'-', 0, 0).trimmed().compare(table, Qt::CaseInsensitive) == 0;
    });
    // These are stored by base SQL, so the table name is taken from each statement again. Erasing
    // an entry destroys its data sets, whose destructor sends the remaining borrowers back.
    std::erase_if(CachedDataSetList, [&](const auto &Item) {
        QString name;
        sql_table_name(Item.second->SQLBaseStatement, 1, false, name);
        return name.trimmed().compare(table, Qt::CaseInsensitive) == 0;
    });
    // The next bypass lookup then probes the table again and notices a DELETED column that was
    // added or removed.
    m_deletedColumns.erase(withoutBlanks(TableName));
}

void TovkCacheControl::ClearAll()
{
    // The named lookup queries are not cleared, so identifiers registered earlier stay usable.
    FTableKeyList.clear();
    CachedDataSetList.clear();
    m_deletedColumns.clear();
}

void TovkCacheControl::Statistik2Strings(QStringList &Strings) const
{
    Strings << QStringLiteral("Tabelle/Key\tHits\tMisses");
    // The misses are counted before each read, so they include failed reads and repeated reads of
    // a known key for a new field. Bypass lookups do not appear.
    for (const auto &[key, item] : FTableKeyList)
        Strings << key + u'\t' + QString::number(item->fStatist_Hits) + u'\t' + QString::number(item->fStatist_Reads);
}

// --- Named lookup queries ----------------------------------------------------------------------------------------

void TovkCacheControl::registerLookupData(const QString &Ident, const QString &SQL)
{
    // Checked before the map is touched: operator[] below inserts an empty slot, which lookupQuery
    // would later hand out as a null query.
    if (!FConnection)
        throw Exception(QStringLiteral("TovkCacheControl.registerLookupData: Connection not assigned"));
    std::unique_ptr<TovkODACQuery> &query = LookupDatasetList[foldedKey(Ident)];
    // The first registration wins; a second one under the same identifier, in whatever case,
    // leaves the SQL as it is.
    if (query)
        return;
    query = std::make_unique<TovkODACQuery>();
    FConnection->AttachDataSet(query.get());
    query->Init();
    query->SetDataMode(dm_BiDir_RO);
    query->SetSQL(SQL, false);
}

// An unknown identifier throws, so the callers use the result without a null check. Operation only
// names the caller in the message.
TovkODACQuery *TovkCacheControl::lookupQuery(const QString &Ident, const char *Operation) const
{
    const auto found = LookupDatasetList.find(foldedKey(Ident));
    if (found == LookupDatasetList.end())
        throw Exception(QStringLiteral("TovkCacheControl.") + QLatin1String(Operation)
            + QStringLiteral(": Kennung ungueltig: ") + Ident);
    return found->second.get();
}

// The order of use is registerLookupData, then the parameters, then openLookupData and last
// retrieveLookupValue.
void TovkCacheControl::setParamByNameForLookup(
    const QString &Ident, const QString &Name, const QVariant &Value, TFieldType Type)
{
    lookupQuery(Ident, "setParamByNameForLookup")->setParamByName(Name, Value, Type);
}

int TovkCacheControl::openLookupData(const QString &Ident)
{
    TovkODACQuery *query = lookupQuery(Ident, "openLookupData");
    query->fetch();
    return query->RecordCount();
}

QVariant TovkCacheControl::retrieveLookupValue(const QString &Ident, const QString &FieldName)
{
    // Reads from the row on which openLookupData left the query; this class has no call that moves
    // to another row.
    const TField *field = lookupQuery(Ident, "retrieveLookupValue")->FindField(FieldName);
    if (!field)
        throw Exception(
            QStringLiteral("TovkCacheControl.retrieveLookupValue: Feld ungueltig: ") + Ident + u'/' + FieldName);
    return field->Value();
}

// --- Cached data sets --------------------------------------------------------------------------------------------

int TovkCacheControl::AttachCachedDataSet(TovkDatasource *DataSource, const QString &BaseSQL, const QString &Where)
{
    // Data sets are found in two steps, by base SQL and then by where-clause. The first request of
    // each level counts no hit: attaching one base SQL with the where-clauses X, X and Y leaves 2
    // hits on the base SQL, 1 on X and 0 on Y.
    std::unique_ptr<TovkCachedDataSetTableItem> &table = CachedDataSetList[foldedKey(BaseSQL)];
    if (table) {
        ++table->Hits;
    } else {
        table = std::make_unique<TovkCachedDataSetTableItem>();
        table->SQLBaseStatement = BaseSQL;
    }
    TovkCachedDataSetItem *item = nullptr;
    const auto found = table->CachedDataSetWhereList.find(foldedKey(Where));
    if (found != table->CachedDataSetWhereList.end()) {
        item = found->second.get();
        ++item->Hits;
    } else {
        auto fresh = std::make_unique<TovkCachedDataSetItem>();
        const int code = fresh->LoadDataSet(FConnection, BaseSQL, Where);
        // The failed item is freed on return and never stored, so the next attach tries the read
        // again. DataSource has not been switched yet and keeps its data set.
        if (code != 0) {
            IntWarning(QStringLiteral("CacheMan : Fehler beim Laden des eines Cached-DataSets : Base-SQL ") + BaseSQL
                + QStringLiteral("Where-Clause : ") + Where + QStringLiteral("Result : ") + QString::number(code));
            return code;
        }
        // Taken before the move; the object keeps its address when the map takes over ownership.
        item = fresh.get();
        table->CachedDataSetWhereList.emplace(foldedKey(Where), std::move(fresh));
    }
    item->lend(DataSource);
    return 0;
}

int TovkCacheControl::DetachCachedDataSet(TovkDatasource *DataSource)
{
    // The item is not told and keeps DataSource among its borrowers. That does no harm, because
    // its destructor resets only those still on its data set.
    DataSource->resetDataset();
    return 0;
}

// --- The process-wide cache --------------------------------------------------------------------------------------

TovkCacheControl *GetGlobalCacheControl()
{
    return globalCache();
}

void SetGlobalCacheControl(TovkCacheControl *Cache)
{
    globalCache() = Cache;
    // The function captures nothing and asks for the current cache on each call, so it does not
    // hold on to Cache. It is installed for a null Cache as well and then answers false, leaving
    // Result untouched.
    installCachedValueLookup([](const QString &Table, const QString &KeyFields, const QString &KeyValues,
                                 const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode,
                                 bool AllowCached, bool SuppressEmptyValues, QString &Result) {
        TovkCacheControl *cache = GetGlobalCacheControl();
        if (!cache)
            return false;
        // A lookup that must not use a cached answer still goes through the cache: its entry is
        // forgotten first, so the lookup below has to read it again.
        if (!AllowCached)
            cache->InvalidateEntry(Table, KeyFields, KeyValues);
        Result
            = cache->LookupTableField(Table, KeyFields, KeyValues, ResultFields, Separator, Mode, SuppressEmptyValues);
        // True means that the cache was asked. Result may still be empty, for no row, a reported
        // failure or several rows.
        return true;
    });
}
