// Deletion by query on the real cluster: chunks of 100 rows through the client data set's saving, the statement's
// literals kept as written, and the end of the rounds.
#include "lib/source/DeleteBySql.h"

#include "lib/source/DataRequestHooks.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"

namespace {

// Runs DeleteAllBySql against a real table that is refilled before each test: ids 1 to 250 hold
// 'Alt', ids 251 to 270 hold 'alt'. The statement goes in through a throw-away data source made on
// the fixture's connection, and the effect is counted afterwards by a separate query through db.
// One test also hooks the request statistics to see how many rows each round found. The others
// check the returned flag together with the unchanged total of 270.
class DeleteBySql : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_del (id integer PRIMARY KEY, art varchar(20));"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral("DELETE FROM t_del;"
                                "INSERT INTO t_del SELECT g, 'Alt' FROM generate_series(1, 250) g;"
                                "INSERT INTO t_del SELECT g, 'alt' FROM generate_series(251, 270) g;"));
        dataSource = newThrowAwayDataSource(conn.get());
    }
    void TearDown() override
    {
        // The data source was made on conn, so it goes before the base class tears down its part.
        dataSource.reset();
        RequestFixture::TearDown();
    }
    QString count(const char *condition) const
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM t_del WHERE ") + QString::fromLatin1(condition));
    }

    std::unique_ptr<TovkDatasource> dataSource;
};

TEST_F(DeleteBySql, DeletesTheRowsOfTheStatementAsWrittenInChunksAndLeavesRowsDifferingOnlyInCase)
{
    // The rows each request of the deleting data source found, in order.
    QList<int> rounds;
    DataRequestHooks hooks;
    hooks.logStatistics = [&](TovkCustomConnection *, TovkDatasource *DataSource, int RecordCount,
                              const DataRequestTimes &, const QString &) {
        // The hook is not bound to one data source, so requests of others are kept out of the
        // list.
        if (DataSource == dataSource.get())
            rounds << RecordCount;
    };
    const DataRequestHooks before = installDataRequestHooks(hooks);
    setGlo("GloSQLProt", QStringLiteral("1"));
    const bool done = DeleteAllBySql(dataSource.get(), QStringLiteral("select id, art from t_del where art = 'Alt'"));
    // The hook's lambda holds rounds by reference, so the former hooks must be back before this
    // test ends.
    installDataRequestHooks(before);
    EXPECT_TRUE(done);
    // The 250 matches come as two full chunks and a rest of 50; the request that finds 0 rows ends
    // the loop.
    EXPECT_EQ(rounds, QList<int>({ 100, 100, 50, 0 }));
    EXPECT_EQ(count("art = 'Alt'"), "0");
    EXPECT_EQ(count("art = 'alt'"), "20") << "a lower-cased literal would have hit these rows";
}

TEST_F(DeleteBySql, ABlankStatementOrAFailedRequestIsNoSuccess)
{
    EXPECT_FALSE(DeleteAllBySql(dataSource.get(), QStringLiteral("  ")));
    EXPECT_FALSE(DeleteAllBySql(dataSource.get(), QStringLiteral("select id from t_fehlt where art = 'Alt'")));
    EXPECT_EQ(count("true"), "270");
}

TEST_F(DeleteBySql, AStatementWithoutRowsIsDoneAtOnce)
{
    EXPECT_TRUE(DeleteAllBySql(dataSource.get(), QStringLiteral("select id, art from t_del where art = 'Neu'")));
    EXPECT_EQ(count("true"), "270");
}

} // namespace
