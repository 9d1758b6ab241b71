/*
 * Supplies the value lookups with functions that answer from the global cache. Each function asks
 * for the cache when it is called instead of keeping a pointer, so one that appears or goes away
 * after installation is taken into account. Both lookup functions go through cacheLookup(), which
 * completes the key and decides whether the entry is read again; each has its own fallback without
 * a cache.
 */
#include "lib/data/CacheLookups.h"

#include "lib/data/SqlStatementText.h"
#include "lib/data/ValueLookups.h"
#include "lib/data/ovkCacheControl.h"
#include "lib/foundation/qzvTextPos.h"

namespace {

// The cache's lookup with an SKZ as one more key field; the entry read again unless AllowCached.
QString cacheLookup(TovkCacheControl *Cache, const QString &Table, const QString &SKZ, const QString &KeyValues,
    const QString &KeyFields, const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode,
    bool AllowCached, bool SuppressEmptyValues)
{
    QString keyFields = KeyFields;
    QString keyValues = KeyValues;
    // The SKZ is appended to fields and values alike, keeping the two lists in step: fields "ID"
    // and values "7" with SKZ "A" become "ID;SKZ" and "7;A".
    if (!IsEmptyText(SKZ)) {
        keyFields += QStringLiteral(";SKZ");
        keyValues += u';' + SKZ;
    }
    // Has to come before the lookup and use the completed key, or a different entry would be
    // dropped and the old value returned.
    if (!AllowCached)
        Cache->InvalidateEntry(Table, keyFields, keyValues);
    return Cache->LookupTableField(Table, keyFields, keyValues, ResultFields, Separator, Mode, SuppressEmptyValues);
}

} // namespace

void installCacheValueLookups()
{
    ValueLookups lookups;
    lookups.lookupValue = [](TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
                              const QString &KeyValues, const QString &KeyFields, const QString &ResultFields,
                              bool AllowCached, const QString &Separator, bool SuppressEmptyValues) {
        if (TovkCacheControl *cache = GetGlobalCacheControl())
            return cacheLookup(cache, Table, SKZ, KeyValues, KeyFields, ResultFields, Separator, cnue_AcceptSilent,
                AllowCached, SuppressEmptyValues);
        // The direct select takes neither AllowCached nor SuppressEmptyValues, so the two have an
        // effect only with a cache.
        return directLookupValue(Connection, Table, SKZ, KeyValues, KeyFields, ResultFields, Separator);
    };
    // Differs from lookupValue in two ways: the caller chooses whether a key with several hits is
    // an error, and without a cache there is no direct select on the connection.
    lookups.lookupCached
        = [](TovkCustomConnection *, const QString &Table, const QString &SKZ, const QString &KeyValues,
              const QString &KeyFields, const QString &ResultFields, const QString &Separator, bool ErrorOnNonUnique,
              bool AllowCached, bool SuppressEmptyValues) {
              TovkCacheControl *cache = GetGlobalCacheControl();
              if (!cache)
                  return lookupCachedWithoutCache();
              return cacheLookup(cache, Table, SKZ, KeyValues, KeyFields, ResultFields, Separator,
                  ErrorOnNonUnique ? cnue_ErrorIntWarn : cnue_AcceptSilent, AllowCached, SuppressEmptyValues);
          };
    lookups.hasCachedDataSets = [] { return GetGlobalCacheControl() != nullptr; };
    lookups.attachCachedDataSet = [](TovkDatasource *DataSource, const QString &BaseSQL, const QString &Where) {
        TovkCacheControl *cache = GetGlobalCacheControl();
        // Without a cache nothing is attached, which the caller sees as -1.
        return cache ? cache->AttachCachedDataSet(DataSource, BaseSQL, Where) : -1;
    };
    lookups.detachCachedDataSet = [](TovkDatasource *DataSource) {
        if (TovkCacheControl *cache = GetGlobalCacheControl())
            cache->DetachCachedDataSet(DataSource);
    };
    lookups.reloadCachedDataSet = [](const QString &BaseSQL) {
        // The data sets of the base SQL's table are forgotten and read again on their next use.
        QString table;
        sql_table_name(BaseSQL, 1, false, table);
        // When no table name is found in the SQL, nothing is cleared.
        if (TovkCacheControl *cache = GetGlobalCacheControl(); cache && !IsEmptyText(table))
            cache->ClearTable(table);
    };
    installValueLookups(lookups);
}
