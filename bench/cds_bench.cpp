// The client data set on the connection's provider p0: a data request of 100,000 rows of 20 columns and the apply
// of 10,000 changed rows, each against a plain libpq loop doing the same work.
#include "BenchDatabase.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int requestRows = 100000;
constexpr int changedRows = 10000;
constexpr char requestTable[] = "bench_cds_rows";
constexpr char changedTable[] = "bench_cds_changes";

QString selectAll(const char *table)
{
    return QStringLiteral("select * from ") + QLatin1String(table);
}

[[noreturn]] void fail(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(2);
}

// The framework's connection logged on to the bench database. The connection file asks for no login data of its
// own; the log-on names the database.
class BenchConnection {
public:
    BenchConnection()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("conn.ini"));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write("[Login]\r\nOracle=0\r\n") < 0)
            fail(QStringLiteral("cannot write ") + fileName);
        file.close();
        conn.Init(fileName);
        QString error;
        if (conn.login(QString(), QString(), benchConninfo(), error) != 0)
            fail(error);
    }

    TovkODACConnection conn;

private:
    QTemporaryDir m_dir;
};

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

// Every round starts from a table without the dead row versions of the rounds before.
void vacuumChangedTable()
{
    benchExec(QStringLiteral("VACUUM ") + QLatin1String(changedTable));
}

// --- Data request --------------------------------------------------------------------------------------------

void BM_RawLibpqFetch(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    const QByteArray sql = selectAll(requestTable).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(fetchAsTexts(conn, sql.constData()));
    PQfinish(conn);
}

void BM_ClientDataSetRequest(benchmark::State &state)
{
    BenchConnection connection;
    TovkClientDataSet cds;
    bind(cds, connection.conn);
    for (auto _ : state) {
        request(connection.conn, cds, selectAll(requestTable));
        cds.Open();
        if (cds.RecordCount() != requestRows)
            state.SkipWithError("the data set does not hold every row");
        cds.Close();
    }
}

// --- Apply of changed rows -----------------------------------------------------------------------------------

void BM_RawLibpqUpdate(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    const QByteArray update = QByteArrayLiteral("UPDATE ") + changedTable + " SET t1 = $1 WHERE id = $2";
    PQclear(PQprepare(conn, "update_t1", update.constData(), 2, nullptr));
    std::vector<QString> texts(changedRows);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vacuumChangedTable();
        ++round;
        for (int id = 1; id <= changedRows; ++id)
            texts[id - 1] = changedText(round, id);
        state.ResumeTiming();

        PQclear(PQexec(conn, "BEGIN"));
        for (int id = 1; id <= changedRows; ++id) {
            const QByteArray text = texts[id - 1].toUtf8();
            const QByteArray key = QByteArray::number(id);
            const char *values[] = { text.constData(), key.constData() };
            PGresult *r = PQexecPrepared(conn, "update_t1", 2, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK || qstrcmp(PQcmdTuples(r), "1") != 0)
                state.SkipWithError(PQerrorMessage(conn));
            PQclear(r);
        }
        PQclear(PQexec(conn, "COMMIT"));
    }
    PQfinish(conn);
}

void BM_ClientDataSetApply(benchmark::State &state)
{
    BenchConnection connection;
    TovkODACConnection &conn = connection.conn;
    TovkClientDataSet cds;
    bind(cds, conn);
    request(conn, cds, selectAll(changedTable));
    cds.Open();
    if (cds.RecordCount() != changedRows)
        fail(QStringLiteral("the data set does not hold every changed row"));
    TField *key = cds.FieldByName(QStringLiteral("id"));
    TField *text = cds.FieldByName(QStringLiteral("t1"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vacuumChangedTable();
        ++round;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            cds.Edit();
            text->setAsString(changedText(round, key->AsInteger()));
            cds.Post();
        }
        state.ResumeTiming();

        // What the data-request layer does to save: update mode on, the request again, apply.
        conn.setUpdateMode(QStringLiteral("p0"), true);
        request(conn, cds, selectAll(changedTable));
        if (cds.ApplyUpdates(-1) != 0)
            state.SkipWithError("changes were refused");
        conn.setUpdateMode(QStringLiteral("p0"), false);
    }
}

BENCHMARK(BM_RawLibpqFetch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ClientDataSetRequest)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawLibpqUpdate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ClientDataSetApply)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The framework finds its folders through the application.
    QCoreApplication app(argc, argv);
    createBenchRows(QLatin1String(requestTable), requestRows);
    createBenchRows(QLatin1String(changedTable), changedRows);
    return runWithRatios(argc, argv,
        { { "BM_ClientDataSetRequest", "BM_RawLibpqFetch" }, { "BM_ClientDataSetApply", "BM_RawLibpqUpdate" } });
}
