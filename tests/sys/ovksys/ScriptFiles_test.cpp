// Script files of the update run: the cutting rules as a table, and whole-file, cutting and TQL runs on the real
// cluster.
#include "sys/ovksys/ScriptFiles.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/win/winAnsi.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

namespace {

// Compares the whole list, so the number of statements and the exact line ends count as well as
// the text.
TEST(CutScriptStatements, LinesEndStatementsByTheRules)
{
    struct Case {
        const char *what;
        const char *text;
        bool go;
        QStringList statements;
    };
    // Lines come back with \r\n whatever ended them in the input, and blanks behind a semicolon
    // are gone. The last entry is the rest behind the last statement end, empty when the text
    // stops there. So "select 2;" gives two entries, the statement and "", while "select 1 from
    // dual" gives one. Slash and go lines end a statement without becoming part of it, whereas the
    // PLSQL marker lines stay in the text.
    const Case cases[] = {
        { "one line without semicolon is the rest", "select 1 from dual", false, { "select 1 from dual\r\n" } },
        { "a slash after a semicolon gives an empty statement", "insert into t values (1);  \n/", false,
            { "insert into t values (1);\r\n", "", "" } },
        { "begin and end keep the semicolons inside", "begin\n  x := 1;\nend\n/\nselect 2;", false,
            { "begin\r\n  x := 1;\r\nend\r\n", "select 2;\r\n", "" } },
        { "END; does not end the block, the slash does", "begin\n  x := 1;\nEND;\nselect 2;\n/", false,
            { "begin\r\n  x := 1;\r\nEND;\r\nselect 2;\r\n", "" } },
        { "markers in lines", "-- BEGIN_PLSQL\nx;\n-- END_PLSQL\ny;", false,
            { "-- BEGIN_PLSQL\r\nx;\r\n-- END_PLSQL\r\ny;\r\n", "" } },
        { "go lines on SQL Server", "select 1\nGO\nselect 2\ngo", true, { "select 1\r\n", "select 2\r\n", "" } },
        { "go is a plain line elsewhere", "select 1\ngo", false, { "select 1\r\ngo\r\n" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(cutScriptStatements(QString::fromLatin1(c.text), c.go), c.statements) << c.what;
}

// The table is created once for the suite and emptied before each test, together with vis_d91,
// where the tests look up the log entries. The primary key is what lets a script fail on purpose:
// it only has to insert a number twice.
class ScriptFilesTest : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_script (n integer PRIMARY KEY);"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral("TRUNCATE t_script; TRUNCATE vis_d91"));
    }
    QString script(const char *name, const QString &text)
    {
        // The name is kept as given, since its extension can decide how the file is read, as the
        // TQL test shows.
        const QString file = dir.filePath(QString::fromLatin1(name));
        writeFile(file, ansiFromString(text));
        return file;
    }
    QString rows() const
    {
        // string_agg over an empty table gives NULL, which scalar returns as a null string; a test
        // for no rows therefore compares with QString().
        return db->scalar(QStringLiteral("SELECT string_agg(CAST(n AS text), ',' ORDER BY n) FROM t_script"));
    }
};

const QString twoInserts = QStringLiteral("insert into t_script values (1);\r\ninsert into t_script values (2);\r\n");

TEST_F(ScriptFilesTest, AWholeFileGoesToTheStatementRunner)
{
    // The fourth argument chooses between the whole file (true) and cutting it into statements
    // (false); the last one turns the log entry on.
    EXPECT_TRUE(ExecScriptFile(conn.get(), script("a.sql", twoInserts), false, true, false));
    EXPECT_EQ(rows(), QStringLiteral("1,2"));
}

TEST_F(ScriptFilesTest, CuttingModeRunsEveryStatementAlsoAfterAFailure)
{
    // The second insert repeats key 1 and fails. The third still runs, although it has no
    // semicolon, because the rest of the text counts as a statement; hence the rows 1 and 3 with a
    // result of false.
    const QString text = QStringLiteral("insert into t_script values (1);\r\ninsert into t_script values (1);\r\n"
                                        "insert into t_script values (3)");
    EXPECT_FALSE(ExecScriptFile(conn.get(), script("b.sql", text), false, false, false));
    EXPECT_EQ(rows(), QStringLiteral("1,3"));
}

// The commit at the end, which a deferred constraint makes the server refuse, fails the file as a failing statement
// does: false, with the hourglass off again and the failure in the run log.
TEST_F(ScriptFilesTest, CuttingModeFailsWhenTheServerRefusesTheCommit)
{
    // The foreign key is checked only at the commit, so inserting 5 without a parent row succeeds
    // as a statement.
    db->exec(QStringLiteral("DROP TABLE IF EXISTS t_kind; DROP TABLE IF EXISTS t_eltern;"
                            "CREATE TABLE t_eltern (id integer PRIMARY KEY);"
                            "CREATE TABLE t_kind (e integer REFERENCES t_eltern DEFERRABLE INITIALLY DEFERRED)"));
    const QString text = QStringLiteral("insert into t_script values (1);\r\ninsert into t_kind values (5);\r\n");
    // Starts as true so that a call that throws cannot pass the check for false below.
    bool ok = true;
    EXPECT_NO_THROW(ok = ExecScriptFile(conn.get(), script("waise.sql", text), false, false, true));
    EXPECT_FALSE(ok);
    EXPECT_EQ(ScreenCursor(), crDefault);
    // The valid row 1 is gone too, as the refused commit takes back the whole transaction.
    EXPECT_EQ(rows(), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT code FROM vis_d91 WHERE code LIKE 'EXEC_SCRIPT%'")),
        QStringLiteral("EXEC_SCRIPT_ERR"));
    db->exec(QStringLiteral("DROP TABLE t_kind; DROP TABLE t_eltern"));
}

TEST_F(ScriptFilesTest, ATqlFileRunsLikeItsPlainScript)
{
    // The script is stored encoded and has to be decoded before it is cut. The upper-case
    // extension must be recognised as well.
    EXPECT_TRUE(ExecScriptFile(conn.get(), script("c.TQL", UUEncodeStr(twoInserts, false)), false, false, false));
    EXPECT_EQ(rows(), QStringLiteral("1,2"));
}

TEST_F(ScriptFilesTest, AMissingOrEmptyFileRunsNothing)
{
    // A missing file counts as success, just like an empty one.
    EXPECT_TRUE(ExecScriptFile(conn.get(), dir.filePath(QStringLiteral("fehlt.sql")), false, true, false));
    EXPECT_TRUE(ExecScriptFile(conn.get(), script("leer.sql", QString()), false, true, false));
}

TEST_F(ScriptFilesTest, WithLogTheOutcomeIsOneEntry)
{
    EXPECT_TRUE(ExecScriptFile(conn.get(), script("d.sql", twoInserts), false, false, true));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT code || ' ' || mlevel FROM vis_d91 WHERE code LIKE 'EXEC_SCRIPT%'")),
        QStringLiteral("EXEC_SCRIPT_OK 1"));
    // The same script again: keys 1 and 2 are there from the first run, so both inserts fail, and
    // still the file gets a single error entry.
    EXPECT_FALSE(ExecScriptFile(conn.get(), script("e.sql", twoInserts), false, false, true));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'EXEC_SCRIPT_ERR' AND mlevel = 4")),
        QStringLiteral("1"));
}

} // namespace
