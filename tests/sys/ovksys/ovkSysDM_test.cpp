// The update run on the real cluster: version checks, sections in order, the catalogue version, the schema
// right, one run at a time and a run whose session is terminated in the middle of a script.
#include "sys/ovksys/ovkSysDM.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "platform/win/winAnsi.h"
#include "sys/ovksys/UpdateGuards.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestZip.h"

#include <QFile>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <thread>

namespace {

// Runs small update files through `TdmovkSys::ExecScript` on a real database and compares the
// returned code with what is left in `t_upd`, `vis_s00` and the log. The fixture puts the tables
// and script files back to a known start, `ini()` and `file()` write the input, and `rows()` and
// `s00()` read the effects over `db`, a different connection from the one the run uses. Tests with
// a case table call `SetUp` and `TearDown` themselves for each case and finish with one more
// `SetUp`, because the framework's own `TearDown` still follows. A run expected to fail needs its
// answer queued in the IO service before it starts.
TEST(VersionsMatch, ComparesWholeOrLeadingCharacters)
{
    struct Case {
        const char *a;
        const char *b;
        int n;
        bool match;
    };
    // The number is how many leading characters count; 0 or less compares the whole text. With 6
    // both sides are cut to "2.5.14" and match, with 8 the last characters 1 and 7 take part and
    // they do not.
    const Case cases[] = {
        { "2.5.14.1", "2.5.14.7", 6, true },
        { "2.5.14.1", "2.5.14.7", 0, false },
        { "2.5.14.1", "2.5.14.7", 8, false },
        { "2.5", "2.5", 0, true },
        { "2.5", "2.6", -1, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionsMatch(QString::fromLatin1(c.a), QString::fromLatin1(c.b), c.n), c.match)
            << c.a << " " << c.b << " " << c.n;
}

class ovkSysDMTest : public RequestFixture {
protected:
    // The table is created once for the suite and only emptied between tests.
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_upd (n integer);"); }
    void SetUp() override
    {
        sys.reset(); // it uses the connection that the fixture's set-up replaces
        RequestFixture::SetUp();
        // Exactly one row in `vis_s00` is the normal state: version 1, state 09, catalogue version
        // "alt". Most expectations below are counted from it. Emptying `vis_d91` lets a test count
        // log entries from zero.
        db->exec(QStringLiteral("TRUNCATE vis_s00; TRUNCATE t_upd; TRUNCATE vis_d91;"
                                "INSERT INTO vis_s00 (db_version, gkz2, kat_version) VALUES ('1', '09', 'alt')"));
        file("ok1.sql", "insert into t_upd values (1);\r\n");
        file("ok2.sql", "insert into t_upd values (2);\r\n");
        file("ok3.sql", "insert into t_upd values (3);\r\n");
        // The table named here does not exist, so the server refuses the statement.
        file("bad.sql", "insert into t_upd_fehlt values (9);\r\n");
        // Raises the version from 1 to 2, which is what a structure update with DB_Version=2 must
        // have reached when SCRIPT ends.
        file("to2.sql", "update vis_s00 set db_version = '2';\r\n");
        sys = std::make_unique<TdmovkSys>(conn.get());
        // The log goes to the test's own folder, where the tests later read update.log.
        sys->OpenProtokoll(dir.path());
    }
    void TearDown() override
    {
        // Goes before the fixture's part because it works on the connection that the fixture owns.
        sys.reset();
        RequestFixture::TearDown();
    }
    // The text ends at its first NUL, so a script that contains one has to be written with
    // `writeFile` directly.
    void file(const char *name, const char *text) const
    {
        writeFile(dir.filePath(QString::fromLatin1(name)), ansiFromString(QString::fromLatin1(text)));
    }
    // update.ini with the given lines after an [App] section of App.
    QString ini(const char *App, const char *sections) const
    {
        const QString name = dir.filePath(QStringLiteral("update.ini"));
        writeFile(name,
            ansiFromString(QStringLiteral("[App]\r\n") + QString::fromLatin1(App) + QStringLiteral("\r\n")
                + QString::fromLatin1(sections)));
        return name;
    }
    // The values come sorted by number, not in the order of insertion. An empty table gives a null
    // string, since `string_agg` over no rows is NULL; hence the `isNull()` checks.
    static QString rows()
    {
        return db->scalar(QStringLiteral("SELECT string_agg(CAST(n AS text), ',' ORDER BY n) FROM t_upd"));
    }
    static QString s00(const char *column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM vis_s00").arg(QString::fromLatin1(column)));
    }

    std::unique_ptr<TdmovkSys> sys;
};

TEST_F(ovkSysDMTest, TheVersionChecksEndTheRunWithTheirCodes)
{
    struct Case {
        const char *what;
        // An empty text leaves the row that `SetUp` wrote.
        const char *s00Rows; // statements run before
        const char *app;
        const char *sections;
        bool allowed;
        int code;
        // nullptr demands an empty `t_upd`: the run ended before any script left a row.
        const char *rowsAfter;
    };
    const Case cases[] = {
        { "current structure runs COMMON and the state", "", "DB_Version=1",
            "[COMMON]\r\na=S;ok1.sql\r\n[09]\r\na=S;ok2.sql\r\n", false, 0, "1,2" },
        { "no S00 row", "DELETE FROM vis_s00", "DB_Version=1", "[COMMON]\r\na=S;ok1.sql\r\n", false, 120, nullptr },
        { "two S00 rows", "INSERT INTO vis_s00 (db_version, gkz2) VALUES ('1', '09')", "DB_Version=1", "", false, 121,
            nullptr },
        { "blank target", "", "DB_Version=", "", false, 122, nullptr },
        { "blank from", "", "DB_Version=2", "", true, 123, nullptr },
        { "blank current", "UPDATE vis_s00 SET db_version = NULL", "DB_Version=2\r\nDB_UpdateVersion=1", "", true, 124,
            nullptr },
        { "current is not from", "", "DB_Version=3\r\nDB_UpdateVersion=2", "", true, 125, nullptr },
        { "structure update not allowed", "", "DB_Version=2\r\nDB_UpdateVersion=1", "[SCRIPT]\r\na=S;to2.sql\r\n",
            false, 126, nullptr },
        { "structure update leaves the version", "", "DB_Version=2\r\nDB_UpdateVersion=1",
            "[SCRIPT]\r\na=S;ok1.sql\r\n[COMMON]\r\na=S;ok2.sql\r\n", true, 127, "1" },
        { "structure update reaches the target", "", "DB_Version=2\r\nDB_UpdateVersion=1",
            "[SCRIPT]\r\na=S;to2.sql\r\n[COMMON]\r\na=S;ok2.sql\r\n", true, 0, "2" },
        { "leading characters match", "UPDATE vis_s00 SET db_version = '2.5.14.1'",
            "DB_Version=2.5.14.7\r\nCheck_Version_Length=6", "[COMMON]\r\na=S;ok3.sql\r\n", false, 0, "3" },
    };
    for (const Case &c : cases) {
        // The framework has already set up once; doing it again gives every case a fresh row,
        // empty tables and a new `TdmovkSys`.
        SetUp();
        if (*c.s00Rows)
            db->exec(QString::fromLatin1(c.s00Rows));
        sys->bStructUpdateAllowed = c.allowed;
        sys->bConnParamsOk = true;
        if (c.code)
            io.answer(ovkIO_AnswerNo); // keep no copy of the log file
        EXPECT_EQ(sys->ExecScript(ini(c.app, c.sections)), c.code) << c.what;
        if (c.rowsAfter)
            EXPECT_EQ(rows(), QString::fromLatin1(c.rowsAfter)) << c.what;
        else
            EXPECT_TRUE(rows().isNull()) << c.what;
        TearDown();
    }
    // Leaves a complete fixture for the `TearDown` that the framework calls after the test.
    SetUp();
}

// The answer shares its number range with the error codes: 0 and 1 are no and yes, while a file
// that does not exist gives 131. A caller must not take every value other than 0 for a yes.
TEST_F(ovkSysDMTest, StructUpdateRequiredAnswersOneWhenVersionsDiffer)
{
    EXPECT_EQ(sys->StructUpdateRequired(ini("DB_Version=2", "")), 1);
    EXPECT_EQ(sys->StructUpdateRequired(ini("DB_Version=1", "")), 0);
    EXPECT_EQ(sys->StructUpdateRequired(dir.filePath(QStringLiteral("fehlt.ini"))), 131);
}

TEST_F(ovkSysDMTest, ARunTakesTheSessionNumberOfItsConnectionAndTheLogFolderIsTheProtocolPath)
{
    EXPECT_EQ(glo("GloProtPath"), dir.path());
    const QString name = ini("DB_Version=1", "");
    // Cleared first, so that a number found afterwards can only come from the run.
    setGlo("GloSSID", QString());
    EXPECT_EQ(sys->ExecScript(name), 0);
    const QString first = glo("GloSSID");
    EXPECT_GT(first.toLongLong(), 0);
    EXPECT_EQ(sys->ExecScript(name), 0);
    EXPECT_EQ(glo("GloSSID"), first);

    // A second connection is a session of its own on the server. The first one stays open
    // meanwhile, so the two numbers must differ, whereas the repeated run above had to keep its
    // number.
    TovkODACConnection other;
    QTemporaryDir otherDir;
    logOnTo(other, db->conninfo(), user, otherDir.path());
    TdmovkSys otherSys(&other);
    otherSys.OpenProtokoll(QString());
    EXPECT_EQ(otherSys.ExecScript(name), 0);
    EXPECT_GT(glo("GloSSID").toLongLong(), 0);
    EXPECT_NE(glo("GloSSID"), first);
}

TEST_F(ovkSysDMTest, ASessionNumberThatCannotBeReadIsLoggedAndTheRunGoesOn)
{
    // With the function renamed, the query for the session number fails on the server. It gets its
    // name back right after the run because the later tests use the same database.
    db->exec(QStringLiteral("ALTER FUNCTION userenv(text) RENAME TO userenv_weg"));
    EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", "[COMMON]\r\na=S;ok1.sql\r\n")), 0);
    db->exec(QStringLiteral("ALTER FUNCTION userenv_weg(text) RENAME TO userenv"));
    EXPECT_EQ(rows(), QStringLiteral("1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'UPDATE_SESSION_ID_FATAL'")),
        QStringLiteral("1"));
}

// `ok1.sql` keeps its row although the next file fails, so finished files are not undone. Neither
// `ok3.sql` in the same section nor the section 09 is reached, and Kat_Version is not written
// after a failure.
TEST_F(ovkSysDMTest, SectionsRunInOrderAndStopAtTheFirstFailure)
{
    const QString name = ini("DB_Version=1\r\nKat_Version=neu",
        "[COMMON]\r\na=S;ok1.sql\r\nb=S;bad.sql\r\nc=S;ok3.sql\r\n[09]\r\na=S;ok2.sql\r\n");
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(name), 140);
    EXPECT_EQ(rows(), QStringLiteral("1"));
    EXPECT_EQ(s00("kat_version"), QStringLiteral("alt"));
}

// The run's rows of VIS_D91 walked by their owner references: one line per row, indented by its depth in the tree,
// with its stored level, its code and, for the runner's own entries, the file name of Info1.
QString runLogTree(const TestDatabase &Db, const QString &RefCode0)
{
    // The recursion starts at the entries whose owner is -1 and appends each child's position to
    // its parent's path. Positions are padded to four digits because the paths are sorted as text:
    // 2 and 10 become 0002 and 0010, where unpadded 10 would come first. The indentation comes
    // from the references and the number beside it from the stored level, so a disagreement
    // between the two shows in the result.
    return Db.scalar(QStringLiteral(
        "WITH RECURSIVE t AS ("
        " SELECT id, lpad(CAST(tv_pos AS text), 4, '0') AS path, 0 AS depth, tv_lvl, code, info_1"
        " FROM vis_d91 WHERE ref_code0 = '%1' AND tv_own = '-1'"
        " UNION ALL"
        " SELECT d.id, t.path || '.' || lpad(CAST(d.tv_pos AS text), 4, '0'), t.depth + 1, d.tv_lvl, d.code,"
        " d.info_1 FROM vis_d91 d JOIN t ON d.tv_own = t.id WHERE d.ref_code0 = '%1')"
        " SELECT string_agg(repeat('  ', depth) || tv_lvl || ' ' || code"
        " || CASE WHEN code LIKE 'UPDATE\\_%%' AND info_1 IS NOT NULL"
        " THEN ' ' || regexp_replace(info_1, '^.*/', '') ELSE '' END, chr(10) ORDER BY path) FROM t")
                         .arg(RefCode0));
}

// The log file's lines with the blanks in front of each kept, its time stamps and trailing blanks dropped and
// the varying texts replaced by names in angle brackets.
QString logFileLines(const QString &FileName, const QList<std::pair<QString, QString>> &Names)
{
    // Matches only at the start of a line and captures the blanks in front of the stamp, since
    // they carry the level of the entry. The second pattern finds the times that stand inside a
    // message.
    static const QRegularExpression stamp(QStringLiteral("^( *)\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d "));
    static const QRegularExpression time(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    QStringList lines;
    for (const QString &line :
        QString::fromLatin1(readFile(FileName)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = stamp.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        QString text = match.captured(1) + line.mid(match.capturedLength());
        text.replace(time, QStringLiteral("<Zeit>"));
        // The pairs are applied in their order, each to the result of the one before.
        for (const auto &[value, name] : Names)
            text.replace(value, name);
        while (text.endsWith(u' '))
            text.chop(1);
        lines << text;
    }
    return lines.join(u'\n');
}

// The run stops at the failing file: the tree holds the run's entries, the section below them, each file below
// its section and the failure below its file; the log file indents the same entries two blanks per level.
TEST_F(ovkSysDMTest, TheRunLogShowsWhereAFailingScriptStoppedTheRun)
{
    const QString name
        = ini("DB_Version=1", "[COMMON]\r\na=S;ok1.sql\r\nb=S;bad.sql\r\nc=S;ok3.sql\r\n[09]\r\na=S;ok2.sql\r\n");
    io.answer(ovkIO_AnswerNo);
    ASSERT_EQ(sys->ExecScript(name), 140);
    const QString run = sys->Protokoll()->RefCode0();
    // The log is closed before its rows and its file are read; the reference code that selects the
    // rows was fetched above.
    sys->CloseProtokoll();
    // Both listings have ten entries in the same order, so line n of the tree is line n of the
    // file. `ok3.sql` and the section 09 are missing from both because the run never came to them.
    EXPECT_EQ(runLogTree(*db, run),
        QStringLiteral("0 UPDATE_START\n"
                       "0 UPDATE_START\n"
                       "0 UPDATE_RUN_SECTION COMMON\n"
                       "  1 UPDATE_SCRIPT_START ok1.sql\n"
                       "    2 UPDATE_EXEC_SCRIPT_OK ok1.sql\n"
                       "    2 UPDATE_SCRIPT_END ok1.sql\n"
                       "  1 UPDATE_SCRIPT_START bad.sql\n"
                       "    2 UPDATE_EXEC_SCRIPT_ERR bad.sql\n"
                       "    2 UPDATE_SCRIPT_ERR bad.sql\n"
                       "0 UPDATE_END"));
    // The folder is replaced by nothing, which leaves the bare file names. The user name is
    // matched together with its @ so that the same letters elsewhere in the log stay as they are.
    const QList<std::pair<QString, QString>> names { { dir.path() + u'/', QString() },
        { conninfoHost(db->conninfo()) + u'/' + db->name(), QStringLiteral("<server>/<database>") },
        { user + u'@', QStringLiteral("<user>@") } };
    EXPECT_EQ(logFileLines(dir.filePath(QStringLiteral("update.log")), names),
        QString::fromUtf8("Update gestartet am/um : <Zeit>\n"
                          "DB-Verbindung: <user>@<server>/<database>\n"
                          "Fuehre Script-Updates aus COMMON\n"
                          "  Datei wird verarbeitet ok1.sql\n"
                          "    Script erfolgreich ausgeführt ok1.sql\n"
                          "    Script wurde erfolgreich ausgeführt ok1.sql\n"
                          "  Datei wird verarbeitet bad.sql\n"
                          "    Fehler: Fehler beim Ausführen des SQL-Scripts bad.sql\n"
                          "    Script wurde mit Fehlern ausgeführt  bad.sql\n"
                          "Update beendet am/um : <Zeit>"));
}

// The updater logs off after a failed run, and logging off commits: what a failed file left uncommitted, such as a
// version raised behind its failing statement, would pass the structure as current to the next run.
TEST_F(ovkSysDMTest, AFailedFileLeavesNothingOfItsOwnWorkAndTheVersionWhereItWas)
{
    struct Case {
        const char *sections;
        int code;
        const char *rowsAfter;
    };
    // The version is raised behind the failing statement in `halb.sql` and before it in
    // `halb_o.sql` and `halb_p.sql`; it must stay at 1 either way. In the third case row 1 of
    // `ok1.sql` stays, because that file had ended before `halb.sql` failed, while row 8 of the
    // failed file must be gone.
    const Case cases[] = {
        { "[SCRIPT]\r\na=S;halb.sql\r\n", 140, nullptr },
        { "[SCRIPT]\r\na=O;halb_o.sql\r\n", 141, nullptr },
        { "[SCRIPT]\r\na=O;ok1.sql\r\nb=S;halb.sql\r\n", 140, "1" },
        // A failing procedure call raises out of the statement runner.
        { "[SCRIPT]\r\na=S;halb_p.sql\r\n", 101, nullptr },
    };
    // Created once in the database, outside the loop; `SetUp` empties tables and leaves procedures
    // alone.
    db->exec(QStringLiteral("CREATE OR REPLACE PROCEDURE p_kaputt() LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'kaputt'; END $$"));
    for (const Case &c : cases) {
        SetUp();
        file("halb_p.sql",
            "insert into t_upd values (8);\r\nupdate vis_s00 set db_version = '2';\r\nexec_proc p_kaputt;\r\n");
        file("halb.sql",
            "insert into t_upd values (8);\r\ninsert into t_upd_fehlt values (9);\r\n"
            "update vis_s00 set db_version = '2';\r\n");
        file("halb_o.sql",
            "insert into t_upd values (8);\r\nupdate vis_s00 set db_version = '2';\r\n"
            "insert into t_upd_fehlt values (9);\r\n");
        sys->bStructUpdateAllowed = true;
        sys->bConnParamsOk = true;
        io.answer(ovkIO_AnswerNo);
        EXPECT_EQ(sys->ExecScript(ini("DB_Version=2\r\nDB_UpdateVersion=1", c.sections)), c.code) << c.sections;
        sys->CloseProtokoll();
        sys.reset();
        // The log-off comes before the checks on purpose: work still open on this connection would
        // be committed here and then show up in the version and the rows.
        conn->Disconnect();
        EXPECT_EQ(s00("db_version"), QStringLiteral("1")) << c.sections;
        if (c.rowsAfter)
            EXPECT_EQ(rows(), QString::fromLatin1(c.rowsAfter)) << c.sections;
        else
            EXPECT_TRUE(rows().isNull()) << c.sections;
        TearDown();
    }
    SetUp();
}

// A deferred constraint refuses the script's work only at its commit: the server has undone all of it. A script
// that keeps the runner from committing (::no_commit::) is committed by the run, which reports the refusal, also
// as the last file of the run, whose work the updater's log-off would otherwise lose after a reported success.
TEST_F(ovkSysDMTest, AScriptWhoseCommitTheServerRefusesFails)
{
    struct Case {
        const char *app;
        const char *script;
    };
    // In the first script the runner commits by itself. The other two leave that to the run
    // through ::no_commit::, once with a catalogue version still to be written and once as the
    // last work of the run. All three must give the same code.
    const Case cases[] = {
        { "DB_Version=1\r\nKat_Version=neu", "insert into t_upd values (1);\r\ninsert into t_kind values (5);\r\n" },
        { "DB_Version=1", "insert into t_upd values (1);\r\n::no_commit:: insert into t_kind values (5);\r\n" },
        { "DB_Version=1\r\nKat_Version=neu",
            "insert into t_upd values (1);\r\n::no_commit:: insert into t_kind values (5);\r\n" },
    };
    for (const Case &c : cases) {
        SetUp();
        // The insert of 5 into `t_kind` is accepted although `t_eltern` is empty, because the
        // reference is checked only at the commit. The child table is dropped first since it
        // refers to the other.
        db->exec(QStringLiteral("DROP TABLE IF EXISTS t_kind; DROP TABLE IF EXISTS t_eltern;"
                                "CREATE TABLE t_eltern (id integer PRIMARY KEY);"
                                "CREATE TABLE t_kind (e integer REFERENCES t_eltern DEFERRABLE INITIALLY DEFERRED)"));
        file("waise.sql", c.script);
        io.answer(ovkIO_AnswerNo);
        EXPECT_EQ(sys->ExecScript(ini(c.app, "[COMMON]\r\na=S;waise.sql\r\n")), 140) << c.app << " " << c.script;
        sys->CloseProtokoll();
        sys.reset();
        conn->Disconnect();
        EXPECT_TRUE(rows().isNull()) << c.app << " " << c.script;
        // A catalogue version written in spite of the refused commit would read "neu" here.
        EXPECT_EQ(s00("kat_version"), QStringLiteral("alt")) << c.app << " " << c.script;
        TearDown();
    }
    SetUp();
}

// A native script commits nothing itself: the server refuses its work only at the commit after it, also when it is
// the last file of the run and no catalogue version follows.
TEST_F(ovkSysDMTest, ANativeScriptWhoseCommitTheServerRefusesFails)
{
    struct Case {
        const char *app;
        const char *sections;
    };
    // The kind O gives 141 where the kind S gives 140. In the last case another file follows: the
    // refusal must be noticed before `ok2.sql` starts, or row 2 would be there.
    const Case cases[] = {
        { "DB_Version=1", "[COMMON]\r\na=O;waise.sql\r\n" },
        { "DB_Version=1\r\nKat_Version=neu", "[COMMON]\r\na=O;waise.sql\r\n" },
        { "DB_Version=1", "[COMMON]\r\na=O;waise.sql\r\nb=S;ok2.sql\r\n" },
    };
    for (const Case &c : cases) {
        SetUp();
        db->exec(QStringLiteral("DROP TABLE IF EXISTS t_kind; DROP TABLE IF EXISTS t_eltern;"
                                "CREATE TABLE t_eltern (id integer PRIMARY KEY);"
                                "CREATE TABLE t_kind (e integer REFERENCES t_eltern DEFERRABLE INITIALLY DEFERRED)"));
        file("waise.sql", "insert into t_upd values (1);\r\ninsert into t_kind values (5);\r\n");
        io.answer(ovkIO_AnswerNo);
        EXPECT_EQ(sys->ExecScript(ini(c.app, c.sections)), 141) << c.app << " " << c.sections;
        // The insert into `t_upd` was valid in itself; it disappears because the refused commit
        // undoes the whole transaction.
        EXPECT_TRUE(rows().isNull()) << c.app << " " << c.sections;
        EXPECT_EQ(s00("kat_version"), QStringLiteral("alt")) << c.app << " " << c.sections;
        TearDown();
    }
    SetUp();
}

TEST_F(ovkSysDMTest, LineFaultsEndTheSectionWithTheirCodes)
{
    struct Case {
        const char *line;
        int code;
    };
    // A line without a file name gives 132. The unknown kind X gives 133 if the file exists and
    // 134 if it does not, so a missing file is reported ahead of an unknown kind. A small s counts
    // as S.
    const Case cases[] = { { "a=S", 132 }, { "a=X;ok1.sql", 133 }, { "a=X;fehlt.sql", 134 }, { "a=s;ok1.sql", 0 } };
    for (const Case &c : cases) {
        SetUp();
        const QByteArray section = QByteArray("[COMMON]\r\n") + QByteArray(c.line) + QByteArray("\r\nz=S;ok2.sql\r\n");
        if (c.code)
            io.answer(ovkIO_AnswerNo);
        EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", section.constData())), c.code) << c.line;
        // After a faulty line the second line must not run either, so the table stays empty; the
        // valid line leaves 1 and 2.
        EXPECT_EQ(rows(), c.code ? QString() : QStringLiteral("1,2")) << c.line;
        TearDown();
    }
    SetUp();
}

// The server refuses a comment that is never closed; the statements it swallowed are not silently skipped.
TEST_F(ovkSysDMTest, AScriptEndingInsideACommentFails)
{
    struct Case {
        const char *line;
        int code;
    };
    for (const Case &c : { Case { "a=O;offen.sql", 141 }, Case { "a=S;offen.sql", 140 } }) {
        SetUp();
        // The comment opened in the second line takes the last insert with it. A runner that
        // dropped the open comment would report success with row 2 missing.
        file("offen.sql", "insert into t_upd values (1);\r\n/* Rest\r\ninsert into t_upd values (2);\r\n");
        io.answer(ovkIO_AnswerNo);
        const QByteArray section = QByteArray("[COMMON]\r\n") + c.line + "\r\n";
        EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", section.constData())), c.code) << c.line;
        TearDown();
    }
    SetUp();
}

// A damaged script file with a NUL character in a statement fails; the statement never runs without what follows
// the NUL, such as its where-clause.
TEST_F(ovkSysDMTest, AScriptWithANulCharacterFailsAndChangesNothing)
{
    // Cut at the NUL, the statement would read "update t_upd set n = 7" and turn both rows into 7.
    // The array keeps the NUL, and its size less one leaves out only the terminator that the
    // compiler adds.
    static const char script[] = "update t_upd set n = 7\0 where n = 1;\r\n";
    for (const auto &[line, code] : { std::pair { "a=O;nul.sql", 141 }, std::pair { "a=S;nul.sql", 140 } }) {
        SetUp();
        // Has to follow `SetUp`, which empties the table. Two rows are needed to tell an update
        // without its condition from one that changed nothing.
        db->exec(QStringLiteral("INSERT INTO t_upd VALUES (1), (2)"));
        writeFile(dir.filePath(QStringLiteral("nul.sql")), QByteArray(script, sizeof script - 1));
        io.answer(ovkIO_AnswerNo);
        const QByteArray section = QByteArray("[COMMON]\r\n") + line + "\r\n";
        EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", section.constData())), code) << line;
        EXPECT_EQ(rows(), QStringLiteral("1,2")) << line;
        TearDown();
    }
    SetUp();
}

// A lookup by key name would find the first line three times and give 1,1,1. The expected 1,2,3
// shows that each line was read with its own value.
TEST_F(ovkSysDMTest, RepeatedKeysRunEachLinesOwnValueInFileOrder)
{
    EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", "[COMMON]\r\nx=S;ok1.sql\r\nx=S;ok2.sql\r\nx=S;ok3.sql\r\n")), 0);
    EXPECT_EQ(rows(), QStringLiteral("1,2,3"));
}

// The state code names the section that runs after COMMON, 09 in the other tests. Without it that
// section cannot be chosen, and the run ends with 129 before the catalogue version is written.
TEST_F(ovkSysDMTest, ABlankStateCodeIsAnErrorAndLeavesTheCatalogueVersion)
{
    db->exec(QStringLiteral("UPDATE vis_s00 SET gkz2 = NULL"));
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(ini("DB_Version=1\r\nKat_Version=neu", "[COMMON]\r\na=S;ok1.sql\r\n")), 129);
    EXPECT_EQ(s00("kat_version"), QStringLiteral("alt"));
}

TEST_F(ovkSysDMTest, TheCatalogueVersionIsWrittenAsItStands)
{
    // The second value holds a quote, which would end an SQL literal, a marker in the form of
    // ::no_commit:: and an ampersand; all must arrive unchanged. An empty value means that nothing
    // is written.
    for (const char *kat : { "7.1", "7'1 ::x:: &y", "" }) {
        // Put back before each run, so that the empty value is compared with "alt" and not with
        // the text of the run before.
        db->exec(QStringLiteral("UPDATE vis_s00 SET kat_version = 'alt'"));
        const QByteArray app = QByteArray("DB_Version=1\r\nKat_Version=") + kat;
        EXPECT_EQ(sys->ExecScript(ini(app.constData(), "")), 0);
        EXPECT_EQ(s00("kat_version"), *kat ? QString::fromLatin1(kat) : QStringLiteral("alt")) << kat;
    }
}

TEST_F(ovkSysDMTest, AUserWhoMayNotChangeTheSchemaGetsNoStructureUpdate)
{
    // The role gets what a run needs on the tables, so that the refusal can only come from the
    // missing right to create in the database. That right is also taken from PUBLIC, through which
    // every role would have it.
    db->exec(QStringLiteral("DROP ROLE IF EXISTS upd_leser; CREATE ROLE upd_leser LOGIN;"
                            "GRANT SELECT, UPDATE ON vis_s00, t_upd TO upd_leser; GRANT ALL ON vis_d91 TO upd_leser;"
                            "REVOKE CREATE ON DATABASE ")
        + db->name() + QStringLiteral(" FROM PUBLIC"));
    TovkODACConnection reader;
    QTemporaryDir readerDir;
    logOnTo(reader, db->conninfo(), QStringLiteral("upd_leser"), readerDir.path());
    TdmovkSys readerSys(&reader);
    readerSys.OpenProtokoll(QString());
    readerSys.bStructUpdateAllowed = true;
    readerSys.bConnParamsOk = true;
    // The same code as for an update that is not allowed, although the flag is set here: both the
    // flag and the right are needed.
    EXPECT_EQ(readerSys.ExecScript(ini("DB_Version=2\r\nDB_UpdateVersion=1", "[SCRIPT]\r\na=S;to2.sql\r\n")), 126);
    EXPECT_EQ(s00("db_version"), QStringLiteral("1"));
    readerSys.CloseProtokoll();
    // The session ends before its role is dropped. Roles belong to the whole cluster and outlive
    // this database, and the server refuses to drop one that still holds grants, so DROP OWNED
    // comes first.
    reader.Disconnect();
    db->exec(QStringLiteral("DROP OWNED BY upd_leser; DROP ROLE upd_leser"));
}

TEST_F(ovkSysDMTest, ASecondRunIsRefusedWhileOneHoldsTheDatabase)
{
    TovkODACConnection other;
    QTemporaryDir otherDir;
    logOnTo(other, db->conninfo(), user, otherDir.path());
    // The lock belongs to the session of `other`, which keeps it until it is released below.
    ASSERT_TRUE(TryUpdateLock(&other));
    const QString name = ini("DB_Version=1", "[COMMON]\r\na=S;ok1.sql\r\n");
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(name), 130);
    EXPECT_TRUE(rows().isNull());
    ReleaseUpdateLock(&other);
    // The same object runs again after the refusal, so a refused run must leave it usable.
    EXPECT_EQ(sys->ExecScript(name), 0);
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

// Terminates the backend that waits for the advisory lock 4711, once it waits.
void terminateWaiter(const QByteArray &conninfo)
{
    PGconn *pg = PQconnectdb(conninfo.constData());
    for (;;) {
        PGresult *res = PQexec(pg,
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
            "WHERE datname = current_database() AND wait_event_type = 'Lock'"
            " AND query LIKE '%pg_advisory_lock(4711)%'");
        const bool done = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0;
        PQclear(res);
        if (done)
            break;
    }
    PQfinish(pg);
}

TEST_F(ovkSysDMTest, ARunWhoseSessionIsTerminatedKeepsTheVersionAndTheNextRunCompletes)
{
    // The first statement blocks as long as another session holds 4711, so the session ends before
    // the version is raised.
    file("wait.sql", "select pg_advisory_lock(4711) from dual;\r\nupdate vis_s00 set db_version = '2';\r\n");
    const QString name = ini("DB_Version=2\r\nDB_UpdateVersion=1", "[SCRIPT]\r\na=S;ok1.sql\r\nb=S;wait.sql\r\n");
    PGconn *holder = PQconnectdb(db->conninfo().toUtf8().constData());
    // Must hold the lock before the run starts, or `wait.sql` would pass without waiting.
    PQclear(PQexec(holder, "SELECT pg_advisory_lock(4711)"));
    sys->bStructUpdateAllowed = true;
    sys->bConnParamsOk = true;
    std::thread killer(terminateWaiter, db->conninfo().toUtf8());
    io.answer(ovkIO_AnswerNo);
    // Only a failure is demanded, not a particular code.
    EXPECT_NE(sys->ExecScript(name), 0);
    killer.join();
    PQfinish(holder);
    sys->CloseProtokoll();
    EXPECT_EQ(s00("db_version"), QStringLiteral("1"));
    QFile log(dir.filePath(QStringLiteral("update.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The text stops before the umlaut, so the comparison does not depend on how the log file
    // encodes it.
    EXPECT_TRUE(text.contains("Fehler beim Ausf")) << text.constData();

    // `ok1.sql` had been committed before the session ended. Emptying the table makes sure that
    // the row found at the end comes from the second run.
    db->exec(QStringLiteral("TRUNCATE t_upd"));
    TovkODACConnection next;
    QTemporaryDir nextDir;
    logOnTo(next, db->conninfo(), user, nextDir.path());
    TdmovkSys nextSys(&next);
    nextSys.OpenProtokoll(QString());
    nextSys.bStructUpdateAllowed = true;
    nextSys.bConnParamsOk = true;
    // The lock on 4711 went with the holder's connection, so `wait.sql` now gets it at once. The
    // version was still 1, so SCRIPT starts again from its first line.
    EXPECT_EQ(nextSys.ExecScript(name), 0);
    EXPECT_EQ(s00("db_version"), QStringLiteral("2"));
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

// Shows each error message while the server ends the session that holds the update lock, as a restart or an
// administrator's pg_terminate_backend does while the message waits for its reader.
class SessionEndingIO : public ScriptedIO {
public:
    explicit SessionEndingIO(QByteArray Conninfo)
        : m_conninfo(std::move(Conninfo))
    {
    }
    // Ends the session first and passes the message on afterwards, so that the caller returns from
    // its message to a connection that is already dead. The call on the server waits up to 60000
    // ms for the session to end. The condition on the database spares runs in other databases of
    // the same cluster, and `granted` leaves out sessions that merely wait for the lock.
    void Error(
        const QString &Message, const QString &Code, const QString &Function, QObject *Sender, bool RaiseEx) override
    {
        PGconn *pg = PQconnectdb(m_conninfo.constData());
        PQclear(PQexec(pg,
            "SELECT pg_terminate_backend(pid, 60000) FROM pg_locks "
            "WHERE locktype = 'advisory' AND objid = 1331058517 AND granted"
            " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"));
        PQfinish(pg);
        ScriptedIO::Error(Message, Code, Function, Sender, RaiseEx);
    }

private:
    QByteArray m_conninfo;
};

// The session is gone with its lock: the run ends with the code of its failing line, and the program goes on.
TEST_F(ovkSysDMTest, ASessionEndedWhileAMessageIsShownEndsTheRunWithItsCode)
{
    // An archive whose only entry is a text file makes the T line fail with -12, and that failure
    // brings up the message.
    writeTestZip(dir.filePath(QStringLiteral("leer.zip")), { { "liesmich.txt", "x" } });
    SessionEndingIO endingIO(db->conninfo().toUtf8());
    SetIOService(&endingIO);
    // The answer is queued in the service now in use; one queued in `io` would not be found.
    endingIO.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(ini("DB_Version=1", "[COMMON]\r\na=T;leer.zip\r\nb=S;ok1.sql\r\n")), -12);
    // Put back before `endingIO` goes out of scope, as the service is held by pointer.
    SetIOService(&io);
    // One message in all: the lost connection must not bring up a second one or replace the code
    // of the failing line.
    EXPECT_EQ(endingIO.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(rows().isNull());
}

} // namespace
