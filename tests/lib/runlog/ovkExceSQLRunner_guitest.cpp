// The question after a failed statement of the runner, answered as a user would: go on, go on without further
// questions, or stop the run.
#include "lib/runlog/ovkExceSQLRunner.h"

#include "lib/data/GloParams.h"
#include "lib/dialogs/WinProgressManager.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// The runner blocks while its modal dialog is open. The timer goes on firing in the dialog's own
// event loop, so it can answer from within the very call that the test is waiting for.
class RunnerQuestion : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_run (id integer PRIMARY KEY, txt varchar(20));"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec("TRUNCATE t_run");
        // Every choice dialog that comes up takes the next answer.
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            // Null when no dialog is up or when it is of another kind; the next tick looks again.
            auto *dialog = qobject_cast<TfrmAbfrageDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The memo shows line breaks as "\n".
            questions << dialog->windowTitle() + u'|' + dialog->Memo1->toPlainText();
            // With no answers left it chooses to go on, so a question too many shows up in the
            // count instead of hanging the test.
            const int choice = answers.isEmpty() ? 1 : answers.takeFirst();
            // Answers count from 1 and the buttons from 0: 1 goes on, 2 goes on without questions,
            // 3 stops.
            dialog->aRdb.at(choice - 1)->setChecked(true);
            dialog->btnOk->click();
        });
        answerer.start(10);
    }
    void TearDown() override
    {
        // Stopped before the cleanup, so that no tick acts on the fixture while it is taken down.
        answerer.stop();
        // Runs with errors send no commit. Their open transaction would hold a lock on t_run, and
        // the next TRUNCATE through db would wait for it.
        conn->rollBack();
        RequestFixture::TearDown();
    }
    // Errors in the first, second and last of four statements; the third succeeds.
    int run()
    {
        return exec_statements(conn.get(),
            QStringLiteral("insert into t_fehlt values (1); insert into t_fehlt values (2);"
                           " insert into t_run values (3, 'c'); insert into t_fehlt values (4)"),
            true, false, true, false, true, false, true);
    }
    // The log is the witness here: the row itself is uncommitted after an error, so db could not
    // see it.
    bool thirdRan() const { return glo("GloError").contains("insert into t_run values (3, 'c');\r\n-- OK"); }

    QTimer answerer;
    QList<int> answers;
    QStringList questions;
};

TEST_F(RunnerQuestion, GoOnAsksAgainAtTheNextErrorButNotAfterTheLast)
{
    // Three errors but two answers: the fourth statement is the last, and behind it there is
    // nothing left to go on with.
    answers << 1 << 1;
    EXPECT_EQ(run(), 3);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(
        questions.at(0).startsWith("Abarbeitung von SQL-Anweisungen|Bei der Abarbeitung der SQL-Anweisung "
                                   "(1/4) trat ein Fehler auf:\ninsert into t_fehlt values (1);\n-- exec_sql: "))
        << questions.at(0).toStdString();
    EXPECT_TRUE(questions.at(0).contains("ORA-00942")) << questions.at(0).toStdString();
    EXPECT_TRUE(questions.at(1).contains("(2/4)")) << questions.at(1).toStdString();
    EXPECT_TRUE(thirdRan());
    // A commit was asked for in run(), yet the errors suppress it, and the message says so.
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList {
            "Bei der Abarbeitung der SQL-Anweisungen traten 3 Fehler auf.\r\n\r\nEs wurde kein COMMIT gesendet." });
}

TEST_F(RunnerQuestion, GoOnWithoutMessagesAsksNoMore)
{
    // The single answer holds for the rest of the run; the second and fourth statements still fail
    // and are counted.
    answers << 2;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(thirdRan());
}

TEST_F(RunnerQuestion, StopEndsTheRunAndSetsCancel)
{
    answers << 3;
    // Just the first error is counted, since the other three statements never run.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(thirdRan());
    EXPECT_TRUE(gloBool(QStringLiteral("GloCancel")));
}

TEST_F(RunnerQuestion, BlankStatementsCountSoAnErrorBeforeThemIsAsked)
{
    // The first text ends in a separator and so has three parts, the last one blank. The error in
    // part 2 is therefore not at the end and is asked about as (2/3). In the second text the blank
    // part stands in the middle and makes the position (1/3).
    const struct {
        const char *text;
        const char *position;
    } cases[] = { { "insert into t_run values (1, 'a'); insert into t_fehlt values (2);", "(2/3)" },
        { "insert into t_fehlt values (1);\r\n;\r\ninsert into t_run values (3, 'c')", "(1/3)" } };
    for (const auto &c : cases) {
        // The questions of the previous text would otherwise be counted again.
        questions.clear();
        EXPECT_EQ(
            exec_statements(conn.get(), QString::fromUtf8(c.text), true, false, true, false, false, false, true), 1);
        ASSERT_EQ(questions.size(), 1) << c.text;
        EXPECT_TRUE(questions.at(0).contains(QLatin1String(c.position))) << questions.at(0).toStdString();
    }
}

TEST_F(RunnerQuestion, ProgressWindowRunsEveryStatement)
{
    // The progress manager has to exist before a run with the progress flag set, and is freed
    // again before the checks.
    CreateProgressManager();
    EXPECT_EQ(exec_statements(conn.get(),
                  QStringLiteral("insert into t_run values (1, 'a'); insert into t_run values (2, 'b')"), false, true,
                  true, false, true, false, true),
        0);
    FreeProgressManager();
    // Seen through db, so both rows are there and committed.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_run")), "2");
    EXPECT_TRUE(questions.isEmpty());
}

} // namespace
