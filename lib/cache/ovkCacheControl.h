#pragma once

// The lookup cache: answers "the values of these fields for this key" from memory after the first read. Per table
// and key fields it keeps the rows already asked for; it also keeps whole data sets by base SQL and where-clause
// for data sources to borrow, and named lookup queries. The plug-in frame makes one per call on the call's
// connection and publishes it as the process-wide lookup cache.
//
// Texts of keys, key values and base SQL are compared ignoring case.

#include "lib/source/CacheNotUnique.h"
#include "platform/dataset/DbTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

class TovkCachedDataSetTableItem;
class TovkCustomConnection;
class TovkDatasource;
class TovkODACQuery;
class TTableKeyItem;

class TovkCacheControl : public QObject {
    Q_OBJECT
public:
    explicit TovkCacheControl(QObject *Owner = nullptr);
    ~TovkCacheControl() override;

    // The connection of all reads; set right after construction.
    TovkCustomConnection *Connection() const;
    void setConnection(TovkCustomConnection *Value);

    // False sends every lookup past the cache (nothing stored).
    bool Active = true;
    // The last lookup, appended to every message.
    QString DebugInfo;

    // The number of rows the key finds (1 for a unique key), 0 for empty key values, -1 after a reported failure.
    // ResultValues: the values of the result fields joined by Separator; with bSuppressEmptyValues an empty value
    // brings no separator.
    int Lookup(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
        const QString &ResultFields, QString &ResultValues, const QString &Separator, TovkCacheNotUQErrMode Mode,
        bool bSuppressEmptyValues);
    // The result values; empty for no row, for a failure (after an internal warning) and for several rows in the
    // three error modes.
    QString LookupTableField(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
        const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode, bool bSuppressEmptyValues);

    void InvalidateEntry(const QString &TableName, const QString &KeyFields, const QString &KeyValues);
    // Forgets the key items of the table and the cached data sets whose base SQL reads it. Data sources that
    // still borrow a forgotten data set go back to their own (as with ClearAll and the cache's end).
    void ClearTable(const QString &TableName);
    void ClearAll();
    // "Tabelle/Key", "Hits", "Misses" and a line per key item, tab-separated.
    void Statistik2Strings(QStringList &Strings) const;

    // Named lookup queries; unknown identifiers and fields raise Exception.
    void registerLookupData(const QString &Ident, const QString &SQL);
    void setParamByNameForLookup(const QString &Ident, const QString &Name, const QVariant &Value, TFieldType Type);
    int openLookupData(const QString &Ident);
    QVariant retrieveLookupValue(const QString &Ident, const QString &FieldName);

    // Switches the data source onto the cached data set of base SQL and where-clause (read on first use); 0, or
    // the data request's failure code.
    int AttachCachedDataSet(TovkDatasource *DataSource, const QString &BaseSQL, const QString &Where);
    // The data source goes back to its own data set; 0.
    int DetachCachedDataSet(TovkDatasource *DataSource);

private:
    int bypassLookup(const QString &TableName, const QString &KeyFields, const QString &KeyValues,
        const QString &ResultFields, QString &ResultValues, const QString &Separator);
    int cachedLookup(TTableKeyItem &Item, const QString &KeyValues, const QStringList &Fields, QString &ResultValues,
        const QString &Separator, TovkCacheNotUQErrMode Mode, bool bSuppressEmptyValues);
    TTableKeyItem &keyItem(const QString &TableName, const QString &KeyFields);
    bool hasDeletedColumn(const QString &TableName);
    TovkODACQuery *lookupQuery(const QString &Ident, const char *Operation) const;

    std::map<QString, std::unique_ptr<TTableKeyItem>> FTableKeyList;
    QPointer<TovkCustomConnection> FConnection;
    std::unique_ptr<TovkDatasource> ds_ByPass;
    std::map<QString, std::unique_ptr<TovkODACQuery>> LookupDatasetList;
    std::map<QString, std::unique_ptr<TovkCachedDataSetTableItem>> CachedDataSetList;
    // Tables known to have (or lack) the column DELETED.
    std::map<QString, bool> m_deletedColumns;
};

// The process-wide lookup cache: empty outside a plug-in call; it empties itself when the cache is freed.
TovkCacheControl *GetGlobalCacheControl();
// Setting it also makes it the cache that lookup_value and lookup_cached ask.
void SetGlobalCacheControl(TovkCacheControl *Cache);
