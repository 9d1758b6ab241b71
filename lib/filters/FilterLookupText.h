#pragma once

// Lookup texts of filter definitions ("table;SKZ;key field;result field;..."): the result fields of the row whose
// key field equals a value, joined by ";".

#include <QString>

class TovkCustomConnection;

// Empty for a lookup text of fewer than four items or when nothing is found.
QString lookupByText(TovkCustomConnection *Connection, const QString &LookupText, const QString &KeyValue);
