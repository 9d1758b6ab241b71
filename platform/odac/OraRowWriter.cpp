/*
 * Turns single changed rows into INSERT, UPDATE and DELETE statements for one table and reads a
 * row back by its key. Construction settles the table's quoted name and OID; from then on a field
 * counts as the table's own when it carries that OID. A write goes through plan(), which picks the
 * fields and has planText() build the statement, then write(), which binds the values, and run(),
 * which executes and checks the row count. Fields are passed around as indexes into m_fields, so
 * value rows, flags and key lists must follow that order. An insert needs no key; updates that set
 * something and deletes do.
 */
#include "platform/odac/OraRowWriter.h"

#include "platform/core/SqlQuote.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraFromClause.h"
#include "platform/odac/OraLexer.h"
#include "platform/odac/OraSession.h"

namespace {

constexpr int clientError = 99;

// The name goes in without the colon that the statement text puts before it.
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
    // Fills quotedName as well, which the statements later take over as it is, without quoting it
    // again.
    const unsigned oid = session->tableOid(updatingTable.trimmed(), &quotedName);
    if (oid == 0)
        throw EOraError(942, oraMessage(942, QStringLiteral("table or view does not exist"), { updatingTable }));
    return oid;
}

// Whether the result's columns come from tables, none of them the one found for the name.
bool fromOtherTablesOnly(const QList<OraFieldDesc> &fields, unsigned tableOid)
{
    // Fields with OID 0 come from no table and decide nothing. With the table's OID 700, field
    // OIDs {0, 500} give true, {500, 700} false, and {0, 0} false, so a result of mere expressions
    // causes no second lookup.
    bool fromTable = false;
    for (const OraFieldDesc &field : fields) {
        if (field.tableOid == tableOid)
            return false;
        fromTable = fromTable || field.tableOid != 0;
    }
    return fromTable;
}

// The names of the table's present columns. System columns have an attnum below 1, and a dropped
// column keeps its row in pg_attribute, so both are filtered out. An OID that no longer exists
// gives no rows instead of an error.
OraResult columnsOf(TOraSession *session, unsigned tableOid)
{
    TParams params;
    bind(params, QStringLiteral("t"), QString::number(tableOid));
    return session->execute(
        QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = :t AND attnum > 0 AND NOT attisdropped"),
        &params);
}

} // namespace

// targetTable() writes into m_table while m_tableOid is being initialised, so m_table must stay
// declared before m_tableOid in the class; otherwise its own initialisation would come after the
// write.
OraRowWriter::OraRowWriter(
    TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable, const QStringList &keyFields)
    : m_session(session)
    , m_fields(fields)
    , m_tableOid(targetTable(session, updatingTable, m_table))
{
    // The session keeps the table a name found until its own DDL; the result names the table as it is now, which
    // another session's DDL may have put in its place. Else none of its columns would be written, without an error.
    if (fromOtherTablesOnly(m_fields, m_tableOid))
        findTableAgain(updatingTable);
    setKeyFields(keyFields);
}

// The forgetting must come first, or the lookup would get the remembered table again. Name and OID
// are replaced together; a table that is really gone raises error 942 here.
void OraRowWriter::findTableAgain(const QString &updatingTable)
{
    m_session->forgetTable(updatingTable.trimmed());
    m_tableOid = targetTable(m_session, updatingTable, m_table);
}

// The writer comes back without key fields: setKeyFields() must be called before it updates,
// deletes or reads a row.
OraRowWriter OraRowWriter::forFieldNames(
    TOraSession *session, const QList<OraFieldDesc> &fields, const QString &updatingTable)
{
    OraRowWriter writer(session, fields, updatingTable, {});
    OraResult r = columnsOf(session, writer.m_tableOid);
    // A table without columns is one that has gone since the session found it.
    if (r.rowCount() == 0) {
        writer.findTableAgain(updatingTable);
        r = columnsOf(session, writer.m_tableOid);
    }
    QStringList columns;
    for (int row = 0; row < r.rowCount(); ++row)
        columns << r.textValue(row, 0);
    // Runs after the second lookup because it compares with the final OID.
    for (OraFieldDesc &field : writer.m_fields) {
        // A field read from a column of this table that is still there is written to that column.
        if (field.tableOid == writer.m_tableOid && columns.contains(field.columnName))
            continue;
        // Cleared before the search by name, so a field without a match ends with OID 0 and
        // writableColumns() passes over it. An expression named NAME is thus written to a column
        // called name.
        field.tableOid = 0;
        field.columnName.clear();
        for (const QString &column : std::as_const(columns)) {
            if (field.name.compare(column, Qt::CaseInsensitive) == 0) {
                field.tableOid = writer.m_tableOid;
                field.columnName = column;
            }
        }
    }
    return writer;
}

// Fills m_keyColumns in the order of the key names, not of the fields. Nothing is refused here: if
// no name matches, the list stays empty and keyColumns() raises the error when a key is first
// needed.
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
        // value(i) gives false past the end of the list, so a flag list that is too short leaves
        // the remaining fields unwritten.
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

// The key's columns, checked: a key read from another table would find a row of this one by a foreign value.
QList<int> OraRowWriter::keyColumns() const
{
    if (m_keyColumns.isEmpty())
        throw EOraError(clientError, QStringLiteral("Unable to find record. No key specified."));
    for (int i : m_keyColumns) {
        const OraFieldDesc &field = m_fields.at(i);
        if (field.tableOid != m_tableOid || field.columnName.isEmpty())
            throw EOraError(clientError,
                QStringLiteral("Das Schlüsselfeld %1 gehört nicht zur Tabelle %2, in die "
                               "geschrieben wird")
                    .arg(field.name, m_table));
    }
    return m_keyColumns;
}

OraWritePlan OraRowWriter::plan(OraWriteKind kind, const QList<bool> &flags) const
{
    OraWritePlan p;
    if (kind != OraWriteKind::Delete)
        p.valueFields = writableColumns(flags);
    // Decided before the key is looked at, so an update without changes passes even without a
    // usable key. An insert without fields is not empty: it still creates a row.
    p.empty = kind == OraWriteKind::Update && p.valueFields.isEmpty();
    if (p.empty)
        return p;
    if (kind != OraWriteKind::Insert)
        p.keyFields = keyColumns();
    p.mustTouchRow = kind != OraWriteKind::Insert;
    // Both texts are built from p's field lists, which must be complete by now.
    p.sql = planText(p, kind, true);
    p.shown = planText(p, kind, false);
    return p;
}

// With fields a, b, c, new values for 0 and 2 and key field 0, an update reads SET a = $1, c = $2
// WHERE a = $3 in positional form, and :v0, :v2, :k0 in named form. The prefixes keep the new and
// the old value of one field apart.
QString OraRowWriter::planText(const OraWritePlan &plan, OraWriteKind kind, bool positional) const
{
    int position = 0;
    // Each call uses up a position, so it must run once per parameter, value fields before key
    // fields, to match the order the plan promises.
    const auto parameter = [&](char prefix, int field) {
        return positional ? QStringLiteral("$%1").arg(++position)
                          : QStringLiteral(":%1%2").arg(QLatin1Char(prefix)).arg(field);
    };
    QStringList columns, values, assignments, conditions;
    for (int i : plan.valueFields) {
        columns << sqlQuotedIdentifier(m_fields.at(i).columnName);
        values << parameter('v', i);
        // Takes the parameter text just made; a second call of parameter() would advance the
        // number.
        assignments << columns.last() + QStringLiteral(" = ") + values.last();
    }
    // In SQL, = is not true for null, so a key whose old value is null finds no row.
    for (int i : plan.keyFields)
        conditions << sqlQuotedIdentifier(m_fields.at(i).columnName) + QStringLiteral(" = ") + parameter('k', i);
    const QString where = conditions.join(QStringLiteral(" AND "));
    switch (kind) {
    case OraWriteKind::Insert:
        // PostgreSQL accepts no empty column list, hence DEFAULT VALUES.
        return columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    case OraWriteKind::Update:
        // The texts go into one arg() call, which replaces all places in a single pass; chained
        // calls would also replace a %2 that occurs in a column name.
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, assignments.join(QStringLiteral(", ")), where);
    case OraWriteKind::Delete:
        break;
    }
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where);
}

// Runs the named text, whose :v and :k names are those bound here. When a key field itself changes
// from 5 to 6, v0 carries 6 and k0 carries 5, so the row is still found.
void OraRowWriter::write(const OraWritePlan &plan, const OraRow &values, const OraRow &oldValues)
{
    if (plan.empty)
        return;
    TParams params;
    for (int i : plan.valueFields)
        bind(params, QStringLiteral("v%1").arg(i), values.value(i));
    for (int i : plan.keyFields)
        bind(params, QStringLiteral("k%1").arg(i), oldValues.value(i));
    run(plan.shown, params, plan.mustTouchRow);
}

void OraRowWriter::insertRow(const OraRow &values, const QList<bool> &assigned)
{
    write(plan(OraWriteKind::Insert, assigned), values, {});
}

void OraRowWriter::updateRow(const OraRow &oldValues, const OraRow &values, const QList<bool> &modified)
{
    write(plan(OraWriteKind::Update, modified), values, oldValues);
}

// No flags are needed, as plan() asks for value fields only for inserts and updates.
void OraRowWriter::deleteRow(const OraRow &oldValues)
{
    write(plan(OraWriteKind::Delete, {}), {}, oldValues);
}

OraRow OraRowWriter::readRow(const OraRow &oldValues)
{
    const QList<int> columns = writableColumns(QList<bool>(m_fields.size(), true));
    if (columns.isEmpty())
        return {};
    TParams params;
    QStringList names, conditions;
    for (int i : columns)
        names << sqlQuotedIdentifier(m_fields.at(i).columnName);
    for (int i : keyColumns()) {
        bind(params, QStringLiteral("k%1").arg(i), oldValues.value(i));
        conditions << sqlQuotedIdentifier(m_fields.at(i).columnName) + QStringLiteral(" = :k%1").arg(i);
    }
    const OraResult r = m_session->execute(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(names.join(QStringLiteral(", ")), m_table, conditions.join(QStringLiteral(" AND "))),
        &params);
    // Several matches also give an empty row, since the key then does not tell which one is meant.
    if (r.rowCount() != 1)
        return {};
    OraRow row(m_fields.size());
    // k counts the columns of the SELECT, i the fields of the writer: with columns {0, 2}, result
    // column 1 goes to row[2].
    for (int k = 0; k < columns.size(); ++k) {
        const int i = columns.at(k);
        // A null cell becomes a valid variant holding nullptr, which keeps it distinct from the
        // invalid variant of a field that was not read.
        row[i] = r.isNullAt(0, k) ? QVariant::fromValue(nullptr) : oraCellValue(r, 0, k, m_fields.at(i).type);
    }
    return row;
}

void OraRowWriter::run(const QString &sql, const TParams &params, bool mustTouchRow)
{
    const OraResult r = m_session->execute(sql, &params);
    // Only a count of zero is an error; a key that matches several rows writes them all.
    if (mustTouchRow && r.rowsAffected() == 0)
        throw rowNotFound();
}

EOraError OraRowWriter::rowNotFound()
{
    return EOraError(clientError, QStringLiteral("Record not found or changed by another user"));
}

QString OraRowWriter::firstTableOf(const QString &sql, bool withSchema)
{
    // value(0) gives a default item when the list is empty, so a statement without a FROM clause
    // needs no check of its own.
    const OraFromItem first = outerFromItems(OraTokens(sql)).value(0);
    if (withSchema && !first.table.isEmpty() && !first.schema.isEmpty())
        return first.schema + QLatin1Char('.') + first.table;
    return first.table;
}
