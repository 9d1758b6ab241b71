// Opening and reading 100,000 rows of 20 columns through the query component, against a plain libpq loop;
// both sides turn every value into a text. Then many short reads by key (a read outside a transaction is one
// round trip, no BEGIN or savepoint), and a unidirectional read through a held cursor.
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

// Opens the query, turns every value of every row into a text and closes it again; returns the characters.
qint64 readAsTexts(TOraQuery &query)
{
    query.Open();
    qint64 chars = 0;
    const int columns = query.FieldCount();
    for (; !query.Eof(); query.Next())
        for (int column = 0; column < columns; ++column)
            chars += query.Fields(column)->AsString().size();
    query.Close();
    return chars;
}

void readWithQuery(benchmark::State &state, bool uniDirectional)
{
    TOraSession session;
    session.Server = benchConninfo();
    session.Connect();
    TOraQuery query;
    query.Session = &session;
    query.UniDirectional = uniDirectional;
    query.FetchAll = !uniDirectional;
    query.setSQL(QString::fromLatin1(selectRows));
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsTexts(query));
}

void BM_QueryComponent(benchmark::State &state)
{
    readWithQuery(state, false);
}

// Through a cursor held across commits, fetched in batches.
void BM_QueryUniDirectional(benchmark::State &state)
{
    readWithQuery(state, true);
}

constexpr int shortReads = 500;
constexpr char selectOne[] = "select * from bench_rows where id = $1";

void BM_RawLibpqShortReads(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(benchConninfo().toUtf8().constData());
    for (auto _ : state) {
        qint64 chars = 0;
        for (int i = 1; i <= shortReads; ++i) {
            const QByteArray id = QByteArray::number(i * 97 % 100000 + 1);
            const char *values[] = { id.constData() };
            PGresult *r = PQexecParams(conn, selectOne, 1, nullptr, values, nullptr, nullptr, 0);
            for (int column = 0; column < PQnfields(r); ++column)
                chars += QString::fromUtf8(PQgetvalue(r, 0, column), PQgetlength(r, 0, column)).size();
            PQclear(r);
        }
        benchmark::DoNotOptimize(chars);
    }
    PQfinish(conn);
}

void BM_QueryShortReads(benchmark::State &state)
{
    TOraSession session;
    session.Server = benchConninfo();
    session.Connect();
    TOraQuery query;
    query.Session = &session;
    query.setSQL(QStringLiteral("select * from bench_rows where id = :id"));
    for (auto _ : state) {
        qint64 chars = 0;
        for (int i = 1; i <= shortReads; ++i) {
            query.Params.ParamByName(QStringLiteral("id")).setAsInteger(i * 97 % 100000 + 1);
            chars += readAsTexts(query);
        }
        benchmark::DoNotOptimize(chars);
    }
}

BENCHMARK(BM_RawLibpq)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryComponent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryUniDirectional)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawLibpqShortReads)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QueryShortReads)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    createBenchRows(QStringLiteral("bench_rows"), 100000);
    return runWithRatios(argc, argv,
        { { "BM_QueryComponent", "BM_RawLibpq" }, { "BM_QueryUniDirectional", "BM_RawLibpq" },
            { "BM_QueryShortReads", "BM_RawLibpqShortReads" } });
}
