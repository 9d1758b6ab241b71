/*
 * Counts the rows of a select, either directly through countRows or with a data request on a
 * temporary data source.
 */
#include "lib/source/SqlRecordCount.h"

#include "lib/data/SqlStatementText.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"

int GetSqlRecordCount(
    TovkCustomConnection *Connection, const QString &SQL, bool StandardFilters, bool Direct, const TParams *Params)
{
    if (Direct)
        return TovkDatasource::countRows(Connection, SQL, Params);
    // Local, so the result set is freed at each return; field points into it and must be read
    // before that.
    TovkDatasource counter;
    counter.ovkStandardFieldParams()->setEnabled(StandardFilters);
    counter.SetDataMode(dm_Default);
    counter.setConnection(Connection);
    counter.ovkStandardFieldParams()->setEnabled(StandardFilters);
    if (data_request_conn(Connection, &counter, sql_count_statement(SQL), QStringLiteral("Anzahl holen"), true) != 0)
        return 0;
    const TField *field = counter.DataSet()->FindField(QStringLiteral("Anzahl"));
    // The count is itself one row, so an empty result means it could not be read.
    return field && !counter.DataSet()->IsEmpty() ? field->AsInteger() : 0;
}
