// Opening and reading 100,000 (and 1,000,000, each round in a process of its own) rows of 20 columns through the
// query component, against a plain libpq loop; both sides turn every value into a text. Then a unidirectional read
// through a held cursor, and many short reads by key (a read outside a transaction is one round trip, no BEGIN or
// savepoint).
#include "BenchDatabase.h"
#include "BenchIsolated.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"

#include <memory>
#include <string>

namespace {

constexpr int rows = 100000;
constexpr int millionRows = 1000000;
constexpr char table[] = "bench_rows";
constexpr char millionTable[] = "bench_rows_million";
constexpr double queryGoal = 1.2;

QString selectAll(const char *from)
{
    return QStringLiteral("select * from ") + QLatin1String(from);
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

class BenchSession {
public:
    BenchSession()
    {
        session.Server = benchConninfo();
        session.Connect();
        query.Session = &session;
    }

    TOraSession session;
    TOraQuery query;
};

// The query component's read of every row as texts, on a session of its own; uniDirectional reads through a cursor
// held across commits, in batches.
std::function<void()> queryRead(const char *from, bool uniDirectional)
{
    auto bench = std::make_shared<BenchSession>();
    bench->query.UniDirectional = uniDirectional;
    bench->query.FetchAll = !uniDirectional;
    bench->query.setSQL(selectAll(from));
    return [bench] { benchSink = benchSink + readAsTexts(bench->query); };
}

// The query component against the raw fetch.
std::vector<BenchWork> reads(const char *from, bool uniDirectional)
{
    return { { "query component", [=] { return queryRead(from, uniDirectional); } },
        { "raw libpq as texts", [=] { return rawReadAsTexts(selectAll(from)); } } };
}

constexpr int shortReads = 2000;

int shortReadKey(int i)
{
    return i * 97 % rows + 1;
}

// Short reads are the same path as the full read, one row at a time: the same goal.
void benchShortReads(int repetitions)
{
    PGconn *raw = benchConnect();
    auto readRaw = [&] {
        qint64 chars = 0;
        for (int i = 1; i <= shortReads; ++i) {
            const QByteArray id = QByteArray::number(shortReadKey(i));
            const char *values[] = { id.constData() };
            PGresult *r
                = PQexecParams(raw, "select * from bench_rows where id = $1", 1, nullptr, values, nullptr, nullptr, 0);
            for (int column = 0; column < PQnfields(r); ++column)
                chars += QString::fromUtf8(PQgetvalue(r, 0, column), PQgetlength(r, 0, column)).size();
            PQclear(r);
        }
        benchSink = benchSink + chars;
    };
    BenchSession bench;
    bench.query.setSQL(QStringLiteral("select * from bench_rows where id = :id"));
    auto readQuery = [&] {
        qint64 chars = 0;
        for (int i = 1; i <= shortReads; ++i) {
            bench.query.Params.ParamByName(QStringLiteral("id")).setAsInteger(shortReadKey(i));
            chars += readAsTexts(bench.query);
        }
        benchSink = benchSink + chars;
    };
    benchRatio("short_reads_by_key", { { "query component", readQuery }, { "raw libpq as texts", readRaw } },
        repetitions, queryGoal);
    PQfinish(raw);
}

} // namespace

int main(int argc, char **argv)
{
    if (runIsolatedChild(argc, argv, reads(millionTable, false)))
        return 0;
    createBenchRows(QLatin1String(table), rows);
    benchRatio("query_read_100k", variantsOf(reads(table, false)), 11, queryGoal);
    benchRatio("query_read_unidirectional_100k", variantsOf(reads(table, true)), 11, queryGoal);
    benchShortReads(15);
    createBenchRows(QLatin1String(millionTable), millionRows);
    // A million rows: each round in a process of its own (BenchIsolated.h).
    const std::vector<double> medians = runIsolated("query_read_1m", reads(millionTable, false), 3);
    printRatio("query_read_1m", medians[0] / medians[1], queryGoal);
    benchExec(QStringLiteral("DROP TABLE ") + QLatin1String(millionTable));
    return 0;
}
