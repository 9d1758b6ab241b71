// The transport import against the plain database work it stands for: the loader import of a block against the
// same server work in plain SQL (a temporary table with a key, COPY FROM STDIN, MERGE), with a bare COPY beside it
// for a reader, and the record loop of mode 3 against a loop of prepared inserts in one transaction. The file is
// written once from a source table; each round starts from an empty target table.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"
#include "BenchTransportTables.h"

#include "host/ProgramHost.h"
#include "lib/foundation/ovkContext.h"
#include "lib/transport/TrpFileImport.h"
#include "lib/transport/TrpFormat.h"
#include "lib/transport/TrpLoaderImport.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double loaderGoal = 1.25;
constexpr double recordLoopGoal = 1.5;
const QString fieldNames = QStringLiteral("ID;NAME;UPD_DATE;BETRAG;MEMO");

// One block of version 2.2 with every row of the source table.
void writeFile(TOraSession &session, const QString &fileName, int mode)
{
    TOraQuery source;
    source.Session = &session;
    source.setSQL(QStringLiteral("select id, name, upd_date, betrag, memo from bench_trp_src order by id"));
    source.Open();
    const QString header = QStringLiteral("%1").arg(source.RecordCount() - 1, 10, 10, QLatin1Char('0'))
        + LengthPrefix10(QStringLiteral("select * from bench_trp")) + LengthPrefix10(fieldNames)
        + LengthPrefix10(QString::number(mode)) + LengthPrefix10(QStringLiteral("0")) + LengthPrefix10(QString())
        + LengthPrefix10(QString()) + LengthPrefix10(QString()) + LengthPrefix10(QStringLiteral("0"))
        + LengthPrefix10(QStringLiteral("utf8")) + QStringLiteral("\r\n");
    TTRP_Writer writer;
    writer.setFileName(fileName);
    writer.bUseUTF8 = true;
    if (writer.Open() != 0)
        benchFail(QStringLiteral("cannot write ") + fileName);
    writer.txtWrite(
        TRP_IdentityField(trp_2_2) + QStringLiteral("%1").arg(header.size(), 10, 10, QLatin1Char('0')) + header);
    for (source.First(); !source.Eof(); source.Next())
        TransportExportRecord(&source, source.FieldCount() - 1, writer, nullptr);
}

// The source rows in COPY's text form, as a raw load would send them.
QByteArray copyText(PGconn *raw)
{
    PGresult *r = PQexec(raw, "COPY bench_trp_src TO STDOUT");
    PQclear(r);
    QByteArray text;
    char *buffer = nullptr;
    int length;
    while ((length = PQgetCopyData(raw, &buffer, 0)) > 0) {
        text.append(buffer, length);
        PQfreemem(buffer);
    }
    PQclear(PQgetResult(raw));
    return text;
}

void rawCopy(PGconn *raw, const QByteArray &text, const char *table = "bench_trp")
{
    PQclear(PQexec(raw, (std::string("COPY ") + table + " FROM STDIN").c_str()));
    constexpr int chunk = 1 << 16;
    for (qsizetype pos = 0; pos < text.size(); pos += chunk)
        PQputCopyData(raw, text.constData() + pos, int(std::min<qsizetype>(chunk, text.size() - pos)));
    PQputCopyEnd(raw, nullptr);
    PGresult *r = PQgetResult(raw);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        benchFail(QString::fromUtf8(PQresultErrorMessage(r)));
    PQclear(r);
    PQclear(PQgetResult(raw));
}

void rawExec(PGconn *raw, const char *sql)
{
    PGresult *r = PQexec(raw, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        benchFail(QString::fromUtf8(PQresultErrorMessage(r)));
    PQclear(r);
}

// The loader's server work in plain SQL: a keyed temporary table, COPY into it, one MERGE into the target.
void rawMerge(PGconn *raw, const QByteArray &text)
{
    rawExec(raw, "BEGIN");
    rawExec(
        raw, "CREATE TEMP TABLE bench_trp_tmp AS SELECT id, name, upd_date, betrag, memo FROM bench_trp WHERE 1 = 2");
    rawExec(raw, "ALTER TABLE bench_trp_tmp ADD CONSTRAINT bench_trp_tmp_pk PRIMARY KEY (id)");
    rawCopy(raw, text, "bench_trp_tmp");
    rawExec(raw,
        "MERGE INTO bench_trp d USING bench_trp_tmp t ON (d.id = t.id)"
        " WHEN MATCHED THEN UPDATE SET name = t.name, upd_date = t.upd_date, betrag = t.betrag, memo = t.memo"
        " WHEN NOT MATCHED THEN INSERT (id, name, upd_date, betrag, memo)"
        " VALUES (t.id, t.name, t.upd_date, t.betrag, t.memo)");
    rawExec(raw, "COMMIT");
    rawExec(raw, "DROP TABLE bench_trp_tmp");
}

// The same rows inserted one by one through a prepared statement in one transaction.
void rawInserts(PGconn *raw, PGresult *rows)
{
    PQclear(PQexec(raw, "BEGIN"));
    for (int row = 0; row < PQntuples(rows); ++row) {
        const char *values[5];
        for (int column = 0; column < 5; ++column)
            values[column] = PQgetisnull(rows, row, column) ? nullptr : PQgetvalue(rows, row, column);
        PQclear(PQexecPrepared(raw, "ins", 5, values, nullptr, nullptr, 0));
    }
    PQclear(PQexec(raw, "COMMIT"));
}

void truncateTarget(PGconn *raw)
{
    PQclear(PQexec(raw, "TRUNCATE bench_trp"));
}

void benchLoader(const std::string &path, int rows, int repetitions)
{
    createTransportTables(rows);
    QTemporaryDir dir;
    BenchConnection bench;
    const QString file = dir.filePath(QStringLiteral("loader.trp"));
    writeFile(*bench.conn.Session(), file, 9);
    PGconn *raw = benchConnect();
    const QByteArray text = copyText(raw);
    auto loader = [&] {
        TovkTransportImport import(&bench.conn);
        import.FileName = file;
        if (import.Execute() != 0)
            benchFail(import.LastError);
    };
    const std::vector<double> medians = runInterleaved(path,
        { { "loader import", loader, [&] { truncateTarget(raw); } },
            { "temporary table + key + COPY + MERGE", [&] { rawMerge(raw, text); }, [&] { truncateTarget(raw); } },
            { "raw COPY FROM STDIN", [&] { rawCopy(raw, text); }, [&] { truncateTarget(raw); } } },
        repetitions);
    std::printf("# %s: %.2fx a bare COPY\n", path.c_str(), medians[0] / medians[2]);
    printRatio(path, medians[0] / medians[1], loaderGoal);
    PQfinish(raw);
}

void benchRecordLoop(const std::string &path, int rows, int repetitions)
{
    createTransportTables(rows);
    QTemporaryDir dir;
    BenchConnection bench;
    const QString file = dir.filePath(QStringLiteral("mode3.trp"));
    writeFile(*bench.conn.Session(), file, 3);
    PGconn *raw = benchConnect();
    PQclear(PQprepare(raw, "ins",
        "INSERT INTO bench_trp (id, name, upd_date, betrag, memo) VALUES ($1, $2, $3, $4, $5)", 5, nullptr));
    PGresult *source = PQexec(raw, "SELECT id, name, upd_date, betrag, memo FROM bench_trp_src ORDER BY id");
    auto loop = [&] {
        TrpFileImport import(&bench.conn, file);
        const QString error = import.Execute();
        if (!error.isEmpty())
            benchFail(error);
    };
    benchRatio(path,
        { { "record loop, mode 3", loop, [&] { truncateTarget(raw); } },
            { "prepared inserts in one transaction", [&] { rawInserts(raw, source); }, [&] { truncateTarget(raw); } } },
        repetitions, recordLoopGoal);
    PQclear(source);
    PQfinish(raw);
}

} // namespace

int main()
{
    // The import reads the session number and its counters from the global parameters.
    // The program's own host: a recording test double would bill its log to every parameter read.
    QTemporaryDir config;
    InterfacePtr<ProgramHost> host(new ProgramHost(config.path()));
    GlobalContext = std::make_unique<TovkContext>(host->rootInterface());
    host->SetGloParam(QStringLiteral("GloSSID"), QStringLiteral("1"));
    benchLoader("transport_loader_import_20k", 20000, 7);
    benchRecordLoop("transport_import_mode3_2k", 2000, 7);
    if (!benchQuick())
        benchLoader("transport_loader_import_200k", 200000, 3);
    GlobalContext.reset();
    return 0;
}
