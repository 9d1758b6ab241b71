#pragma once

// What the macros and the user layouts ask of the lookup cache: lookup_value (through the cache, or a direct select
// without one), lookup_cached (the cache only) and the cached data sets that a data source borrows. The lookup cache
// installs its functions here when it is created; without it lookup_value reads by a direct select, lookup_cached
// gives an empty result with an internal warning, and there are no cached data sets.

#include <QString>

#include <functional>

class TovkCustomConnection;
class TovkDatasource;

struct ValueLookups {
    std::function<QString(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
        const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached,
        const QString &ResultSeparator, bool SuppressEmptyValues)>
        lookupValue;
    std::function<QString(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
        const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &ResultSeparator,
        bool ErrorOnNonUnique, bool AllowCached, bool SuppressEmptyValues)>
        lookupCached;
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

// Returns the pair installed before; an empty function restores the behaviour without a cache.
ValueLookups installValueLookups(ValueLookups Lookups);

QString lookupValue(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached,
    const QString &ResultSeparator, bool SuppressEmptyValues);
QString lookupCached(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &ResultSeparator,
    bool ErrorOnNonUnique, bool AllowCached, bool SuppressEmptyValues);
// lookup_cached without a lookup cache: the internal warning and an empty result.
QString lookupCachedWithoutCache();

// The direct select without a cache: the result fields of the first row that is not deleted (of the first row when
// all are deleted) whose key fields equal the key values (";"-lists; an SKZ adds the key field SKZ; blank values of
// several key fields are left out). Names must be identifiers and the SKZ a number; the values are bound. Several
// result fields are joined by Separator, a value holding ";" in single quotes. Empty when nothing is found or the
// request fails.
QString directLookupValue(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, const QString &Separator);
