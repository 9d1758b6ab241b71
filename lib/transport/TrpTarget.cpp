/*
 * Checks a block's target table against the PostgreSQL catalogue, lists its columns and marks its
 * rows deleted. openTargetStructure puts the table's name into SQL text, so isTransportableTable
 * has to accept it first; the catalogue queries bind the name as a parameter instead.
 * transportableColumns goes through the same check, while writableColumns and softDeleteRows take
 * the table as given.
 */
#include "lib/transport/TrpTarget.h"

#include "lib/data/GloParams.h"
#include "lib/transport/TrpRecordRows.h"
#include "lib/transport/TrpStatement.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"

namespace {

// The name's form is tested before the server is asked. to_regclass gives null for an unknown
// name, which matches no row, so the result is one row or none. Relkind r and p admit ordinary and
// partitioned tables, not views.
bool isTransportableTable(TOraSession &Session, const QString &Table)
{
    if (!isTransportTableName(Table))
        return false;
    TParams params;
    params.CreateParam(TFieldType::ftString, QStringLiteral("T")).setValue(Table);
    const OraResult result = Session.execute(
        QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.oid = to_regclass(:T) AND c.relkind IN ('r', 'p') "
                       "AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast', 'oracle')"),
        &params);
    return result.rowCount() == 1;
}

} // namespace

std::unique_ptr<TClientDataSet> openTargetStructure(TOraSession &Session, const QString &Table, QString &Error)
{
    if (!isTransportableTable(Session, Table)) {
        Error = QStringLiteral("Die Zieltabelle der Transportdatei ist keine importierbare Tabelle: ") + Table;
        return nullptr;
    }
    TOraQuery query;
    query.Session = &Session;
    // The condition is never true, so the query brings the columns without a row; Append and Post
    // then add the one row.
    query.setSQL(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE 1 = 2"));
    query.Open();
    auto structure = std::make_unique<TrpRecordRows>(query);
    structure->Append();
    structure->Post();
    return structure;
}

QStringList transportableColumns(TOraSession &Session, const QString &Table)
{
    QString error;
    const std::unique_ptr<TClientDataSet> structure = openTargetStructure(Session, Table, error);
    // A refused table ends as an empty list; its error text is dropped.
    return structure ? targetColumns(*structure) : QStringList();
}

QStringList targetColumns(const TDataSet &DataSet)
{
    QStringList names;
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        names << strUpperSys(DataSet.Fields(i)->FieldName());
    return names;
}

QStringList writableColumns(TOraSession &Session, const QString &Table)
{
    TParams params;
    params.CreateParam(TFieldType::ftString, QStringLiteral("T")).setValue(Table);
    // System columns such as ctid have a negative attnum, and a dropped column keeps its catalogue
    // entry; both stay out.
    const OraResult result = Session.execute(
        QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(:T) AND attnum > 0 "
                       "AND NOT attisdropped AND attgenerated = '' ORDER BY attnum"),
        &params);
    QStringList columns;
    for (int row = 0; row < result.rowCount(); ++row)
        columns << result.textValue(row, 0);
    return columns;
}

QString catalogueColumn(const QStringList &Columns, const QString &Name)
{
    for (const QString &column : Columns) {
        if (column.compare(Name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

void bindConditionValues(TParams &Params, const QVariantList &Values)
{
    // Numbered from 1: Values.at(0) becomes :TRP_W1, so Values must keep the order in which the
    // condition was rendered.
    for (int i = 0; i < Values.size(); ++i)
        Params.CreateParam(TFieldType::ftString, QStringLiteral("TRP_W%1").arg(i + 1)).setValue(Values.at(i));
}

void softDeleteRows(
    TOraSession &Session, const TrpStatement &Statement, const QString &Condition, const QVariantList &Values)
{
    TParams params;
    bindConditionValues(params, Values);
    params.CreateParam(TFieldType::ftString, QStringLiteral("TRP_USER"))
        .setValue(gloText(QStringLiteral("GloUserSID")));
    // The alias goes along because the condition may name columns through it; the cast rounds the
    // time to whole seconds.
    QString sql = QStringLiteral("UPDATE ") + Statement.tableAndAlias()
        + QStringLiteral(" SET deleted = -2, del_date = CAST(localtimestamp AS timestamp(0)), del_user = :TRP_USER");
    if (!Condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    Session.execute(sql, &params);
}
