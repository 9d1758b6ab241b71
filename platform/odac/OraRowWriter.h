#pragma once

#include "platform/odac/OraCursor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class EOraError;
class TOraSession;

enum class OraWriteKind { Insert, Update, Delete };

// The statement that writes rows of one kind and column set: the text to send with positional parameters, the
// same text with the parameters by name (for error reports), and the fields whose values the parameters take in
// order: the new values of valueFields, then the old values of keyFields.
struct OraWritePlan {
    QString sql;
    QString shown;
    QList<int> valueFields;
    QList<int> keyFields;
    bool mustTouchRow = false;
    bool empty = false; // an update that sets no column sends nothing
};

// Writes single rows of a query's result back to its updating table: only result columns that come from
// that table are written, by their name in the table; the row is found by its key fields' old values.
class OraRowWriter {
public:
    OraRowWriter(TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable,
        const QStringList &keyFields);

    // A writer for a provider's change records: a field read from a column of the table that is still there is
    // written to that column; any other field whose name is a column of the table (without regard to case) is
    // written to that column; the others never are.
    static OraRowWriter forFieldNames(
        TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable);

    // The fields that find the row (by name); replaces those given at construction.
    void setKeyFields(const QStringList &keyFields);

    // The statement for a write whose fields are flagged (assigned for an insert, modified for an update).
    OraWritePlan plan(OraWriteKind kind, const QList<bool> &flags) const;
    // Writes the columns whose `assigned` flag is set; values by field index.
    void insertRow(const OraRow &values, const QList<bool> &assigned);
    void updateRow(const OraRow &oldValues, const OraRow &values, const QList<bool> &modified);
    void deleteRow(const OraRow &oldValues);
    // The row as it is now, found by the key fields' old values: one value per field, unassigned (invalid) for
    // fields that are no column of the table; an empty row when there is no such row.
    OraRow readRow(const OraRow &oldValues);

    // The error of an update or delete that found no row.
    static EOraError rowNotFound();

    // The table of the first item of the statement's outermost FROM clause, as the target when none is named;
    // with its schema when asked; empty when that item is a sub-select or a function call.
    static QString firstTableOf(const QString &sql, bool withSchema = false);

private:
    void findTableAgain(const QString &updatingTable);
    QList<int> writableColumns(const QList<bool> &flags) const;
    QList<int> keyColumns() const;
    QString planText(const OraWritePlan &plan, OraWriteKind kind, bool positional) const;
    void write(const OraWritePlan &plan, const OraRow &values, const OraRow &oldValues);
    void run(const QString &sql, const TParams &params, bool mustTouchRow);

    TOraSession *m_session;
    QList<OraFieldDesc> m_fields;
    QString m_table;
    unsigned m_tableOid;
    QList<int> m_keyColumns;
};
