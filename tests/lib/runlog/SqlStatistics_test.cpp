// Statistics of data requests and the explain plan on the real cluster: when a row is written, what it holds, the
// plan rows in plan_table and the caller's transaction around explain_plan.
#include "lib/runlog/SqlStatistics.h"

#include "lib/data/GloParams.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// The number is the trimmed text between the first # and the next one or the end: "# 12 #Liste"
// gives 12. The caption must begin with one of the two known beginnings in exactly this case;
// "report" in small letters, another beginning, a missing # or a blank number give -1.
TEST(S1711SidOfCaption, NumberOfStoredReportsAndListViews)
{
    const struct {
        const char *caption;
        const char *sid;
    } cases[]
        = { { "Report - Abfrage#4711", "4711" }, { "Listenansicht - Abfrage#12#x", "12" }, { "Report - Abfrage", "-1" },
              { "Report - Abfrage# ", "-1" }, { "report - Abfrage#4711", "-1" }, { "Bericht#4711", "-1" },
              { "Listenansicht - Abfrage# 12 #Liste", "12" }, { "Report - Abfrage#\t4711\r\n", "4711" } };
    for (const auto &c : cases)
        EXPECT_EQ(s1711_sid_of_caption(QString::fromUtf8(c.caption)), c.sid) << c.caption;
}

// Requests run on conn while the checks read through db, a second session that sees committed rows
// only.
class Statistics : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Ids 1 to 50 are taken; the tests below count on id 3 being there and on id 100 being
        // free.
        createDatabase("CREATE TABLE t_stat (id integer PRIMARY KEY, txt varchar(20));"
                       "INSERT INTO t_stat SELECT g, 'x' || g FROM generate_series(1, 50) g;");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // Both tables outlive a test, so each test has to start by emptying them.
        db->exec("TRUNCATE vis_d92, plan_table");
        setGlo("GloSQLProt", QStringLiteral("1"));
        setGlo("GloSGUID", QStringLiteral("SG"));
        setGlo("GloSSID", QStringLiteral("77"));
        // The next row takes the following number, 42.
        setGlo("GloDatarequestNum", QStringLiteral("41"));
        // The hooks are shared by the whole program, so the earlier ones are kept for TearDown.
        previousHooks = installSqlStatistics();
        // The macro step of the data request names the session's plan.
        DataRequestHooks hooks = dataRequestHooks();
        // The copy was taken after installSqlStatistics, so putting it back keeps the statistics
        // hooks and changes just the macro step. The 77 must equal GloSSID above, because the plan
        // rows are looked up under it.
        hooks.expandMacros
            = [](const QString &SQL) { return QString(SQL).replace(QStringLiteral("::SSID::"), QStringLiteral("77")); };
        installDataRequestHooks(hooks);
    }
    void TearDown() override
    {
        installDataRequestHooks(previousHooks);
        RequestFixture::TearDown();
    }
    void logRequest(int Total, int Records, const QString &SQL = QStringLiteral("select 1 from dual"))
    {
        // Only the total time is filled and no data source is given. The caption always yields the
        // number 12.
        DataRequestTimes times;
        times.total = Total;
        log_sql_statistics(conn.get(), nullptr, SQL, QStringLiteral("Report - Abfrage#12"), times, Records);
    }
    QString rows()
    {
        // The row was written on conn and stays invisible to db until this commit. It also ends
        // whatever transaction conn had open.
        conn->commit();
        return db->scalar(QStringLiteral("SELECT count(*) FROM vis_d92"));
    }
    DataRequestHooks previousHooks;
};

TEST_F(Statistics, ThresholdsOfTimeAndRecordCount)
{
    // Both limits include their own value: 300 ms under a limit of 500 writes nothing, 500 writes
    // a row; 3 records under a limit of 10 write nothing even at 900 ms, 10 records do. With both
    // limits at 0 an empty request of no duration is written too.
    const struct {
        const char *minTime;
        const char *minAnz;
        int total;
        int records;
        const char *rows;
    } cases[] = { { "500", "0", 300, 3, "0" }, { "500", "0", 500, 3, "1" }, { "0", "10", 900, 3, "0" },
        { "-1", "10", 900, 10, "1" }, { "0", "0", 0, 0, "1" } };
    for (const auto &c : cases) {
        // rows() counts the whole table, so a row of the previous case would spoil the next count.
        db->exec("TRUNCATE vis_d92");
        setGlo("GloSQLProtMinTime", QString::fromLatin1(c.minTime));
        setGlo("GloSQLProtMinAnz", QString::fromLatin1(c.minAnz));
        logRequest(c.total, c.records);
        EXPECT_EQ(rows(), c.rows) << c.minTime << " " << c.minAnz << " " << c.total << " " << c.records;
    }
}

TEST_F(Statistics, NothingWithoutRecordingOrForAnotherThanTheDefaultConnection)
{
    setGlo("GloSQLProt", QStringLiteral("0"));
    logRequest(10, 10);
    EXPECT_EQ(rows(), "0");
    setGlo("GloSQLProt", QStringLiteral("1"));
    TovkODACConnection other;
    // The request still runs on conn, which is now no longer the default connection.
    SetDefaultConnection(&other);
    logRequest(10, 10);
    // Must come before other goes out of scope, or the default would point to a destroyed
    // connection.
    SetDefaultConnection(nullptr);
    EXPECT_EQ(rows(), "0");
}

TEST_F(Statistics, RowHoldsTheValuesAsGivenWithoutDoubledQuotes)
{
    // The apostrophes here, in the error text and in the statement must arrive single, as given,
    // and must not end a literal of the insert.
    setGlo("Obj_Code", QStringLiteral("O'Brien"));
    setGlo("GloReconcileText", QStringLiteral("ORA-1: it's wrong"));
    logRequest(12, 3, QStringLiteral("select 'a' from dual\r\n\r\n"));
    EXPECT_EQ(rows(), "1");
    // concat_ws leaves out NULL values, so the plan is turned into the word NULL to show up at
    // all. The line breaks at the end of the statement are gone from sql_text.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', code, bez, bem, obj_code, sql_text, sql_error, dauer,"
                                        " anzahl, s1711_sid, cost, coalesce(explain_plan, 'NULL')) FROM vis_d92")),
        "SG.0000000042|Report - Abfrage#12|Erzeugt aus data_request|O'Brien|select 'a' from dual|ORA-1: it's wrong|"
        "12|3|12|0|NULL");
    // The counter went from 41 to 42, the same number that the code holds padded to ten digits.
    EXPECT_EQ(glo("GloDatarequestNum"), "42");
}

TEST_F(Statistics, DataRequestWritesItsStatementAndValues)
{
    TovkDatasource ds;
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    // The value 4 is bound to :n, so ids 1, 2 and 3 come back and anzahl is 3. The value itself
    // lands in sql_filter, and the caption without a # gives -1.
    ASSERT_EQ(data_request(conn.get(), &ds, QStringLiteral("select /* Teil */ id from t_stat where id < :n -- bis"),
                  QStringLiteral("Liste"), QStringLiteral("4"), true),
        0);
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', bez, sql_filter, anzahl, s1711_sid) FROM vis_d92")),
        "Liste|4|3|-1");
    const QString sql = db->scalar(QStringLiteral("SELECT sql_text FROM vis_d92"));
    // The stored text keeps the parameter name instead of its value, and both comments are taken
    // out.
    EXPECT_TRUE(sql.contains("id from t_stat where id < :n")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("Teil") || sql.contains("bis")) << sql.toStdString();
}

TEST_F(Statistics, PlanRowsAndTheirTextAndCost)
{
    ASSERT_TRUE(explain_plan(conn.get(), QStringLiteral("select txt from t_stat where id = 3 and txt like 'x%'")));
    // The plan rows sit in conn's open transaction; db cannot read them before this.
    conn->commit();
    // Which scan the planner takes is its own choice; the shape of the rows is ours.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(concat_ws('|', id, parent_id, depth, position, operation,"
                                        " object_name LIKE 't_stat%', cost > 0, filter_predicates LIKE '%x%'),"
                                        " ';' ORDER BY id) FROM plan_table WHERE statement_id = '77'")),
        "0|0|0|SELECT STATEMENT|t;1|0|1|1|"
            + db->scalar(QStringLiteral("SELECT operation FROM plan_table WHERE statement_id = '77' AND id = 1"))
            + "|t|t|t");

    setGlo("GloSQLProtExplainPlan", QStringLiteral("1"));
    logRequest(5, 1, QStringLiteral("select txt from t_stat where id = 3"));
    EXPECT_EQ(rows(), "1");
    const QString plan = db->scalar(QStringLiteral("SELECT explain_plan FROM vis_d92"));
    EXPECT_TRUE(plan.startsWith("SELECT STATEMENT (cost=")) << plan.toStdString();
    // Section 1 is the second line of the plan, the first step below the statement; it is indented
    // by three blanks.
    const QString step = plan.section(QStringLiteral("\r\n"), 1, 1);
    EXPECT_TRUE(step.startsWith("   ") && step.contains(" t_stat") && step.contains("(cost=")) << plan.toStdString();
    EXPECT_NE(db->scalar(QStringLiteral("SELECT cost FROM vis_d92")), "0");
    // Writing the plan must leave the recording switched on for the requests that follow.
    EXPECT_TRUE(gloBool(QStringLiteral("GloSQLProt")));
}

TEST_F(Statistics, ExplainPlanLeavesTheCallersTransactionOpen)
{
    ASSERT_TRUE(exec_sql(conn.get(), QStringLiteral("insert into t_stat values (100, 'offen')")));
    // The insert before it is uncommitted. If explain_plan committed on this connection, db would
    // see row 100 in the next check.
    ASSERT_TRUE(explain_plan(conn.get(), QStringLiteral("select * from t_stat")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_stat WHERE id = 100")), "0");
    conn->rollBack();
    // Still none after the rollback, so the row was never made permanent.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_stat WHERE id = 100")), "0");
}

TEST_F(Statistics, PlanThatCannotBeWrittenLeavesPlanAndCostEmpty)
{
    setGlo("GloSQLProtExplainPlan", QStringLiteral("1"));
    // The parameter :id has no value, so no plan can be made; the statistics row itself is still
    // written.
    logRequest(5, 1, QStringLiteral("select * from t_stat where id = :id"));
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', cost, coalesce(explain_plan, 'NULL')) FROM vis_d92")),
        "0|NULL");
}

} // namespace
