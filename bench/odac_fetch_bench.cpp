// Opening and reading 100,000 rows of 20 columns through the query component, against a plain libpq loop;
// both sides turn every value into a text.
#include "BenchDatabase.h"
#include "BenchRatio.h"

#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"

#include <libpq-fe.h>

namespace {

constexpr char selectRows[] = "select * from bench_rows";

void createRows()
{
    benchExec("DROP TABLE IF EXISTS bench_rows;"
              "CREATE TABLE bench_rows (id integer PRIMARY KEY, "
              " t1 varchar(40), t2 varchar(40), t3 varchar(40), t4 varchar(40), t5 varchar(40), t6 varchar(40), "
              " t7 varchar(40), t8 varchar(40), n1 numeric(12,2), n2 numeric(12,2), n3 numeric(12,2), "
              " n4 numeric(12,2), d1 timestamp(0), d2 timestamp(0), d3 timestamp(0), i1 integer, i2 integer, "
              " i3 integer, i4 integer);"
              "INSERT INTO bench_rows SELECT i, 'Text ' || i, 'Müller ' || i, 'Straße ' || i, 'Ort ' || i, "
              " 'Bezeichnung ' || i, 'Code ' || i, 'Bemerkung ' || i, 'Name ' || i, i * 1.25, i * 0.5, i, -i, "
              " timestamp '2024-01-01' + i * interval '1 minute', timestamp '2000-02-29 12:00:00', "
              " timestamp '1920-12-31', i % 7, i % 13, i, 100000 - i FROM generate_series(1, 100000) i;"
              "ANALYZE bench_rows");
}

void BM_RawLibpq(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    for (auto _ : state) {
        PGresult *r = PQexecParams(conn, selectRows, 0, nullptr, nullptr, nullptr, nullptr, 0);
        // Every value becomes a text of the program, as any reader of the rows needs it.
        qint64 chars = 0;
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                chars += QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column)).size();
        benchmark::DoNotOptimize(chars);
        PQclear(r);
    }
    PQfinish(conn);
}

void BM_QueryComponent(benchmark::State &state)
{
    TOraSession session;
    session.Server = benchConninfo();
    session.Connect();
    TOraQuery query;
    query.Session = &session;
    query.setSQL(QString::fromLatin1(selectRows));
    for (auto _ : state) {
        query.Open();
        qint64 chars = 0;
        const int columns = query.FieldCount();
        for (; !query.Eof(); query.Next())
            for (int column = 0; column < columns; ++column)
                chars += query.Fields(column)->AsString().size();
        benchmark::DoNotOptimize(chars);
        query.Close();
    }
}

BENCHMARK(BM_RawLibpq)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryComponent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    createRows();
    return runWithRatios(argc, argv, {{"BM_QueryComponent", "BM_RawLibpq"}});
}
