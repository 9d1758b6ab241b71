#include "BenchDatabase.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

QString benchConninfo()
{
    const QByteArray info = qgetenv("TAVEK_BENCH_PG");
    if (info.isEmpty()) {
        std::fprintf(stderr, "TAVEK_BENCH_PG is not set: run the benchmarks through bench/run\n");
        std::exit(2);
    }
    return QString::fromUtf8(info);
}

void benchExec(const QString &sql)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    PGresult *r = PQexec(conn, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(conn));
        std::exit(2);
    }
    PQclear(r);
    PQfinish(conn);
}
