// The statement runner on a text of 1,000 statements against plain libpq sending the same statements one by one
// in one transaction. The runner also gives each statement a savepoint of its own (a failed one must not spoil
// the others); a third side that does the same with libpq shows what that costs.
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/runlog/ovkExceSQLRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int statementCount = 1000;
constexpr char table[] = "bench_runner";

QStringList statements()
{
    QStringList list;
    for (int id = 1; id <= statementCount; ++id)
        list << QStringLiteral("update %1 set n = n + 1 where id = %2").arg(QLatin1String(table)).arg(id);
    return list;
}

void rawExec(PGconn *raw, const QByteArray &sql, ExecStatusType expected)
{
    PGresult *r = PQexec(raw, sql.constData());
    if (PQresultStatus(r) != expected)
        benchFail(QString::fromUtf8(PQerrorMessage(raw)));
    PQclear(r);
}

void rawRun(PGconn *raw, const QList<QByteArray> &sqls, bool savepoints)
{
    rawExec(raw, "BEGIN", PGRES_COMMAND_OK);
    for (const QByteArray &sql : sqls) {
        if (savepoints)
            rawExec(raw, "SAVEPOINT s", PGRES_COMMAND_OK);
        rawExec(raw, sql, PGRES_COMMAND_OK);
        if (savepoints)
            rawExec(raw, "RELEASE SAVEPOINT s", PGRES_COMMAND_OK);
    }
    rawExec(raw, "COMMIT", PGRES_COMMAND_OK);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchExec(QStringLiteral("SET client_min_messages = warning; DROP TABLE IF EXISTS %1;"
                             "CREATE TABLE %1 (id integer PRIMARY KEY, n integer);"
                             "INSERT INTO %1 SELECT i, 0 FROM generate_series(1, %2) i")
                  .arg(QLatin1String(table))
                  .arg(statementCount));
    const QStringList list = statements();
    const QString text = list.join(QStringLiteral(";\r\n"));
    QList<QByteArray> sqls;
    for (const QString &sql : list)
        sqls << sql.toUtf8();

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("conn.ini"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("[Login]\r\nOracle=0\r\n") < 0)
        benchFail(QStringLiteral("cannot write ") + fileName);
    file.close();
    TovkODACConnection conn;
    conn.Init(fileName);
    QString error;
    if (conn.login(QString(), QString(), benchConninfo(), error) != 0)
        benchFail(error);
    PGconn *raw = benchConnect();
    const auto vacuum = [] { benchVacuum(QLatin1String(table)); };

    const std::vector<double> medians = runInterleaved("runner_1000",
        { { "statement runner",
              [&] {
                  // Silent: no question, no progress, no correction dialog, commit at the end.
                  if (exec_statements(&conn, text, false, false, true, false, true, false, true) != 0)
                      benchFail(QStringLiteral("a statement failed"));
              },
              vacuum },
            { "raw PQexec", [&] { rawRun(raw, sqls, false); }, vacuum },
            { "raw PQexec with savepoints", [&] { rawRun(raw, sqls, true); }, vacuum } },
        7);
    printRatio("runner_1000", medians[0] / medians[1], 1.2);
    PQfinish(raw);
    return 0;
}
