#pragma once

// Whether a table of the database has a column, asked of the session's catalogue (cached there per table until the
// session's own DDL).

#include <QString>

class TovkCustomConnection;

// True when Table (a plain name, optionally with its schema, as the search path finds it) has the column Column
// (any case). False for a name that is no plain identifier, names no table or view, or without an open session.
bool TableHasColumn(TovkCustomConnection *Connection, const QString &Table, const QString &Column);
