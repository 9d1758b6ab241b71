// An update run of one SQL script file of 50,000 statements through the update-script runner (version checks,
// run log, statement runner) against psql running the same file.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "sys/ovksys/ovkSysDM.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

namespace {

constexpr int statementCount = 50000;
constexpr char table[] = "bench_update";

void writeText(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    // Comparing with the full size also catches a short write. The file is closed, and so flushed,
    // on return, before another process reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        benchFail(QStringLiteral("cannot write ") + fileName);
}

QByteArray script()
{
    QByteArray text;
    // The id fills both places of %2: id 7 gives insert into bench_update (id, t) values (7,
    // 'Zeile 7');
    for (int id = 1; id <= statementCount; ++id)
        text += QStringLiteral("insert into %1 (id, t) values (%2, 'Zeile %2');\r\n")
                    .arg(QLatin1String(table))
                    .arg(id)
                    .toLatin1();
    return text;
}

void runPsql(const QString &fileName)
{
    QProcess psql;
    // -X keeps a user's psqlrc out of the run. ON_ERROR_STOP=1 makes psql stop at the first failed
    // statement with a non-zero exit code; without it a failed insert would still end in 0.
    psql.start(QStringLiteral("psql"),
        { benchConninfo(), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), fileName });
    if (!psql.waitForFinished(-1) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        benchFail(QStringLiteral("psql failed: ") + QString::fromLocal8Bit(psql.readAllStandardError()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Goes into vis_s00 and into DB_Version of the ini file alike, so the version in the database
    // is the one the ini names.
    const QString version = QStringLiteral("bench");
    benchExec(QStringLiteral("SET client_min_messages = warning; DROP TABLE IF EXISTS %1;"
                             "CREATE TABLE %1 (id integer PRIMARY KEY, t varchar(40));"
                             "UPDATE vis_s00 SET db_version = '%2'")
                  .arg(QLatin1String(table), version));
    QTemporaryDir dir;
    const QString sqlFile = dir.filePath(QStringLiteral("bench.sql"));
    writeText(sqlFile, script());
    const QString iniFile = dir.filePath(QStringLiteral("update.ini"));
    writeText(iniFile, "[App]\r\nDB_Version=" + version.toLatin1() + "\r\n[COMMON]\r\na=S;bench.sql\r\n");

    BenchConnection connection;
    std::unique_ptr<TdmovkSys> sys;
    // Each round inserts the same ids, so rows left from the round before would break the primary
    // key.
    const auto emptyTable = [] {
        benchExec(QStringLiteral("TRUNCATE %1").arg(QLatin1String(table)));
        benchVacuum(QLatin1String(table));
    };
    // The goal of 0.8 is below 1: the runner is to need less time than psql, which commits each
    // insert on its own because the script has no BEGIN.
    benchRatio("update_run_50000",
        {
            { "update runner",
                [&] {
                    if (sys->ExecScript(iniFile) != 0)
                        benchFail(QStringLiteral("the update run failed"));
                },
                [&] {
                    emptyTable();
                    sys = std::make_unique<TdmovkSys>(&connection.conn);
                    sys->OpenProtokoll(dir.path());
                } },
            { "psql -f", [&] { runPsql(sqlFile); }, emptyTable },
        },
        5, 0.8);
    sys.reset();
    return 0;
}
