/*
 * Turns a data set's select into one self-contained text and checks it with the parser that takes
 * a block's header apart. trpExportStatement works in a fixed order: refuse a second table, write
 * the parameters as literals, add the filter and the key condition, then parse the result. It
 * reports a refusal through its return value and Error, and Statement may then hold a half-built
 * text. The two checking functions get a table's columns from trpTableColumns, which asks the
 * database with a query that yields no rows.
 */
#include "lib/transport/TrpExportStatement.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TrpStatement.h"
#include "platform/core/Exception.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraLexer.h"

#include <QStringList>

#include <memory>

namespace {

// A comma or a join in the outermost from-list.
bool hasSecondTable(const QString &SQL)
{
    const OraTokens tokens(SQL);
    const std::vector<int> depths = tokens.depths();
    int i = 0;
    // Finds the select's own FROM: one inside parentheses, as in a sub-select of the column list,
    // has a depth above 0 and is passed over. Without such a FROM the index reaches the end and
    // the answer is false.
    while (i < tokens.size() && !(depths[i] == 0 && tokens.isKeyword(i, "FROM")))
        ++i;
    for (++i; i < tokens.size(); ++i) {
        if (depths[i] != 0)
            continue;
        // The from-list ends here, so the comma in "ORDER BY A, B" does not count as a second
        // table.
        if (tokens.isKeyword(i, "WHERE") || tokens.isKeyword(i, "GROUP") || tokens.isKeyword(i, "ORDER"))
            return false;
        if (tokens.isSymbol(i, ",") || tokens.isKeyword(i, "JOIN"))
            return true;
    }
    return false;
}

QString paramLiteral(const TParam &Param)
{
    if (Param.IsNull())
        return QStringLiteral("NULL");
    return trpHeaderLiteral(Param.AsString(), isNumericType(Param.DataType));
}

// Every parameter of the text in place of its value; false with Error set for one that has no value.
bool withParamValues(const QString &SQL, const TParams *Params, QString &Result, QString &Error)
{
    const OraTokens tokens(SQL);
    Result.clear();
    // End of the text already taken over. For "NAME = :N" with the value O'Neil, the 7 characters
    // before the parameter are copied, 'O''Neil' is added, and copying goes on behind ":N".
    int copied = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).type != OraTokenType::Param)
            continue;
        const QString name = tokens.paramName(i);
        const TParam *param = Params ? Params->FindParam(name) : nullptr;
        if (!param) {
            Error = QStringLiteral("Parameter ohne Wert: ") + name;
            return false;
        }
        Result += SQL.mid(copied, tokens.at(i).start - copied) + paramLiteral(*param);
        copied = tokens.at(i).end();
    }
    Result += SQL.mid(copied);
    return true;
}

bool keyCondition(TDataSet *DataSet, const QString &KeyField, QString &Condition, QString &Error)
{
    const TField *field = DataSet->FindField(KeyField);
    // The name goes into the SQL unquoted, so it must be a plain identifier as well as a field of
    // the data set.
    if (!field || !isPlainIdentifier(KeyField)) {
        Error = QStringLiteral("Schlüsselfeld nicht gefunden: ") + KeyField;
        return false;
    }
    // A comparison with "= NULL" is true for no row, so an empty key needs its own form.
    if (field->IsNull())
        Condition = KeyField + QStringLiteral(" IS NULL");
    else
        Condition
            = KeyField + QStringLiteral(" = ") + trpHeaderLiteral(field->AsString(), isNumericType(field->DataType()));
    return true;
}

QStringList fieldNames(TDataSet *DataSet)
{
    QStringList names;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        names << DataSet->Fields(i)->FieldName();
    return names;
}

} // namespace

QString trpHeaderLiteral(const QString &Value, bool Numeric)
{
    if (Numeric)
        return sqlNumber(Value);
    return u'\'' + QString(Value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

bool trpExportStatement(const QString &SQL, const TParams *Params, TDataSet *DataSet, const QString &KeyField,
    QString &Statement, QString &Error, TovkCustomConnection *Connection)
{
    if (hasSecondTable(SQL)) {
        Error = QStringLiteral("SQL-Abfrage ist zu komplex (mehr als eine Tabelle)");
        return false;
    }
    try {
        // The statement as sent ends with a line break that the header does not need.
        if (!withParamValues(SQL.trimmed(), Params, Statement, Error))
            return false;
        // The filter is added after the parameters were replaced, so its text is taken as it
        // stands. The copy of Statement keeps the input intact while the same variable receives
        // the result.
        if (DataSet->Filtered() && !DataSet->Filter().trimmed().isEmpty())
            sql_add_where(QString(Statement), DataSet->Filter(), false, Statement);
        QString condition;
        if (!KeyField.isEmpty()) {
            if (!keyCondition(DataSet, KeyField, condition, Error))
                return false;
            sql_add_where(QString(Statement), condition, false, Statement);
        }
    } catch (const Exception &e) {
        Error = e.message();
        return false;
    }
    // The outer condition is checked against the data set's fields; only other tables are looked
    // up through Connection, and without one their column list is empty.
    TrpStatement check;
    if (!check.parse(Statement) || !check.bindCondition(fieldNames(DataSet), [Connection](const QString &Table) {
            return trpTableColumns(Connection, Table);
        })) {
        Error = check.Error;
        return false;
    }
    return true;
}

bool trpDataSourceStatement(TovkDatasource *DataSource, QString &Statement, QString &Error)
{
    // For any other kind of data set there are no parameter values, so a statement that contains a
    // parameter is refused.
    const auto *cds = qobject_cast<TovkClientDataSet *>(DataSource->DataSet());
    return trpExportStatement(DataSource->InternLastSQL(), cds ? &cds->Params : nullptr, DataSource->DataSet(),
        QString(), Statement, Error, DataSource->getConnection());
}

QStringList trpTableColumns(TovkCustomConnection *Connection, const QString &Table)
{
    // The table name is joined into the query text below, so it is checked first. An empty list
    // stands for each failure: no connection, a refused name or a failed request.
    if (!Connection || !isTransportTableName(Table))
        return {};
    std::unique_ptr<TovkDatasource> probe = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
    // Asking for no row gives the columns.
    if (data_request(Connection, probe.get(), QStringLiteral("select * from ") + Table + QStringLiteral(" where 1 = 2"),
            QString(), QString(), true)
        != 0)
        return {};
    return fieldNames(probe->DataSet());
}

bool trpCheckStatement(TovkCustomConnection *Connection, const QString &SQL, TrpStatement &Check)
{
    // Parsing comes first because it supplies the Check.Table that the column query needs.
    if (!Check.parse(SQL))
        return false;
    const QStringList columns = trpTableColumns(Connection, Check.Table);
    if (columns.isEmpty()) {
        Check.Error = QStringLiteral("Die Tabelle ") + Check.Table + QStringLiteral(" kann nicht gelesen werden: ")
            + gloText(QStringLiteral("GloReconcileText"));
        return false;
    }
    return Check.bindCondition(columns, [Connection](const QString &Table) {
        return trpTableColumns(Connection, Table);
    }) && Check.checkRunnable(columns);
}
