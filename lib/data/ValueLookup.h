#pragma once

// Display values of a table's row found by its key fields, read by a select of their own. Table, field names and
// the code are checked; the key values and the code are bound, never written into the statement.

#include <QString>

class TovkCustomConnection;

// The result fields (";"-separated) of the first row of Table whose key fields (";"-separated) equal the key
// values (";"-separated; a blank value adds no condition when there are several keys), with "skz" = SKZ when SKZ
// is given. Rows whose "deleted" is not 0 are passed over unless all are. Several result fields are joined by
// ResultSeparator, a value holding ";" enclosed in single quotes. Empty when nothing is found, the statement
// fails, a name is no identifier or the code or a "sid" key is no number.
// There is no lookup cache here yet: AllowCached and SuppressEmptyValues wait for it.
QString lookup_value(TovkCustomConnection *Connection, const QString &Table, const QString &SKZ,
    const QString &KeyValues, const QString &KeyFields, const QString &ResultFields, bool AllowCached = true,
    const QString &ResultSeparator = QStringLiteral(";"), bool SuppressEmptyValues = false);
