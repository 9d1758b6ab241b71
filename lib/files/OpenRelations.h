#pragma once

// Open relations: a record whose save failed on a missing parent record gets the reference -2, the key of the
// placeholder record that every parent table holds. The failing column is found from the last update error:
// its Oracle number (2291, parent key not found) decides, the constraint named in the message gives the column.

#include <QString>

class TovkDatasource;

// The constraints whose names, cut to 30 characters, no longer show their child column: one line each (CR LF
// between the lines) with constraint, parent table, parent key, child table and child column.
extern const QString OpenRelationConstraints;

// With bParens the text between the first "(" and the first ")", else between the first two apostrophes.
QString ExtractConstraintName(const QString &Text, bool bParens);
// The child column of a constraint: an owner prefix is dropped, the table above is asked, else the part after
// the last ".".
QString RelationColumn(const QString &ConstraintName);
// The child column named by the last update error (GloReconcileCode 2291, the constraint in GloReconcileText in
// parentheses); empty for any other error.
QString OpenRelationColumn();
// Sets each open relation of the current row to -2 and saves the row through a second data source, until the
// save succeeds (1) or fails otherwise (0). Message gets a line per repaired column; a missing placeholder record
// is added to Message and shown.
int RepairOpenRelations(TovkDatasource *DataSource, QString &Message);
