#pragma once

#include "platform/odac/OraCursor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TOraSession;

// Writes single rows of a query's result back to its updating table: only result columns that come from
// that table are written, by their name in the table; the row is found by its key fields' old values.
class OraRowWriter {
public:
    OraRowWriter(TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable,
                 const QStringList &keyFields);

    // Writes the columns whose `assigned` flag is set; values by field index.
    void insertRow(const OraRow &values, const QList<bool> &assigned);
    void updateRow(const OraRow &oldValues, const OraRow &values, const QList<bool> &modified);
    void deleteRow(const OraRow &oldValues);

    // The first table of a statement, without schema, as the target when none is named.
    static QString firstTableOf(const QString &sql);

private:
    QList<int> writableColumns(const QList<bool> &flags) const;
    QString whereKey(TParams &params, const OraRow &oldValues) const;
    void run(const QString &sql, const TParams &params, bool mustTouchRow);

    TOraSession *m_session;
    QList<OraFieldDesc> m_fields;
    QString m_table;
    unsigned m_tableOid;
    QList<int> m_keyColumns;
};
