// Opening and reading 100,000 rows of 20 columns through the query component, against a plain libpq loop;
// both sides turn every value into a text.
#include "BenchDatabase.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"

#include <libpq-fe.h>

namespace {

constexpr char selectRows[] = "select * from bench_rows";

void BM_RawLibpq(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    for (auto _ : state) {
        benchmark::DoNotOptimize(fetchAsTexts(conn, selectRows));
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
    createBenchRows(QStringLiteral("bench_rows"), 100000);
    return runWithRatios(argc, argv, {{"BM_QueryComponent", "BM_RawLibpq"}});
}
