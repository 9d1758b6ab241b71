// Single statements, procedures and scripts on the real cluster: the protocol in GloError, the reconcile
// parameters, a drop of a missing table and an application error of the database packages.
#include "lib/source/StatementExec.h"

#include "lib/source/DataRequestHooks.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Each test sends statements, calls or scripts through conn and then reads back what they left:
// the outcome goes to the Glo parameters, the data to t_betrieb and t_note. The schema is made
// once for the suite, while the tables are emptied and refilled before each test, so the tests do
// not depend on their order. The protocol is one growing text, with an entry added for each logged
// statement. The last test works without the database and gives statement and error texts straight
// to log_statement_result.
class StatementExec : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The trigger refuses only gesperrt = 1, with an error code of its own. A test that needs
        // a successful update therefore writes 2.
        createDatabase("CREATE TABLE t_betrieb (id integer PRIMARY KEY, gesperrt integer);"
                       "CREATE TABLE t_note (txt varchar(50));"
                       "CREATE FUNCTION t_betrieb_check() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF NEW.gesperrt = 1 THEN RAISE EXCEPTION 'Betrieb gesperrt' USING ERRCODE = 'O2001'; END IF;"
                       " RETURN NEW; END $$;"
                       "CREATE TRIGGER t_betrieb_check BEFORE UPDATE ON t_betrieb FOR EACH ROW"
                       " EXECUTE FUNCTION t_betrieb_check();"
                       "CREATE PROCEDURE p_note(v varchar) LANGUAGE sql AS $$ INSERT INTO t_note VALUES (v) $$;");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The updates need this row: a trigger FOR EACH ROW does not fire when no row is hit, and
        // the refused update would then succeed.
        db->exec("TRUNCATE t_betrieb, t_note; INSERT INTO t_betrieb VALUES (1, 0);");
    }
};

TEST_F(StatementExec, DropOfAMissingTableCountsAsDone)
{
    EXPECT_TRUE(exec_sql(conn.get(), QStringLiteral("  drop table t_fehlt  ")));
    // The entry holds the statement without its outer blanks, then a semicolon, the result line
    // and an empty line.
    EXPECT_EQ(glo("GloError"), "drop table t_fehlt;\r\n-- OK\r\n\r\n");
    EXPECT_EQ(glo("GloReconcileTextLast"), "");
    EXPECT_EQ(glo("GloReconcileText"), "");
}

TEST_F(StatementExec, MissingTableOfAnotherStatementIsAnErrorWithItsOracleNumber)
{
    EXPECT_FALSE(exec_sql(conn.get(), QStringLiteral("delete from t_fehlt")));
    EXPECT_TRUE(glo("GloReconcileTextLast").startsWith("ORA-00942: table or view does not exist"))
        << glo("GloReconcileTextLast").toStdString();
    // Section 1 is the second line of the text. The equality also shows that GloReconcileTextLast
    // is a single line here.
    EXPECT_EQ(glo("GloReconcileText").section(QStringLiteral("\r\n"), 1, 1), glo("GloReconcileTextLast"));
    EXPECT_EQ(glo("GloError"), "delete from t_fehlt;\r\n-- Fehler: " + glo("GloReconcileTextLast") + "\r\n\r\n");
    EXPECT_EQ(glo("GloLastSql"), "delete from t_fehlt");
}

TEST_F(StatementExec, ApplicationErrorGoesToItsOwnParameterAndIsNotLogged)
{
    EXPECT_FALSE(exec_sql(conn.get(), QStringLiteral("update t_betrieb set gesperrt = 1 where id = 1")));
    // The text arrives with a leading blank and without an ORA number.
    EXPECT_EQ(glo("GloReconcileText_TAVEK"), " Betrieb gesperrt");
    EXPECT_EQ(glo("GloError"), "");
    EXPECT_EQ(glo("GloReconcileText"), "");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT gesperrt FROM t_betrieb")), "0");
}

TEST_F(StatementExec, BlankStatementRunsNothingAndLogsNothing)
{
    // Blank text counts as success, and GloLastSql stays empty too, so it is not even remembered
    // as the last statement.
    EXPECT_TRUE(exec_sql(conn.get(), QStringLiteral(" \r\n ")));
    EXPECT_TRUE(exec_script(conn.get(), QString()));
    EXPECT_EQ(glo("GloError"), "");
    EXPECT_EQ(glo("GloLastSql"), "");
}

TEST_F(StatementExec, SuccessfulStatementsAreProtocolledInTurn)
{
    EXPECT_TRUE(exec_sql(conn.get(), QStringLiteral("update t_betrieb set gesperrt = 2;\r\n")));
    // The word EXEC_PROC does not reach the protocol, but the blanks inside the brackets do.
    EXPECT_TRUE(exec_proc(conn.get(), QStringLiteral("EXEC_PROC p_note( 'eins' )")));
    EXPECT_TRUE(exec_proc(conn.get(), QStringLiteral("p_note('zwei')")));
    EXPECT_EQ(glo("GloError"),
        "update t_betrieb set gesperrt = 2;\r\n-- OK\r\n\r\n"
        "p_note( 'eins' );\r\n-- OK\r\n\r\n"
        "p_note('zwei');\r\n-- OK\r\n\r\n");
    // Committed first, so that db finds both rows whichever session it reads through.
    conn->commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(txt, ',' ORDER BY txt) FROM t_note")), "eins,zwei");
}

TEST_F(StatementExec, StoredProcedureReportsItsCallOnlyWhenConnected)
{
    // A start value that must vanish in both cases: the first call replaces it with the report,
    // the call without a connection empties the report.
    QString report = QStringLiteral("alt");
    exec_stored_proc(conn.get(), QStringLiteral("p_note"), QStringLiteral("drei"), report);
    EXPECT_EQ(report, "Stored Procedure: <p_note> <drei> erfolgreich ausgeführt");
    conn->Disconnect();
    exec_stored_proc(conn.get(), QStringLiteral("p_note"), QStringLiteral("vier"), report);
    EXPECT_EQ(report, "");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(txt, ',') FROM t_note")), "drei");
}

TEST_F(StatementExec, FailedScriptLeavesTheConnectionsAnswer)
{
    EXPECT_FALSE(exec_script(conn.get(), QStringLiteral("insert into t_note values ('a');\r\nselect * from t_fehlt;")));
    EXPECT_TRUE(glo("GloReconcileText").contains(QStringLiteral("ORA-00942"))) << glo("GloReconcileText").toStdString();
    // A failed script is logged with the whole GloReconcileText, a failed single statement only
    // with GloReconcileTextLast.
    EXPECT_TRUE(glo("GloError").endsWith("-- Fehler: " + glo("GloReconcileText") + "\r\n\r\n"));
}

TEST_F(StatementExec, CacheClearingRunsNoStatement)
{
    int cleared = 0;
    DataRequestHooks hooks;
    // The hook refers to a local counter, so the former hooks have to be back in place before the
    // test returns.
    hooks.clearCaches = [&cleared] { ++cleared; };
    const DataRequestHooks before = installDataRequestHooks(hooks);
    // The null connection shows that the word is recognised before any connection is needed.
    EXPECT_TRUE(exec_sql(nullptr, QStringLiteral(" glocachemanagerclearall ")));
    installDataRequestHooks(before);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(glo("GloError"), "glocachemanagerclearall;\r\n-- OK\r\n\r\n");
}

TEST(StatementProtocol, TrailingLineBreaksAndSemicolonsAreDroppedAndNoPasswordIsKept)
{
    ScopedHost host;
    struct Case {
        const char *statement;
        const char *error;
        const char *protocol;
    };
    // In the third case the line break in front stays, while the mixed tail of line breaks and
    // semicolon is cut and a single semicolon is added.
    const Case cases[] = {
        { "select 1 from dual;\r\n\r\n", "", "select 1 from dual;\r\n-- OK\r\n\r\n" },
        { "update t set a = 1;;\r\n", "kaputt", "update t set a = 1;\r\n-- Fehler: kaputt\r\n\r\n" },
        { "\r\nx\r\n;\r\n", "", "\r\nx;\r\n-- OK\r\n\r\n" },
        { "alter user tavek password 'Geheim123'", "", "alter user tavek password ***;\r\n-- OK\r\n\r\n" },
    };
    for (const Case &c : cases) {
        // Entries are appended, so without emptying the parameter each case would also see those
        // of the cases before it.
        host->setGloParam(QStringLiteral("GloError"), QString());
        EXPECT_EQ(log_statement_result(QString::fromLatin1(c.statement), QString::fromLatin1(c.error)), !*c.error);
        EXPECT_EQ(host->GloParam(QStringLiteral("GloError"), QString()), QString::fromLatin1(c.protocol));
    }
}

} // namespace
