// The SQL-error window of a failed commit, as a plug-in's batch run commits each notice: an attended run shows it,
// an unattended run (the service in batch mode) hands the error to the service, where no window waits for ever;
// the same for the plain text window.
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/TextDialogs.h"

#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class FailedCommit : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_parent (id integer PRIMARY KEY);"
                       "CREATE TABLE t_child (id integer PRIMARY KEY,"
                       "  parent_id integer REFERENCES t_parent DEFERRABLE INITIALLY DEFERRED);");
    }
    // A row whose missing parent only the commit finds, then the commit as a batch run sends it.
    int commitAnOrphan() const
    {
        EXPECT_EQ(exec_statements(conn.get(), QStringLiteral("insert into t_child values (1, 99)"), false, false, true,
                      true, false, false, true),
            0);
        return exec_statements(conn.get(), QStringLiteral("commit;"), false, false, true, true, false, false, true);
    }
};

TEST_F(FailedCommit, AnAttendedRunShowsTheWindow)
{
    EXPECT_EQ(commitAnOrphan(), 1);
    ASSERT_EQ(sqlErrors.size(), 1);
    EXPECT_TRUE(sqlErrors.at(0).caption.startsWith(QStringLiteral("SQL-Fehler: ")))
        << sqlErrors.at(0).caption.toStdString();
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(FailedCommit, AnUnattendedRunTellsTheServiceAndOpensNoWindow)
{
    io.BatchStart();
    EXPECT_EQ(commitAnOrphan(), 1);
    io.BatchEnd();
    EXPECT_TRUE(sqlErrors.isEmpty());
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("SQL-Fehler: "))) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(0).endsWith(QStringLiteral("\r\ncommit"))) << errors.at(0).toStdString();
}

// The plain text window of an unattended run (the missing-view hint of a failed statement) waits for nobody
// either: its text goes to the service as an information.
TEST_F(FailedCommit, AnUnattendedRunHandsThePlainTextToTheService)
{
    io.BatchStart();
    ShowMemoDialog(QStringLiteral("Hinweis"), QStringLiteral("select 1"), false, 0, 0);
    io.BatchEnd();
    EXPECT_TRUE(memos.isEmpty());
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Hinweis\r\nselect 1") });
    ShowMemoDialog(QStringLiteral("Hinweis"), QStringLiteral("select 1"), false, 0, 0);
    EXPECT_EQ(memos, QStringList { QStringLiteral("Hinweis|select 1") });
}

} // namespace
