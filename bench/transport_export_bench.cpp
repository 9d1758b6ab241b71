// The transport export against the plain database work it stands for: an open data source written to a closed
// transport file with its MD5 side file, against raw libpq COPY (SELECT ...) TO STDOUT of the same rows written to a
// file. Text rows in version 2.2, rows of 256 KB byte data in version 2.3.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"
#include "BenchTransportTables.h"

#include "host/ProgramHost.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/ovkContext.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr double exportGoal = 1.5;

void createBlobTable(int rows)
{
    benchExec(QStringLiteral(
        "SET client_min_messages = warning; DROP TABLE IF EXISTS bench_trp_blob;"
        "CREATE TABLE bench_trp_blob (id varchar(32) PRIMARY KEY, daten bytea);"
        "INSERT INTO bench_trp_blob SELECT 'B' || i, (SELECT string_agg(sha256(int4send(i * 10000 + k)), ''::bytea)"
        " FROM generate_series(1, 8192) k) FROM generate_series(1, %1) i")
                  .arg(rows));
    benchVacuum(QStringLiteral("bench_trp_blob"));
}

// COPY (SELECT ...) TO STDOUT into a file, as a plain dump of the rows.
void rawCopyToFile(PGconn *raw, const std::string &select, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        benchFail(QStringLiteral("cannot write ") + fileName);
    PQclear(PQexec(raw, ("COPY (" + select + ") TO STDOUT").c_str()));
    char *buffer = nullptr;
    int length;
    while ((length = PQgetCopyData(raw, &buffer, 0)) > 0) {
        file.write(buffer, length);
        PQfreemem(buffer);
    }
    PQclear(PQgetResult(raw));
    file.close();
}

void removeFile(const QString &fileName)
{
    QFile::remove(fileName);
    QFile::remove(md5FileName(fileName));
}

void benchExport(const std::string &path, const QString &select, TTRP_Version version, int repetitions)
{
    QTemporaryDir dir;
    BenchConnection bench;
    TovkDatasource ds;
    ds.setConnection(&bench.conn);
    ds.SetDataMode(dm_Default);
    if (data_request(&bench.conn, &ds, select, QString(), QString(), true) != 0)
        benchFail(QStringLiteral("cannot open ") + select);
    const QString file = dir.filePath(QStringLiteral("export.trp"));
    const QString dump = dir.filePath(QStringLiteral("copy.txt"));
    TTRP_Options options;
    options.TRP_Version = version;
    PGconn *raw = benchConnect();
    auto exportFile = [&] {
        if (!TransportExport(&ds, file, options))
            benchFail(QStringLiteral("export failed"));
    };
    benchRatio(path,
        { { "transport export with side file", exportFile, [&] { removeFile(file); } },
            { "raw COPY (SELECT ...) TO STDOUT into a file", [&] { rawCopyToFile(raw, select.toStdString(), dump); },
                [&] { removeFile(dump); } } },
        repetitions, exportGoal);
    PQfinish(raw);
}

} // namespace

int main()
{
    // The program's own host: a recording test double would bill its log to every parameter read.
    QTemporaryDir config;
    InterfacePtr<ProgramHost> host(new ProgramHost(config.path()));
    GlobalContext = std::make_unique<TovkContext>(host->rootInterface());
    const int rows = benchQuick() ? 20000 : 200000;
    createTransportTables(rows);
    // A quick round takes some 20 ms: a few more rounds hold its median still on a busy machine.
    benchExport("transport_export_" + std::to_string(rows / 1000) + "k",
        QStringLiteral("select id, name, upd_date, betrag, memo from bench_trp_src"), trp_2_2, benchQuick() ? 25 : 7);
    createBlobTable(200);
    benchExport("transport_export_blob_256k", QStringLiteral("select id, daten from bench_trp_blob"), trp_2_3, 5);
    GlobalContext.reset();
    return 0;
}
