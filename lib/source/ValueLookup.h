#pragma once

// Display values of a table's row found by its key fields: through the process-wide lookup cache while one exists,
// else by a select of their own. Table, field names and the code are checked; the key values and the code are bound,
// never written into the statement.

#include "lib/source/CacheNotUnique.h"

#include <QString>

#include <functional>

class TovkCustomConnection;

// The process-wide lookup cache's answer: the result fields of the row with the key values, the entry read again
// unless AllowCached; false when there is no such cache. The lookup cache installs it when it becomes the
// process-wide one, as it sits above this unit.
using TCachedValueLookup = std::function<bool(const QString &Table, const QString &KeyFields, const QString &KeyValues,
    const QString &ResultFields, const QString &Separator, TovkCacheNotUQErrMode Mode, bool AllowCached,
    bool SuppressEmptyValues, QString &Result)>;
void installCachedValueLookup(TCachedValueLookup Lookup);

// The result fields (";"-separated) of the first row of Table whose key fields (";"-separated) equal the key
// values (";"-separated; a blank value adds no condition when there are several keys), with "skz" = SKZ when SKZ
// is given. With the lookup cache it answers as lookup_cached does and accepts several rows silently. Without it
// the select on Connection (the default connection when null) passes over rows whose "deleted" is not 0 unless all
// are; several result fields are joined by ResultSeparator, a value holding ";" enclosed in single quotes. Empty
// when nothing is found, the statement fails, a name is no identifier or the code or a "sid" key is no number.
QString lookup_value(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached = true,
    const QString &ResultSeparator = QStringLiteral(";"), bool SuppressEmptyValues = false);

// The lookup cache's answer only: without a lookup cache an internal warning and an empty result. The entry is read
// again unless AllowCached; several rows give empty values and an internal warning when ErrorOnNonUnique.
QString lookup_cached(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields,
    const QString &ResultSeparator = QStringLiteral(";"), bool ErrorOnNonUnique = false, bool AllowCached = true,
    bool SuppressEmptyValues = false);
