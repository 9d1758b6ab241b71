// The client data set on the connection's provider p0, each figure against a plain libpq loop doing the same work:
// a data request of 100,000 (and 1,000,000) rows of 20 columns, the apply of 10,000 changed rows, and the peak
// memory of an open 100,000-row data set against the raw result.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchMemory.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"

#include <QCoreApplication>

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

// Every field of every row as text, as a reader of the rows does; returns the characters.
qint64 readAsTexts(TovkClientDataSet &cds)
{
    qint64 chars = 0;
    const int columns = cds.FieldCount();
    for (; !cds.Eof(); cds.Next())
        for (int column = 0; column < columns; ++column)
            chars += cds.Fields(column)->AsString().size();
    return chars;
}

// The open alone (readTexts false), or the open and then every field read as text, against the raw fetch that
// turns every value into a text.
void benchRequest(const std::string &path, const char *table, int rows, int repetitions, bool readTexts, double goal)
{
    PGconn *raw = benchConnect();
    const QByteArray sql = selectAll(table).toUtf8();
    BenchConnection connection;
    TovkClientDataSet cds;
    bind(cds, connection.conn);
    benchRatio(path,
        { { readTexts ? "client data set read as texts" : "client data set",
              [&] {
                  request(connection.conn, cds, selectAll(table));
                  cds.Open();
                  if (cds.RecordCount() != rows)
                      benchFail(QStringLiteral("the data set does not hold every row"));
                  if (readTexts)
                      benchSink = benchSink + readAsTexts(cds);
                  cds.Close();
              } },
            { "raw libpq as texts", [&] { benchSink = benchSink + fetchAsTexts(raw, sql.constData()); } } },
        repetitions, goal);
    PQfinish(raw);
}

// --- Apply of changed rows -----------------------------------------------------------------------------------

// Every run starts from a vacuumed table and changes every row to a text of its own round.
void benchApply(int repetitions)
{
    int round = 0;

    PGconn *raw = benchConnect();
    const QByteArray update = QByteArrayLiteral("UPDATE ") + changedTable + " SET t1 = $1 WHERE id = $2";
    PQclear(PQprepare(raw, "update_t1", update.constData(), 2, nullptr));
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

    benchRatio("apply_10k",
        { { "client data set", applyDataSet, prepareDataSet }, { "raw prepared UPDATE loop", updateRaw, prepareRaw } },
        repetitions, 0.8);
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
    printRatio("memory_100k", peaks[1] > 0 ? peaks[0] / peaks[1] : 0, 1.5);
}

} // namespace

int main(int argc, char **argv)
{
    // The framework finds its folders through the application.
    QCoreApplication app(argc, argv);
    if (runMemoryChild(argc, argv, memoryWorks()))
        return 0;
    createBenchRows(QLatin1String(requestTable), requestRows);
    createBenchRows(QLatin1String(changedTable), changedRows);
    benchRequest("data_request_100k", requestTable, requestRows, 7, false, 1.2);
    benchRequest("data_request_read_100k", requestTable, requestRows, 7, true, 1.1);
    benchApply(7);
    benchMemory(5);
    if (!benchQuick()) {
        createBenchRows(QLatin1String(millionTable), millionRows);
        benchRequest("data_request_1m", millionTable, millionRows, 3, false, 1.2);
        benchRequest("data_request_read_1m", millionTable, millionRows, 3, true, 1.1);
        benchExec(QStringLiteral("DROP TABLE ") + QLatin1String(millionTable));
    }
    return 0;
}
