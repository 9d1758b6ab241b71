// Reading again: the last data request of the default mode, and one row of a direct query; and the dump of a data
// source to the debug monitor. Apart from the data source's core, which the data requests use.
#include "lib/source/ovkDatasource.h"

#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkODACQuery.h"
#include "platform/core/LineBreak.h"

namespace {

QString notForDefaultMode(const char *operation, const QObject *dataSource)
{
    return QStringLiteral("TovkDatasource.") + QLatin1String(operation)
        + QStringLiteral(": nicht moeglich fuer Default-Datamode") + CRLF + ComponentPathText(dataSource);
}

} // namespace

// Sends the last statement again with its last parameters. Without an earlier request there is
// nothing to repeat and the call returns quietly.
void TovkDatasource::refresh()
{
    TovkClientDataSet *cds = clientDataSet();
    if (!cds)
        throw Exception(
            QStringLiteral("TovkDatasource.refresh: nur fuer ClientDataset implementiert ") + ComponentPathText(this));
    if (LastSQL().trimmed().isEmpty())
        return;
    // The row number is kept, not the key: if the new result has another order, the cursor stands
    // on another row. If it has fewer rows than that, resetRecno leaves the cursor where the
    // request put it.
    saveRecno();
    data_request(getConnection(), this, LastSQL(), QStringLiteral("Datasource - refresh"), InternLastParam(), true);
    resetRecno();
}

// Derives the statement for one row from the main SQL: for the alias K, the condition K.ID =
// :MAIN_ID is added. The result is kept only if the data set is a TovkODACQuery.
void TovkDatasource::MakeRefreshSQL()
{
    if (fDataMode == dm_Default)
        throw Exception(notForDefaultMode("MakeRefreshSQL", this));
    QString alias;
    sql_table_alias(FMainSQL, 1, false, alias);
    QString statement;
    sql_add_where(FMainSQL, alias + QStringLiteral(".ID = :MAIN_ID"), true, statement);
    if (auto *query = qobject_cast<TovkODACQuery *>(DataSet()))
        query->SQLRefresh = statement;
}

void TovkDatasource::refreshRecord()
{
    if (fDataMode == dm_Default)
        throw Exception(notForDefaultMode("refreshRecord", this));
    if (auto *query = qobject_cast<TovkODACQuery *>(DataSet()))
        query->RefreshRecord();
}

void TovkDatasource::Debug()
{
    WriteLogLine(Name() + QStringLiteral(" (") + className() + u')', QStringLiteral("DEBUG"));
    // The client data set has a dump of its own and is therefore asked before the general one.
    if (!DataSet())
        WriteLogLine(QStringLiteral("no dataset assigned"), QStringLiteral("DEBUG"));
    else if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->Debug();
    else
        DebugDataSet(DataSet(), true);
}
