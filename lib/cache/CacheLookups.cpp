/*
 * Hands the value lookups a set of lambdas that forward to the process-wide cache. Each lambda
 * calls GetGlobalCacheControl() anew when it runs, so the functions can be installed before a
 * cache exists and keep working when it is replaced or freed.
 */
#include "lib/cache/CacheLookups.h"

#include "lib/cache/ValueLookups.h"
#include "lib/cache/ovkCacheControl.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvTextPos.h"

void installCacheValueLookups()
{
    ValueLookups lookups;
    lookups.hasCachedDataSets = [] { return GetGlobalCacheControl() != nullptr; };
    lookups.attachCachedDataSet = [](TovkDatasource *DataSource, const QString &BaseSQL, const QString &Where) {
        TovkCacheControl *cache = GetGlobalCacheControl();
        // Without a cache the answer is -1 and not 0, since 0 would tell the caller that
        // DataSource now borrows a data set.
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
        if (TovkCacheControl *cache = GetGlobalCacheControl(); cache && !IsEmptyText(table))
            cache->ClearTable(table);
    };
    installValueLookups(lookups);
}
