/*
 * Deletes what a select returns by fetching a limited chunk into the data source's data set,
 * deleting the fetched rows there and saving the deletions before the same select is sent again.
 * Saved deletions no longer match the select, so the next request brings the following rows
 * without an offset. The record count just bounds the number of rounds; success is reported by a
 * round that fetches nothing.
 */
#include "lib/source/DeleteBySql.h"

#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/SqlRecordCount.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"

#include <optional>

namespace {

// The select limited to one chunk. There is no SQL Server here, so the Oracle form ("rownum") is the only one.
QString chunkStatement(const QString &SQL)
{
    QString limited;
    sql_add_where(SQL, QStringLiteral("rownum < ") + QString::number(DeleteChunkRows + 1), false, limited);
    return limited;
}

void deleteAllRows(TDataSet *DataSet)
{
    DataSet->First();
    while (!DataSet->IsEmpty())
        DataSet->Delete();
}

} // namespace

bool DeleteAllBySql(TovkDatasource *DataSource, const QString &SQL)
{
    if (IsEmptyText(SQL))
        return false;
    TovkCustomConnection *connection = DataSource->getConnection();
    const int expectedRows = GetSqlRecordCount(connection, SQL, true, false);
    // The division drops a partial chunk, which the loop's two extra rounds make up for: 250 rows
    // give 2, so up to four rounds run and fetch 100, 100, 50 and no rows.
    const int expectedRounds = expectedRows / DeleteChunkRows;
    std::optional<HourglassScope> hourglass;
    if (expectedRows < DeleteChunkRows)
        hourglass.emplace();
    const QString chunk = chunkStatement(SQL);
    for (int round = 0; round < expectedRounds + 2; ++round) {
        if (data_request_conn(connection, DataSource, chunk, QString(), true) != 0)
            return false;
        if (DataSource->DataSet()->IsEmpty())
            return true;
        deleteAllRows(DataSource->DataSet());
        if (apply_updates_ds(connection, DataSource, false) != 0)
            ShowError(QStringLiteral("Fehler beim Löschen (applyUpdates) von ") + CRLF + chunk);
    }
    return false;
}
