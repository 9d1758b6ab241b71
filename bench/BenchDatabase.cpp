/*
 * Opens libpq connections to the database named in the environment and runs SQL on them. A failed
 * connection or statement ends in benchFail, which exits with status 2, so callers have no error
 * to check.
 */
#include "BenchDatabase.h"

#include <cstdio>
#include <cstdlib>

void benchFail(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(2);
}

QString benchConninfo()
{
    const QByteArray info = qgetenv("TAVEK_BENCH_PG");
    if (info.isEmpty())
        benchFail(QStringLiteral("TAVEK_BENCH_PG is not set: run the benchmarks through bench/run"));
    return QString::fromUtf8(info);
}

PGconn *benchConnect()
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        benchFail(QString::fromUtf8(PQerrorMessage(conn)));
    return conn;
}

void benchExec(const QString &sql)
{
    PGconn *conn = benchConnect();
    PGresult *r = PQexec(conn, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    // For several statements in one string, PQexec stops at the first error and returns the last
    // result, so this check covers them all.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        benchFail(QString::fromUtf8(PQerrorMessage(conn)));
    PQclear(r);
    PQfinish(conn);
}

void benchVacuum(const QString &table)
{
    // Sent as a string of its own: VACUUM cannot run in a transaction block, which several
    // statements in one PQexec string would form.
    benchExec(QStringLiteral("VACUUM ANALYZE ") + table);
}

bool benchQuick()
{
    return !qEnvironmentVariableIsEmpty("TAVEK_BENCH_QUICK");
}
