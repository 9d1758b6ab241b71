#pragma once

// Running numbers from the number table vis_S99: one row per range (table, catalogue key, code, filter, client,
// user, and the site for site-prefixed numbers). The range row is locked while it is advanced and written; the
// work is committed at once, or stays in the caller's transaction when the caller opened one, and the row stays
// locked until that transaction ends. A missing range is created under the table's unique key, so that sessions
// creating it at once share one row. Every failure is shown to the user and answered with a number below 1.

#include <QString>

class TovkClientDataSet;

// DataSet: a client data set bound to a connection; it is closed and runs the queries on the provider p0.
// The new number above 0; -1 (no table name or filter, vis_S00 not exactly one row, range exhausted, counter mask
// too narrow, unknown write status), -2 (no range row), another negative value (the row could not be written), 0
// (the range query gave no row). A peek computes the number and writes and locks nothing.
int nextS99(TovkClientDataSet *DataSet, const QString &Table, const QString &Field, const QString &SKZ,
    const QString &Filter, int Increment, bool CreateIfMissing, const QString &Code, const QString &Mandant,
    const QString &User, const QString &Bez, bool Peek, int NewNumber);
// SKZ "0", no filter or code, increment 1, creation allowed, all clients and users, no peek, no new number.
int nextS99_simple(TovkClientDataSet *DataSet, const QString &Table, const QString &Field);
