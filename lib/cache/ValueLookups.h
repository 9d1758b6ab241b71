#pragma once

// What the user layouts ask of the lookup cache: the cached data sets that a data source borrows. The lookup cache
// installs its functions here when it is created; without it there are no cached data sets.

#include <QString>

#include <functional>

class TovkDatasource;

struct ValueLookups {
    // Whether the cached data sets below are there now.
    std::function<bool()> hasCachedDataSets;
    // Lends DataSource the cached data set of BaseSQL and WhereClause; 0, or the failure code of the read.
    std::function<int(TovkDatasource *DataSource, const QString &BaseSQL, const QString &WhereClause)>
        attachCachedDataSet;
    std::function<void(TovkDatasource *DataSource)> detachCachedDataSet;
    // Reads the cached data sets of BaseSQL again.
    std::function<void(const QString &BaseSQL)> reloadCachedDataSet;
};

// Whether a lookup cache has installed its cached data sets.
bool hasCachedDataSets();
const ValueLookups &valueLookups();

// Returns the functions installed before; empty functions restore the behaviour without a cache.
ValueLookups installValueLookups(ValueLookups Lookups);
