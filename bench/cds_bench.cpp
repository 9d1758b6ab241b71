// The client data set on the connection's provider p0, each figure against a plain libpq loop doing the same work:
// a data request of 100,000 (and 1,000,000, each round in a process of its own) rows of 20 columns, the apply of
// 10,000 changed rows (against the apply's own wire pattern in raw libpq, and beside it a loop of prepared updates),
// and the peak memory of an open 100,000-row data set against the raw result.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchIsolated.h"
#include "BenchMemory.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int requestRows = 100000;
constexpr int millionRows = 1000000;
constexpr int changedRows = 10000;
constexpr char requestTable[] = "bench_cds_rows";
constexpr char millionTable[] = "bench_cds_million";
constexpr char changedTable[] = "bench_cds_changes";

QString selectAll(const char *table)
{
    return QStringLiteral("select * from ") + QLatin1String(table);
}

// A client data set on p0 of the connection.
void bind(TovkClientDataSet &cds, TovkODACConnection &conn)
{
    cds.setRemoteServer(&conn);
    cds.setProviderName(QStringLiteral("p0"));
}

// What the data-request layer does before an open and before a save: an empty parameter queue, p0's answer as
// the command text.
void request(TovkODACConnection &conn, TovkClientDataSet &cds, const QString &sql)
{
    conn.setParam(QString(), QString());
    cds.setCommandText(cds.DataRequest(sql).toString());
}

QString changedText(int round, int id)
{
    return QStringLiteral("Runde %1 Zeile %2").arg(round).arg(id);
}

// --- Data request --------------------------------------------------------------------------------------------

constexpr double requestGoal = 1.1;

// Every field of every row as a text, as the raw side reads them; returns the characters.
qint64 readAllAsTexts(TovkClientDataSet &cds)
{
    qint64 chars = 0;
    const int columns = cds.FieldCount();
    for (cds.First(); !cds.Eof(); cds.Next())
        for (int column = 0; column < columns; ++column)
            chars += cds.Fields(column)->AsString().size();
    return chars;
}

// A client data set on p0 of a connection of its own.
struct RequestDataSet {
    RequestDataSet() { bind(cds, connection.conn); }

    BenchConnection connection;
    TovkClientDataSet cds;
};

// The data request of every row of the table; every field of every row then becomes a text unless openOnly.
std::function<void()> dataRequest(const char *table, int rows, bool openOnly)
{
    auto set = std::make_shared<RequestDataSet>();
    return [set, table, rows, openOnly] {
        request(set->connection.conn, set->cds, selectAll(table));
        set->cds.Open();
        if (set->cds.RecordCount() != rows)
            benchFail(QStringLiteral("the data set does not hold every row"));
        if (!openOnly)
            benchSink = benchSink + readAllAsTexts(set->cds);
        set->cds.Close();
    };
}

// Like the floor, every field of every row becomes a text; the open alone is shown beside it.
std::vector<BenchWork> requests(const char *table, int rows)
{
    return { { "client data set, every field as text", [=] { return dataRequest(table, rows, false); } },
        { "raw libpq as texts", [=] { return rawReadAsTexts(selectAll(table)); } },
        { "client data set, open only", [=] { return dataRequest(table, rows, true); } } };
}

void printRequestRatios(const std::string &path, const std::vector<double> &medians)
{
    printRatio(path, medians[0] / medians[1], requestGoal);
    printRatio(path + "_open_only", medians[2] / medians[1], requestGoal);
}

// --- Apply of changed rows -----------------------------------------------------------------------------------

// Rows per sync of the raw pipeline, as the apply sends them.
constexpr int pipelineRows = 250;

void checkStatus(PGconn *raw, PGresult *r, ExecStatusType wanted)
{
    if (PQresultStatus(r) != wanted)
        benchFail(QString::fromUtf8(PQerrorMessage(raw)));
    PQclear(r);
}

// The apply's wire pattern in plain libpq: in one transaction, each row's UPDATE between a savepoint and its
// release, all prepared, in pipeline mode with one sync per pipelineRows rows.
void updatePipelined(PGconn *raw, const std::vector<QString> &texts)
{
    checkStatus(raw, PQexec(raw, "BEGIN"), PGRES_COMMAND_OK);
    if (!PQenterPipelineMode(raw))
        benchFail(QStringLiteral("no pipeline mode"));
    const int rows = int(texts.size());
    for (int first = 1; first <= rows; first += pipelineRows) {
        const int last = std::min(rows, first + pipelineRows - 1);
        for (int id = first; id <= last; ++id) {
            const QByteArray text = texts[id - 1].toUtf8();
            const QByteArray key = QByteArray::number(id);
            const char *values[] = { text.constData(), key.constData() };
            if (!PQsendQueryPrepared(raw, "row_savepoint", 0, nullptr, nullptr, nullptr, 0)
                || !PQsendQueryPrepared(raw, "update_t1", 2, values, nullptr, nullptr, 0)
                || !PQsendQueryPrepared(raw, "row_release", 0, nullptr, nullptr, nullptr, 0))
                benchFail(QString::fromUtf8(PQerrorMessage(raw)));
        }
        if (!PQpipelineSync(raw))
            benchFail(QString::fromUtf8(PQerrorMessage(raw)));
        for (int command = 0; command < 3 * (last - first + 1); ++command) {
            PGresult *r = PQgetResult(raw);
            if (command % 3 == 1 && qstrcmp(PQcmdTuples(r), "1") != 0)
                benchFail(QStringLiteral("a row was not updated"));
            checkStatus(raw, r, PGRES_COMMAND_OK);
            PQclear(PQgetResult(raw));
        }
        checkStatus(raw, PQgetResult(raw), PGRES_PIPELINE_SYNC);
    }
    if (!PQexitPipelineMode(raw))
        benchFail(QString::fromUtf8(PQerrorMessage(raw)));
    checkStatus(raw, PQexec(raw, "COMMIT"), PGRES_COMMAND_OK);
}

// Every run starts from a vacuumed table and changes every row to a text of its own round.
void benchApply(int repetitions)
{
    int round = 0;

    PGconn *raw = benchConnect();
    const QByteArray update = QByteArrayLiteral("UPDATE ") + changedTable + " SET t1 = $1 WHERE id = $2";
    PQclear(PQprepare(raw, "update_t1", update.constData(), 2, nullptr));
    PQclear(PQprepare(raw, "row_savepoint", "SAVEPOINT ovk_row", 0, nullptr));
    PQclear(PQprepare(raw, "row_release", "RELEASE SAVEPOINT ovk_row", 0, nullptr));
    std::vector<QString> texts(changedRows);
    auto prepareRaw = [&] {
        benchVacuum(QLatin1String(changedTable));
        ++round;
        for (int id = 1; id <= changedRows; ++id)
            texts[id - 1] = changedText(round, id);
    };
    auto updateRaw = [&] {
        PQclear(PQexec(raw, "BEGIN"));
        for (int id = 1; id <= changedRows; ++id) {
            const QByteArray text = texts[id - 1].toUtf8();
            const QByteArray key = QByteArray::number(id);
            const char *values[] = { text.constData(), key.constData() };
            PGresult *r = PQexecPrepared(raw, "update_t1", 2, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK || qstrcmp(PQcmdTuples(r), "1") != 0)
                benchFail(QString::fromUtf8(PQerrorMessage(raw)));
            PQclear(r);
        }
        PQclear(PQexec(raw, "COMMIT"));
    };

    BenchConnection connection;
    TovkODACConnection &conn = connection.conn;
    TovkClientDataSet cds;
    bind(cds, conn);
    request(conn, cds, selectAll(changedTable));
    cds.Open();
    if (cds.RecordCount() != changedRows)
        benchFail(QStringLiteral("the data set does not hold every changed row"));
    TField *key = cds.FieldByName(QStringLiteral("id"));
    TField *text = cds.FieldByName(QStringLiteral("t1"));
    auto prepareDataSet = [&] {
        benchVacuum(QLatin1String(changedTable));
        ++round;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            cds.Edit();
            text->setAsString(changedText(round, key->AsInteger()));
            cds.Post();
        }
    };
    // What the data-request layer does to save: update mode on, the request again, apply.
    auto applyDataSet = [&] {
        conn.setUpdateMode(QStringLiteral("p0"), true);
        request(conn, cds, selectAll(changedTable));
        if (cds.ApplyUpdates(-1) != 0)
            benchFail(QStringLiteral("changes were refused"));
        conn.setUpdateMode(QStringLiteral("p0"), false);
    };

    const std::vector<double> medians = runInterleaved("apply_10k",
        { { "client data set", applyDataSet, prepareDataSet },
            { "raw pipeline, a savepoint per row", [&] { updatePipelined(raw, texts); }, prepareRaw },
            { "raw prepared UPDATE loop", updateRaw, prepareRaw } },
        repetitions);
    printRatio("apply_10k", medians[0] / medians[1], 1.3);
    printRatio("apply_10k_prepared_loop", medians[0] / medians[2], 0.8);
    PQfinish(raw);
}

// --- Memory ----------------------------------------------------------------------------------------------------

constexpr char memoryDataSet[] = "data_set";
constexpr char memoryRawResult[] = "raw_result";

// Each runs in a child process of its own (see BenchMemory.h).
std::vector<MemoryWork> memoryWorks()
{
    return {
        { memoryDataSet,
            [](MemoryProbe &probe) {
                BenchConnection connection;
                TovkClientDataSet cds;
                bind(cds, connection.conn);
                probe.start();
                request(connection.conn, cds, selectAll(requestTable));
                cds.Open();
                if (cds.RecordCount() != requestRows)
                    benchFail(QStringLiteral("the data set does not hold every row"));
            } },
        { memoryRawResult,
            [](MemoryProbe &probe) {
                PGconn *raw = benchConnect();
                probe.start();
                PGresult *r = PQexec(raw, selectAll(requestTable).toUtf8().constData());
                if (PQntuples(r) != requestRows)
                    benchFail(QStringLiteral("the raw result does not hold every row"));
                PQclear(r);
                PQfinish(raw);
            } },
    };
}

void benchMemory(int repetitions)
{
    const std::vector<double> peaks = measurePeaks("memory_100k", { memoryDataSet, memoryRawResult }, repetitions);
    printRatio("memory_100k", peaks[1] > 0 ? peaks[0] / peaks[1] : 0, 1.15);
}

} // namespace

int main(int argc, char **argv)
{
    // The framework finds its folders through the application.
    QCoreApplication app(argc, argv);
    if (runMemoryChild(argc, argv, memoryWorks()) || runIsolatedChild(argc, argv, requests(millionTable, millionRows)))
        return 0;
    createBenchRows(QLatin1String(requestTable), requestRows);
    createBenchRows(QLatin1String(changedTable), changedRows);
    printRequestRatios(
        "data_request_100k", runInterleaved("data_request_100k", variantsOf(requests(requestTable, requestRows)), 15));
    benchApply(11);
    benchMemory(5);
    createBenchRows(QLatin1String(millionTable), millionRows);
    // A million rows: each round in a process of its own (BenchIsolated.h).
    printRequestRatios("data_request_1m", runIsolated("data_request_1m", requests(millionTable, millionRows), 3));
    benchExec(QStringLiteral("DROP TABLE ") + QLatin1String(millionTable));
    return 0;
}
