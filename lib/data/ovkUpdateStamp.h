#pragma once

// The update stamping of applied rows: the update user and the time go into the user and date columns, and the
// provider flags let only the updating table's columns and the key be written. Column names are found without
// regard to case.

#include <QString>
#include <QStringList>

class TDataSet;

// Writes the update user (when User and UpdUser is not blank) and the current time (when Date) into the row the
// delta stands on: ins_user and ins_date only for an Insert, upd_user and upd_date always, each only when the
// delta has that column. Nothing for a browsing delta without a row.
void stampRecord(TDataSet *Delta, bool Insert, const QString &UpdUser, bool User, bool Date);
// Fields named in the ";"-list Columns are written; the others (joined tables, expressions) become read-only. The
// names of those others.
QStringList setProviderFlags(TDataSet *Delta, const QString &Columns);
// The key, "id" or else "sid", is written and found by, unless it is in the key already.
void setKeyFlags(TDataSet *Delta);
