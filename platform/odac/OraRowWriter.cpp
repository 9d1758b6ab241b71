#include "platform/odac/OraRowWriter.h"

#include "platform/core/SqlQuote.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraFromClause.h"
#include "platform/odac/OraLexer.h"
#include "platform/odac/OraSession.h"

namespace {

constexpr int clientError = 99;

void bind(TParams &params, const QString &name, const QVariant &value)
{
    params.CreateParam(TFieldType::ftUnknown, name).setValue(value);
}

// The table to write, by the name the server gave it back; refused when there is none.
unsigned targetTable(TOraSession *session, const QString &updatingTable, QString &quotedName)
{
    if (updatingTable.trimmed().isEmpty())
        throw EOraError(clientError,
            QStringLiteral("Keine Tabelle zum Schreiben: UpdatingTable ist leer, und die "
                           "Anweisung liest aus keiner Tabelle"));
    const unsigned oid = session->tableOid(updatingTable.trimmed(), &quotedName);
    if (oid == 0)
        throw EOraError(942, oraMessage(942, QStringLiteral("table or view does not exist"), { updatingTable }));
    return oid;
}

} // namespace

OraRowWriter::OraRowWriter(
    TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable, const QStringList &keyFields)
    : m_session(session)
    , m_fields(fields)
    , m_tableOid(targetTable(session, updatingTable, m_table))
{
    setKeyFields(keyFields);
}

OraRowWriter OraRowWriter::forFieldNames(
    TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable)
{
    OraRowWriter writer(session, fields, updatingTable, {});
    TParams params;
    bind(params, QStringLiteral("t"), QString::number(writer.m_tableOid));
    const OraResult r = session->execute(
        QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = :t AND attnum > 0 AND NOT attisdropped"),
        &params);
    for (int row = 0; row < r.rowCount(); ++row) {
        const QString column = r.textValue(row, 0);
        for (OraFieldDesc &field : writer.m_fields) {
            if (field.name.compare(column, Qt::CaseInsensitive) == 0) {
                field.tableOid = writer.m_tableOid;
                field.columnName = column;
            }
        }
    }
    return writer;
}

void OraRowWriter::setKeyFields(const QStringList &keyFields)
{
    m_keyColumns.clear();
    for (const QString &key : keyFields)
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).name.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                m_keyColumns << i;
}

// A field of the table whose column is unknown would lose its change while the write reports success.
QList<int> OraRowWriter::writableColumns(const QList<bool> &flags) const
{
    QList<int> columns;
    for (int i = 0; i < m_fields.size(); ++i) {
        const OraFieldDesc &field = m_fields.at(i);
        if (!flags.value(i) || field.tableOid != m_tableOid)
            continue;
        if (field.columnName.isEmpty())
            throw EOraError(clientError,
                QStringLiteral("Das Feld %1 kann nicht in die Tabelle %2 geschrieben werden.")
                    .arg(field.name, m_table));
        columns << i;
    }
    return columns;
}

QString OraRowWriter::whereKey(TParams &params, const OraRow &oldValues) const
{
    if (m_keyColumns.isEmpty())
        throw EOraError(clientError, QStringLiteral("Unable to find record. No key specified."));
    QStringList conditions;
    for (int i : m_keyColumns) {
        const OraFieldDesc &field = m_fields.at(i);
        // A key read from another table would find a row of this one by a foreign value.
        if (field.tableOid != m_tableOid || field.columnName.isEmpty())
            throw EOraError(clientError,
                QStringLiteral("Das Schlüsselfeld %1 gehört nicht zur Tabelle %2, in die "
                               "geschrieben wird")
                    .arg(field.name, m_table));
        const QString name = QStringLiteral("k%1").arg(i);
        bind(params, name, oldValues.value(i));
        conditions << sqlQuotedIdentifier(field.columnName) + QStringLiteral(" = :") + name;
    }
    return conditions.join(QStringLiteral(" AND "));
}

void OraRowWriter::insertRow(const OraRow &values, const QList<bool> &assigned)
{
    TParams params;
    QStringList columns, placeholders;
    for (int i : writableColumns(assigned)) {
        columns << sqlQuotedIdentifier(m_fields.at(i).columnName);
        placeholders << QStringLiteral(":v%1").arg(i);
        bind(params, QStringLiteral("v%1").arg(i), values.value(i));
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(m_table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    run(sql, params, false);
}

void OraRowWriter::updateRow(const OraRow &oldValues, const OraRow &values, const QList<bool> &modified)
{
    const QList<int> columns = writableColumns(modified);
    if (columns.isEmpty())
        return;
    TParams params;
    QStringList assignments;
    for (int i : columns) {
        assignments << sqlQuotedIdentifier(m_fields.at(i).columnName) + QStringLiteral(" = :v%1").arg(i);
        bind(params, QStringLiteral("v%1").arg(i), values.value(i));
    }
    const QString where = whereKey(params, oldValues);
    run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, assignments.join(QStringLiteral(", ")), where), params,
        true);
}

void OraRowWriter::deleteRow(const OraRow &oldValues)
{
    TParams params;
    const QString where = whereKey(params, oldValues);
    run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where), params, true);
}

OraRow OraRowWriter::readRow(const OraRow &oldValues)
{
    const QList<int> columns = writableColumns(QList<bool>(m_fields.size(), true));
    if (columns.isEmpty())
        return {};
    TParams params;
    QStringList names;
    for (int i : columns)
        names << sqlQuotedIdentifier(m_fields.at(i).columnName);
    const QString where = whereKey(params, oldValues);
    m_lastStatement
        = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(names.join(QStringLiteral(", ")), m_table, where);
    const OraResult r = m_session->execute(m_lastStatement, &params);
    if (r.rowCount() != 1)
        return {};
    OraRow row(m_fields.size());
    for (int k = 0; k < columns.size(); ++k) {
        const int i = columns.at(k);
        row[i] = r.isNullAt(0, k) ? QVariant::fromValue(nullptr) : oraCellValue(r, 0, k, m_fields.at(i).type);
    }
    return row;
}

void OraRowWriter::run(const QString &sql, const TParams &params, bool mustTouchRow)
{
    m_lastStatement = sql;
    m_missedRow = false;
    const OraResult r
        = m_callerHoldsSavepoint ? m_session->executeInCallerSavepoint(sql, &params) : m_session->execute(sql, &params);
    m_missedRow = mustTouchRow && r.rowsAffected() == 0;
    if (m_missedRow)
        throw EOraError(clientError, QStringLiteral("Record not found or changed by another user"));
}

QString OraRowWriter::firstTableOf(const QString &sql, bool withSchema)
{
    const OraFromItem first = outerFromItems(OraTokens(sql)).value(0);
    if (withSchema && !first.table.isEmpty() && !first.schema.isEmpty())
        return first.schema + QLatin1Char('.') + first.table;
    return first.table;
}
