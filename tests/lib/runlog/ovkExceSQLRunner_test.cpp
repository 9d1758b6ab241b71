// The statement runner on the real cluster: how a text is split, what an error in the middle or at the end does,
// the commit at the end and what suppresses it, and the application errors of the database packages.
#include "lib/runlog/ovkExceSQLRunner.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvSqlText.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"

namespace {

// --- Splitting ----------------------------------------------------------------------------------------------------

struct SplitCase {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores only and
    // must not occur twice.
    const char *name;
    const char *text;
    QStringList statements;
    // What the split has to report through its second argument: false when the text was cut at
    // lines holding just a backslash.
    bool semicolon;
};

class RunnerSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(RunnerSplit, GivesTheStatementsTrimmed)
{
    const SplitCase &c = GetParam();
    // Starts out as the opposite of the expected value, so the check fails if the split leaves it
    // untouched.
    bool semicolon = !c.semicolon;
    EXPECT_EQ(splitRunnerStatements(QString::fromUtf8(c.text), &semicolon), c.statements);
    EXPECT_EQ(semicolon, c.semicolon);
}

// A semicolon and a backslash both separate, except inside quotes, round brackets, comments and
// dollar bodies. Blank parts stay in the list, so "a; b; c;" has four. A line holding just BEGIN
// changes the rule: semicolons then belong to the block, only the line with the backslash
// separates, and the flag is false. BEGIN with more text on its line does not count. A text of
// blanks gives one empty part, an empty text none.
const SplitCase splitCases[] = {
    { "semicolons", " a ; b;c ", { "a", "b", "c" }, true },
    { "blank_items_kept", "a;\r\n;\r\nb;\r\n", { "a", "", "b", "" }, true },
    { "final_separator_gives_a_blank_item", "a; b; c;", { "a", "b", "c", "" }, true },
    { "backslash_separates_too", "update a set x = 1 \\ update b set y = 2",
        { "update a set x = 1", "update b set y = 2" }, true },
    { "begin_line_makes_a_block", "BEGIN \r\n  x := 1; y := 2;\r\nend;\r\n\\\r\nselect 1 from dual;",
        { "BEGIN \r\n  x := 1; y := 2;\r\nend;", "select 1 from dual;" }, false },
    { "begin_inside_a_line_is_no_block", "begin x := 1; end; select 1", { "begin x := 1", "end", "select 1" }, true },
    { "dollar_body_kept_whole",
        "create function f() returns int language plpgsql as $$\nbegin\n  return 1;\nend $$;\nselect f()",
        { "create function f() returns int language plpgsql as $$\nbegin\n  return 1;\nend $$", "select f()" }, true },
    { "quotes_and_brackets", "select 'a;b\\c', \"x;y\" from t; insert into t values (f(1;2))",
        { "select 'a;b\\c', \"x;y\" from t", "insert into t values (f(1;2))" }, true },
    { "comments_hide_separators", "select 1 -- x;y\nfrom t /* ; */; select 2",
        { "select 1 -- x;y\nfrom t /* ; */", "select 2" }, true },
    { "blank", "  \r\n ", { "" }, true },
    { "empty", "", {}, true },
};

INSTANTIATE_TEST_SUITE_P(
    Texts, RunnerSplit, ::testing::ValuesIn(splitCases), [](const auto &info) { return std::string(info.param.name); });

// The word is matched in any case, and a blank, a tab or the end of the text must follow it. So
// exec_procnote and exec_proc_log are ordinary statements, as is a select that merely mentions the
// word.
TEST(RunnerProcCall, ExecProcMustBeTheWholeFirstWord)
{
    const struct {
        const char *statement;
        bool call;
    } cases[] = { { "exec_proc p_note('x')", true }, { "EXEC_PROC p_note", true }, { "exec_proc", true },
        { "exec_proc\tp_note('x')", true }, { "exec_procnote('x')", false }, { "exec_proc_log('x')", false },
        { "select exec_proc from t", false } };
    for (const auto &c : cases)
        EXPECT_EQ(isRunnerProcCall(QString::fromUtf8(c.statement)), c.call) << c.statement;
}

// --- Runs on the database -----------------------------------------------------------------------------------------

class Runner : public RequestFixture {
protected:
    // The trigger gives the tests an application error on demand: setting gesperrt to 1 raises its
    // message under the code O2001. The procedure p_run leaves row 99 as its trace.
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_run (id integer PRIMARY KEY, txt varchar(20));"
                       "CREATE TABLE t_betrieb (id integer PRIMARY KEY, gesperrt integer);"
                       "CREATE FUNCTION t_betrieb_check() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF NEW.gesperrt = 1 THEN RAISE EXCEPTION 'Betrieb gesperrt' USING ERRCODE = 'O2001'; END IF;"
                       " RETURN NEW; END $$;"
                       "CREATE TRIGGER t_betrieb_check BEFORE UPDATE ON t_betrieb FOR EACH ROW"
                       " EXECUTE FUNCTION t_betrieb_check();"
                       "CREATE PROCEDURE p_run(v varchar) LANGUAGE sql AS $$ INSERT INTO t_run VALUES (99, v) $$;");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The one row with id 1 is needed because the trigger fires per updated row; without it
        // the update would succeed.
        db->exec("TRUNCATE t_run, t_betrieb; INSERT INTO t_betrieb VALUES (1, 0);");
    }
    // Silent: no question, no progress, no correction dialog, comments removed.
    int run(const QString &Text, bool Abfrage = false, bool DoCommit = true, bool ShowReconcile = false,
        bool DeleteComments = true)
    {
        return exec_statements(conn.get(), Text, Abfrage, false, true, ShowReconcile, DoCommit, false, DeleteComments);
    }
    // Rows of t_run that another session sees: only committed ones.
    QString committed() const
    {
        // No rows give an empty string instead of NULL; rows 1, 2 and 99 give "1,2,99".
        return db->scalar(QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM t_run"));
    }
    // Counts the commits that the runner adds itself, which it logs in small letters. The search
    // minds the case, so a COMMIT written in capitals in the script is not included.
    int commitsSent() const { return int(glo("GloError").count(QStringLiteral("commit;\r\n-- OK"))); }
};

TEST_F(Runner, AllStatementsRunAndTheRunIsCommitted)
{
    // Both separators and a comment in one text: three statements remain, the last a procedure
    // call that writes row 99.
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (1, 'a');\r\n-- Kommentar\r\n"
                                 "insert into t_run values (2, 'b') \\ exec_proc p_run('c')"),
                  true),
        0);
    EXPECT_EQ(committed(), "1,2,99");
    EXPECT_EQ(commitsSent(), 1);
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { "Die SQL-Anweisungen wurden erfolgreich abgearbeitet." });
    EXPECT_EQ(glo("GloReconcileCode"), "0");
}

TEST_F(Runner, ErrorInTheMiddleCountsRunsOnAndSendsNoCommit)
{
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (1, 'a'); insert into t_fehlt values (1);"
                                 "insert into t_run values (2, 'b')")),
        1);
    // Row 1 and row 2 were inserted but stay in the open transaction, so the other session sees
    // none.
    EXPECT_EQ(committed(), "");
    EXPECT_EQ(commitsSent(), 0);
    // PostgreSQL refuses further statements in a transaction after an error, so this OK shows that
    // the runner keeps a failed statement from spoiling those behind it.
    EXPECT_TRUE(glo("GloError").contains("insert into t_run values (2, 'b');\r\n-- OK"))
        << glo("GloError").toStdString();
    // Holds the number of errors of the run, here 1.
    EXPECT_EQ(glo("GloReconcileCode"), "1");
    // With Abfrage false the run reports nothing on the screen, neither a question nor the closing
    // message.
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());
}

TEST_F(Runner, ErrorInTheLastStatementAsksNoQuestionAndReportsTheMissingCommit)
{
    // A question here would open a dialog, which this program cannot show.
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (1, 'a'); insert into t_fehlt values (1)"), true), 1);
    // The message has a singular form for one error; the run with windows checks the plural.
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList {
            "Bei der Abarbeitung der SQL-Anweisungen trat 1 Fehler auf.\r\n\r\nEs wurde kein COMMIT gesendet." });
}

TEST_F(Runner, TwoErrorsAreCountedInTheReport)
{
    EXPECT_EQ(run(QStringLiteral("insert into t_fehlt values (1); insert into t_fehlt values (2)"), false, false), 2);
    EXPECT_EQ(glo("GloReconcileCode"), "2");
}

TEST_F(Runner, CommitAsTheLastStatementOrNoCommitMarkerSuppressTheFinalCommit)
{
    // The script's own COMMIT is recognised in capitals and with a blank behind it. It makes row 1
    // permanent, and the runner adds no second one.
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (1, 'a'); COMMIT ")), 0);
    EXPECT_EQ(committed(), "1");
    EXPECT_EQ(commitsSent(), 0);
    EXPECT_EQ(glo("GloError").count(QStringLiteral("COMMIT;")), 1);

    // The marker stands in the second of three statements and still holds for the whole run.
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (2, 'b'); insert into t_run values (3, 'c') ::NO_COMMIT::;"
                                 "insert into t_run values (4, 'd')")),
        0);
    EXPECT_EQ(commitsSent(), 0);
    // Rows 2 to 4 wait in the open transaction; row 1 is from the run before.
    EXPECT_EQ(committed(), "1");
    // The marker is cut out before the statement is run and logged.
    EXPECT_TRUE(glo("GloError").contains("insert into t_run values (3, 'c');\r\n-- OK"))
        << glo("GloError").toStdString();
    // Drops rows 2 to 4 and frees the lock on t_run, for which the TRUNCATE of the next test would
    // wait.
    conn->rollBack();
}

// Scripts come with the line ends of the system that wrote them; with comments kept the split sees them as written.
TEST_F(Runner, BlockWithBeginLineRunsAsOneStatementWhateverEndsItsLines)
{
    // The line with just begin makes a block of everything up to the line with the backslash,
    // declare included. With n = 1 the block writes rows 1 and 2, and the statement behind it row
    // 3.
    const QStringList lines { QStringLiteral("declare"), QStringLiteral("  n integer := 1;"), QStringLiteral("begin"),
        QStringLiteral("  insert into t_run values (n, 'a');"),
        QStringLiteral("  insert into t_run values (n + 1, 'b');"), QStringLiteral("end;"), QStringLiteral("\\"),
        QStringLiteral("insert into t_run values (3, 'c')") };
    const struct {
        const char *name;
        const char *lineEnd;
    } cases[] = { { "LF", "\n" }, { "CR LF", "\r\n" }, { "CR", "\r" } };
    for (const auto &c : cases) {
        for (const bool deleteComments : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (deleteComments ? ", comments removed" : ", comments kept"));
            // All six combinations insert the same ids, so without this the second would fail on
            // the primary key.
            db->exec("TRUNCATE t_run");
            EXPECT_EQ(run(lines.join(QLatin1String(c.lineEnd)), false, true, false, deleteComments), 0);
            EXPECT_EQ(committed(), "1,2,3");
        }
    }
}

TEST_F(Runner, ApplicationErrorStopsTheRunAndIsNoSuccess)
{
    // The locked row raises the application error in the middle of the run. Unlike an ordinary
    // error it asks no question: its message is shown and the run ends, so row 2 is never tried.
    EXPECT_EQ(run(QStringLiteral("insert into t_run values (1, 'a'); update t_betrieb set gesperrt = 1 where id = 1;"
                                 "insert into t_run values (2, 'b')"),
                  true),
        1);
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { " Betrieb gesperrt" });
    EXPECT_FALSE(glo("GloError").contains("values (2, 'b')")) << glo("GloError").toStdString();
    // Row 1 was inserted before the error but not committed.
    EXPECT_EQ(committed(), "");
    conn->rollBack();
}

TEST_F(Runner, ApplicationErrorOfAnEarlierRunIsNotReportedAgain)
{
    // The run below holds nothing but a comment, so no statement can overwrite this text; it
    // disappears only if the run clears it at its start.
    setGlo("GloReconcileText_TAVEK", QStringLiteral("alter Fehler"));
    EXPECT_EQ(run(QStringLiteral("-- nur ein Kommentar"), true), 0);
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { "Die SQL-Anweisungen wurden erfolgreich abgearbeitet." });
    EXPECT_EQ(glo("GloReconcileText_TAVEK"), "");
}

TEST_F(Runner, SelectIsOpenedAndLoggedWithoutAStaleError)
{
    // A leftover text must not make the successful select look failed in the log.
    setGlo("GloReconcileText", QStringLiteral("alter Fehler"));
    EXPECT_EQ(run(QStringLiteral("select id from t_betrieb")), 0);
    // Compared by its beginning, since the log entry of the final commit follows.
    EXPECT_TRUE(glo("GloError").startsWith("select id from t_betrieb;\r\n-- OK\r\n\r\n"))
        << glo("GloError").toStdString();
}

TEST_F(Runner, FailedSelectIsCountedWithItsError)
{
    EXPECT_EQ(run(QStringLiteral("select id from t_fehlt"), false, false), 1);
    // The beginning is enough, as the error text behind it comes from the database.
    EXPECT_TRUE(glo("GloError").startsWith("select id from t_fehlt;\r\n-- Fehler: ")) << glo("GloError").toStdString();
}

TEST_F(Runner, CorrectedStatementCountsAsDone)
{
    // Stands in for what a user would enter in the correction dialog, which the last argument of
    // the call below switches on.
    corrections << QStringLiteral("insert into t_run values (5, 'e')");
    // The corrected statement takes the place of the failed one, so the count is 0 and the final
    // commit goes out, as row 5 below shows.
    EXPECT_EQ(run(QStringLiteral("insert into t_fehlt values (5, 'e')"), false, true, true), 0);
    ASSERT_EQ(sqlErrors.size(), 1);
    EXPECT_TRUE(sqlErrors.at(0).caption.startsWith("SQL-Fehler: ORA-00942")) << sqlErrors.at(0).caption.toStdString();
    EXPECT_EQ(sqlErrors.at(0).text, "insert into t_fehlt values (5, 'e')");
    EXPECT_EQ(committed(), "5");
}

TEST_F(Runner, BatchModeLogsTheErrorAndGoesOn)
{
    // Overrides the question and the correction dialog, both asked for below. The error is logged
    // but not counted, so the result is 0 and the commit is sent.
    setGlo("GloExecBatch", QStringLiteral("1"));
    EXPECT_EQ(
        run(QStringLiteral("insert into t_fehlt values (1); insert into t_run values (1, 'a')"), true, true, true), 0);
    EXPECT_TRUE(sqlErrors.isEmpty());
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());
    EXPECT_EQ(committed(), "1");
}

// A program without widgets (this test's QCoreApplication) cannot build the choice dialog after a failed
// statement: the user-interaction service answers, Yes going on, No going on without questions, Cancel stopping.
TEST_F(Runner, WithoutWindowsTheServiceAnswersTheQuestionAfterAnError)
{
    // Yes asks again at the second error and stays silent at the last, which makes two questions.
    // No and Cancel end the asking after the first; Cancel also leaves the third statement out.
    const struct {
        qint32 answer;
        qsizetype questions;
        bool thirdRan;
    } cases[] = { { ovkIO_AnswerOkYes, 2, true }, { ovkIO_AnswerNo, 1, true }, { ovkIO_AnswerCancel, 1, false } };
    for (const auto &c : cases) {
        // Drops the questions of the previous case, which would falsify the count and the look at
        // the first one.
        io.clear();
        // A stop sets this, and it would still be set in a case that goes on.
        setGlo("GloCancel", QString());
        for (qsizetype i = 0; i < c.questions; ++i)
            io.answer(c.answer);
        // Errors in the first, second and last of four statements; the third succeeds.
        exec_statements(conn.get(),
            QStringLiteral("insert into t_fehlt values (1); insert into t_fehlt values (2);"
                           " insert into t_run values (3, 'c'); insert into t_fehlt values (4)"),
            true, false, true, false, false, false, true);
        // Each case may insert row 3, so a row left in the transaction would give the next one a
        // duplicate key. The outcome is therefore read from the log.
        conn->rollBack();
        ASSERT_EQ(io.questions().size(), c.questions) << c.answer;
        const QString question = io.questions().at(0).text;
        EXPECT_TRUE(question.startsWith("Bei der Abarbeitung der SQL-Anweisung (1/4) trat ein Fehler auf:"))
            << question.toStdString();
        EXPECT_TRUE(question.contains("\r\n\r\nJa: Die Abarbeitung der Anweisungen wird fortgesetzt. Beim "
                                      "nächsten Fehler wird wieder eine Meldung angezeigt.\r\nNein: "))
            << question.toStdString();
        EXPECT_EQ(glo("GloError").contains("insert into t_run values (3, 'c');\r\n-- OK"), c.thirdRan) << c.answer;
        EXPECT_EQ(gloBool(QStringLiteral("GloCancel")), !c.thirdRan) << c.answer;
    }
}

// A long script goes to the server many statements at a time: each is still logged in order with its own result,
// the question comes at the failing statement, and after a stop nothing of the statements behind it is left.
TEST_F(Runner, LongScriptLogsEachStatementInOrderAndLeavesNothingAfterAStop)
{
    QStringList statements;
    // Index i holds the insert of id i + 1, so the positions named in the questions are one above
    // the indexes used below.
    for (int id = 1; id <= 300; ++id)
        statements << QStringLiteral("insert into t_run values (%1, 'x')").arg(id);
    // Id 1 is already there, so statement 100 breaks the primary key.
    statements[99] = QStringLiteral("insert into t_run values (1, 'dup')");
    // A select and an update in between the inserts, so that the kinds of statement change in the
    // middle of the script.
    statements[149] = QStringLiteral("select count(*) from t_run");
    statements[150] = QStringLiteral("update t_run set txt = 'u' where id <= 3");
    statements[199] = QStringLiteral("insert into t_fehlt values (1)");
    // Go on after statement 100, stop after statement 200.
    io.answer(ovkIO_AnswerOkYes);
    io.answer(ovkIO_AnswerCancel);
    EXPECT_EQ(exec_statements(
                  conn.get(), statements.join(QStringLiteral(";\r\n")), true, false, true, false, true, false, true),
        2);
    ASSERT_EQ(io.questions().size(), 2);
    EXPECT_TRUE(io.questions().at(0).text.startsWith("Bei der Abarbeitung der SQL-Anweisung (100/300)"));
    EXPECT_TRUE(io.questions().at(1).text.startsWith("Bei der Abarbeitung der SQL-Anweisung (200/300)"));
    const QStringList logged = glo("GloError").split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    // Entries end with an empty line. There are 200, up to the failing statement: nothing of the
    // 100 behind it, and no final commit.
    ASSERT_EQ(logged.size(), 200);
    for (int i = 0; i < logged.size(); ++i) {
        const QString result = i == 99 ? QStringLiteral("-- Fehler: ORA-00001")
            : i == 199                 ? QStringLiteral("-- Fehler: ORA-00942")
                                       : QStringLiteral("-- OK");
        EXPECT_TRUE(logged.at(i).startsWith(statements.at(i) + QStringLiteral(";\r\n") + result))
            << logged.at(i).toStdString();
    }
    // The run sent no commit because of its errors; the test commits so that db can count what
    // remains in the transaction.
    conn->commit();
    // Of the first 200 statements the 100th and 200th fail and the 150th and 151st insert nothing,
    // which leaves 196 rows. The highest id is 199, and the update reached ids 1 to 3.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) || ' ' || max(id) || ' ' || count(*) FILTER (WHERE txt = 'u')"
                                        " FROM t_run")),
        "196 199 3");
}

// With comments removed, each statement is run and logged as stripping the text twice gives it: also where the first
// pass joins a comment mark anew or turns a quoted line break into a real one.
TEST_F(Runner, StatementsAreLoggedAsTheStrippedText)
{
    const QString texts[] = {
        QStringLiteral("insert into t_run values (1, 'a') -- Kommentar"),
        QStringLiteral("insert into t_run values (2, 'a'#$D#$A'b')"),
        QStringLiteral("insert into t_run values (3-/* weg */-1, 'c')"),
        QStringLiteral("insert into t_run values (4, $$d$$)"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QString expected = text;
        SQLStripCommentsEx(expected, true, false, false);
        // The second pass is deliberate: one pass alone would give another text for the third
        // statement.
        SQLStripCommentsEx(expected, true, false, false);
        // The result is not checked, because the third text has to fail; the others are committed
        // run by run.
        run(text);
        // Ends before the result, so that it fits both an OK and an error.
        EXPECT_TRUE(glo("GloError").startsWith(expected.trimmed() + QStringLiteral(";\r\n-- ")))
            << glo("GloError").toStdString();
    }
    EXPECT_EQ(committed(), "1,2,4") << "the third lost its value to the joined comment mark";
}

// The debug monitor shows the statements of a run as every log does: without their passwords.
TEST_F(Runner, TheDebugMonitorShowsTheStatementsWithoutPasswords)
{
    // Set up before the run, since it can collect just what is written while it exists.
    DebugLogCapture monitor;
    // Whether the role exists does not matter: the test looks at the text shown and not at the
    // result.
    run(QStringLiteral("insert into t_run values (1, 'a');\r\nalter role tavek_niemand password 'Tiger42'"));
    const QString shown = monitor.lines().join(u'\n');
    // Checked together with the absence of the password, because a monitor that showed nothing at
    // all would pass the second check.
    EXPECT_TRUE(shown.contains(QStringLiteral("alter role tavek_niemand password ***"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Tiger42"))) << shown.toStdString();
}

} // namespace
