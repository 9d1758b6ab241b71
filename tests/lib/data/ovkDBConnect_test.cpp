// The connection on the real cluster: log-on and log-off, clones, statements, scripts, stored procedures, column
// lists and the information texts.
#include "lib/data/ovkDBConnect.h"

#include "host/ovkMemoryHost.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/odac/OraSession.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <functional>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// The stopwatch text of a statement: seconds and milliseconds.
const QString ELAPSED = QStringLiteral("\\d\\d\\.\\d{3}");

// A run log that keeps its entries.
struct LogEntry {
    int level;
    QString code, bez, info1, info2, info3, info4, bem;
};

class RecordingRunLog : public IovkRunLog {
public:
    bool open = true;
    QList<LogEntry> entries;

    bool isOpen() const override { return open; }
    void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_Info1, const QString &_Info2,
        const QString &_Info3, const QString &_Info4, int _Count1, int _Count2, int _Count3, int _Count4,
        const QString &_sBem, const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj) override
    {
        EXPECT_EQ(_Count1 + _Count2 + _Count3 + _Count4, 0);
        EXPECT_TRUE(_sRefTable.isEmpty() && _sRefID.isEmpty() && _sRefObj.isEmpty());
        entries.append({ _level, _Code, _Bez, _Info1, _Info2, _Info3, _Info4, _sBem });
    }
};

class DBConnect : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE probe (id integer PRIMARY KEY, txt varchar(20));"
                 // a shape of its own in place of the register's
                 "DROP TABLE IF EXISTS vis_d0101 CASCADE;"
                 "CREATE TABLE vis_d0101 (id varchar(32), sid integer, bez varchar(50));"
                 "CREATE PROCEDURE probe_add(p_txt varchar) LANGUAGE sql AS "
                 "$$ INSERT INTO probe VALUES (100, p_txt) $$;"
                 "CREATE PROCEDURE probe_touch() LANGUAGE sql AS $$ INSERT INTO probe VALUES (200, 'touched') $$;"
                 "CREATE PROCEDURE probe_two(a varchar, b varchar) LANGUAGE sql AS "
                 "$$ INSERT INTO probe VALUES (300, a || b) $$;");
        user = db->scalar("SELECT current_user");
        version = db->scalar("SELECT split_part(current_setting('server_version'), ' ', 1)");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db->exec("TRUNCATE probe");
    }

    // A connection file with an enciphered password; the alias is the test database unless given.
    QString writeConnFile(const QString &login, const QString &alias = QString(), const QStringList &more = {}) const
    {
        const QString fileName = dir.filePath(QStringLiteral("conn%1.ini").arg(++fileCount));
        writeConnectionFile(fileName, login, alias.isEmpty() ? db->conninfo() : alias, more);
        return fileName;
    }

    // Init and Connect with the test database's user.
    void logOn(TovkCustomConnection &conn, const QStringList &more = {}) const
    {
        ASSERT_EQ(conn.Init(writeConnFile(user, QString(), more)), 0);
        conn.Connect();
        ASSERT_TRUE(conn.Connected()) << io.texts(QStringLiteral("Error")).join(CRLF).toStdString();
    }

    static QString count(const QString &where = QStringLiteral("true"))
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM probe WHERE ") + where);
    }

    static TestDatabase *db;
    static QString user;
    static QString version;
    QTemporaryDir dir;
    mutable int fileCount = 0;
    InstalledScriptedIO io;
};
TestDatabase *DBConnect::db = nullptr;
QString DBConnect::user;
QString DBConnect::version;

// --- Log-on and log-off -------------------------------------------------------------------------------------------

TEST_F(DBConnect, LogOnKeepsUserAliasAndVersionsAndLogOffCommits)
{
    RecordingConnection conn;
    EXPECT_FALSE(conn.Connected()) << "not connected after Create";
    logOn(conn);
    EXPECT_EQ(conn.getUser(), user);
    EXPECT_EQ(conn.getAlias(), db->conninfo());
    EXPECT_EQ(conn.DBVersion(), version);
    EXPECT_EQ(conn.DBMainVersion(), version.section('.', 0, 0).toInt());
    EXPECT_EQ(conn.ClientVersion(), QStringLiteral("libpq.so.5 ") + TOraSession::ClientVersion());
    EXPECT_EQ(
        conn.lines, QStringList { QStringLiteral("N ") + user + QStringLiteral(" connected on ") + db->conninfo() });

    EXPECT_EQ(conn.exec_sql(QStringLiteral("insert into probe values (1, 'a')")), QString());
    EXPECT_EQ(count(), QStringLiteral("0")) << "the work is not committed yet";
    conn.Disconnect();
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(count(), QStringLiteral("1")) << "logging off commits";
}

TEST_F(DBConnect, LoginResetsTheUpdateUserAndConnectedFollowsTheProperty)
{
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(writeConnFile(user)), 0);
    conn.setUpdUser(QStringLiteral("meier"));
    ASSERT_TRUE(conn.setProperty("Connected", true));
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(conn.getUpdUser(), QString()) << "every log-on clears the update user";
    conn.setUpdUser(QStringLiteral("straße"));
    EXPECT_EQ(conn.getUpdUser(), QStringLiteral("STRAßE"));
    conn.SetConnected(false);
    EXPECT_FALSE(conn.Connected());
}

TEST_F(DBConnect, RefusedLogOnGivesTheReasonAndConnectShowsIt)
{
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(writeConnFile(QStringLiteral("nosuchuser"))), 0);
    QString error;
    EXPECT_EQ(conn.login(QStringLiteral(" nosuchuser "), QStringLiteral("x"), db->conninfo(), error), -1);
    expectMatch(error,
        QStringLiteral("connect: ORA-\\d{5}: .*nosuchuser.*\n") + CRLF + QStringLiteral("User: nosuchuser Alias: ")
            + QRegularExpression::escape(db->conninfo()));
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(conn.getUser(), QStringLiteral("nosuchuser"));

    conn.Connect();
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { error });
}

TEST_F(DBConnect, LogOffOfAConnectionThatNeverLoggedOnSucceeds)
{
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(writeConnFile(user)), 0);
    EXPECT_EQ(conn.logoff(QString()), 0);
}

// The server ends the session behind the connection's back, with work pending; the next statement notices.
void loseConnection(TovkODACConnection &conn, const TestDatabase &db)
{
    ASSERT_EQ(conn.exec_sql(QStringLiteral("insert into probe values (1, 'a')")), QString());
    ASSERT_EQ(conn.open_sql(QStringLiteral("select pg_backend_pid()")), QString());
    db.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(conn.odac_ds_Intern->Fields(0)->AsString()));
    EXPECT_NE(conn.exec_sql(QStringLiteral("insert into probe values (2, 'b')")), QString());
}

TEST_F(DBConnect, LostConnectionReportsTheLostWorkAndLogsOffOrOnAgain)
{
    const struct {
        const char *name;
        std::function<void(TovkODACConnection &)> act;
        bool connectedAfter;
    } cases[] = {
        { "logoff", [](TovkODACConnection &c) { EXPECT_EQ(c.logoff(c.getAlias()), 0); }, false },
        { "Disconnect", [](TovkODACConnection &c) { c.Disconnect(); }, false },
        { "login",
            [](TovkODACConnection &c) {
                QString error;
                EXPECT_EQ(c.login(user, c.Ini()->sIniPassw, db->conninfo(), error), 0);
                EXPECT_EQ(error, QString());
            },
            true },
        { "Connect", [](TovkODACConnection &c) { c.Connect(); }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        io.clear();
        TovkODACConnection conn;
        logOn(conn);
        loseConnection(conn, *db);
        EXPECT_NO_THROW(c.act(conn));
        EXPECT_EQ(conn.Connected(), c.connectedAfter);
        const QStringList errors = io.texts(QStringLiteral("Error"));
        ASSERT_EQ(errors.size(), 1) << errors.join(CRLF).toStdString();
        expectMatch(errors.first(),
            QStringLiteral("logoff: Die offenen Änderungen konnten nicht gespeichert werden\\.\r\nORA-03114: .*"));
        EXPECT_EQ(count(), QStringLiteral("0")) << "the pending work is gone";
        if (c.connectedAfter) {
            EXPECT_EQ(conn.exec_sql(QStringLiteral("select 1 from dual")), QString()) << "the new session works";
        }
    }
}

// --- Clones ---------------------------------------------------------------------------------------------------------

TEST_F(DBConnect, CloneSharesSessionAndTransactionAndItsDisconnectDoesNotCommit)
{
    TovkODACConnection host;
    logOn(host, { QStringLiteral("[Options]"), QStringLiteral("UseUnicode=1") });
    host.setProtUse(true);
    host.setUpdUser(QStringLiteral("meier"));
    ASSERT_EQ(host.exec_sql(QStringLiteral("insert into probe values (1, 'a')")), QString());

    RecordingConnection clone;
    clone.CloneConnection(&host, QString());
    EXPECT_TRUE(clone.Connected()) << "a clone works in the host's open session";
    EXPECT_TRUE(clone.getProtUse());
    EXPECT_EQ(clone.getUpdUser(), QStringLiteral("MEIER"));
    EXPECT_TRUE(clone.Session()->Options.UseUnicode);
    EXPECT_TRUE(clone.Session()->Options.UnicodeEnvironment);
    EXPECT_TRUE(clone.Session()->ClobAsWideMemo);

    // The clone sees the host's uncommitted row.
    ASSERT_EQ(clone.exec_sql(QStringLiteral("update probe set txt = 'b' where id = 1")), QString());
    ASSERT_EQ(clone.lines.size(), 2);
    expectMatch(clone.lines.at(1), QStringLiteral("D exec_sql: ") + ELAPSED + QStringLiteral(" Ok, Datensaetze: 1/1"));

    clone.Disconnect();
    EXPECT_FALSE(clone.Connected());
    EXPECT_TRUE(host.Connected()) << "the clone's log-off leaves the host's session alone";
    EXPECT_EQ(count(), QStringLiteral("0")) << "the clone's log-off does not commit";
    host.commit();
    EXPECT_EQ(count(QStringLiteral("txt = 'b'")), QStringLiteral("1"));
}

TEST_F(DBConnect, CloneOfAPlainHostUsesNoUnicode)
{
    TovkODACConnection host;
    logOn(host);
    TovkODACConnection clone;
    clone.CloneConnection(&host, QString());
    EXPECT_FALSE(clone.Session()->Options.UseUnicode);
    EXPECT_FALSE(clone.Session()->ClobAsWideMemo);
    EXPECT_FALSE(clone.getProtUse());
}

TEST_F(DBConnect, ExternalConnectionWithoutSessionIsRefused)
{
    RecordingConnection conn;
    conn.markExternal();
    try {
        conn.DoAfterCreate();
        FAIL() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TovkODACConnection.DoAfterCreate : Externe Connection nicht gesetzt"));
    }
}

// --- Statements -----------------------------------------------------------------------------------------------------

TEST_F(DBConnect, ExecSqlLogsSuccessAndReturnsTheErrorWithItsPosition)
{
    RecordingConnection conn;
    logOn(conn);
    conn.lines.clear();
    ASSERT_EQ(conn.exec_sql(QStringLiteral("insert into probe select g, 'x' from generate_series(1, 2) g")), QString());
    ASSERT_EQ(conn.lines.size(), 2);
    EXPECT_EQ(
        conn.lines.at(0), QStringLiteral("N exec_sql: insert into probe select g, 'x' from generate_series(1, 2) g"));
    expectMatch(conn.lines.at(1), QStringLiteral("D exec_sql: ") + ELAPSED + QStringLiteral(" Ok, Datensaetze: 2/2"));
    EXPECT_EQ(conn.getErrorPos(QString()), QString());

    const QString bad = QStringLiteral("select 1\r\nfrom nosuchtable");
    const QString error = conn.exec_sql(bad);
    expectMatch(error,
        QStringLiteral("exec_sql: ") + ELAPSED + QStringLiteral(" \r\nORA-00942: [^\n]*\n.*\r\n")
            + QRegularExpression::escape(bad));
    EXPECT_EQ(conn.lines.last(), QStringLiteral("D ") + error);
    EXPECT_EQ(conn.getErrorPos(QStringLiteral("probe")), QStringLiteral("2;6"));
    EXPECT_EQ(conn.getErrorPos(QStringLiteral("data_request")), QStringLiteral("0"))
        << "the data-request position belongs to p0's query, not to the internal one";

    // Only a failure changes the position.
    ASSERT_EQ(conn.exec_sql(QStringLiteral("delete from probe")), QString());
    EXPECT_EQ(conn.getErrorPos(QStringLiteral("probe")), QStringLiteral("2;6"));
}

TEST_F(DBConnect, OpenSqlShowsAndReturnsItsError)
{
    TovkODACConnection conn;
    logOn(conn);
    EXPECT_EQ(conn.open_sql(QStringLiteral("select * from probe")), QString());
    const QString error = conn.open_sql(QStringLiteral("select * from nosuchtable"));
    expectMatch(error, QStringLiteral("open_sql: ORA-00942: .*\r\nselect \\* from nosuchtable"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { error });
}

TEST_F(DBConnect, TransactionsFollowTheSession)
{
    TovkODACConnection conn;
    logOn(conn);
    conn.startTransaction();
    EXPECT_TRUE(conn.Session()->InTransaction());
    ASSERT_EQ(conn.exec_sql(QStringLiteral("insert into probe values (1, 'a')")), QString());
    conn.rollBack();
    ASSERT_EQ(conn.exec_sql(QStringLiteral("insert into probe values (2, 'b')")), QString());
    conn.commit();
    EXPECT_EQ(count(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("id = 2")), QStringLiteral("1"));
}

// --- Scripts --------------------------------------------------------------------------------------------------------

TEST_F(DBConnect, ScriptErrorIsPlacedLoggedAndResetByTheNextScript)
{
    RecordingConnection conn;
    logOn(conn);
    RecordingRunLog runLog;
    conn.Protokoll = &runLog;
    conn.lines.clear();
    const QString failing = QStringLiteral("select 1 + nosuchcol from dual");
    const QString script
        = QStringLiteral("insert into probe values (1, 'a');\r\ninsert into probe values (2, 'b');\r\n") + failing
        + QStringLiteral(";\r\ninsert into probe values (3, 'c');\r\n");

    const QString result = conn.exec_script(script);
    expectMatch(result, QStringLiteral("exec_script: ") + ELAPSED + QStringLiteral(" Fehler\r\nORA-00904: .*"));
    const QString error = result.section(CRLF, 1);
    EXPECT_EQ(conn.getErrorPos(QString()), QStringLiteral("3;12"));
    EXPECT_EQ(conn.lines,
        (QStringList { QStringLiteral("N exec_script: ") + script,
            QStringLiteral("N Fehler beim Ausfuehren eines Scriptes: ") + error, QStringLiteral("D SQL: ") + failing,
            QStringLiteral("D ") + result }));
    ASSERT_EQ(runLog.entries.size(), 1);
    const LogEntry &entry = runLog.entries.first();
    EXPECT_EQ(entry.level, 4);
    EXPECT_EQ(entry.code, QStringLiteral("EXEC_SCRIPT"));
    EXPECT_EQ(entry.bez, QStringLiteral("Fehler beim Ausfuehren eines SQL-Scriptes"));
    EXPECT_EQ(entry.info1, error);
    EXPECT_EQ(entry.info2, failing);
    EXPECT_EQ(entry.info3, QStringLiteral("Zeile: 3 Spalte 12"));
    EXPECT_EQ(entry.info4, QString());
    EXPECT_EQ(entry.bem, QStringLiteral("Fehler:\r\n") + error + QStringLiteral("\r\n\r\nSQL:\r\n") + failing);

    conn.commit();
    EXPECT_EQ(count(), QStringLiteral("2")) << "statements before the failing one stay done, later ones do not run";

    EXPECT_EQ(conn.exec_script(QStringLiteral("select 1 from dual;")), QString());
    EXPECT_EQ(conn.getErrorPos(QString()), QString()) << "exec_script sets the position back";
    expectMatch(conn.lines.last(), QStringLiteral("D exec_script: ") + ELAPSED + QStringLiteral(" Ok"));
}

TEST_F(DBConnect, ClosedRunLogReceivesNothing)
{
    TovkODACConnection conn;
    logOn(conn);
    RecordingRunLog runLog;
    runLog.open = false;
    conn.Protokoll = &runLog;
    EXPECT_NE(conn.exec_script(QStringLiteral("select nosuchcol from dual;")), QString());
    EXPECT_TRUE(runLog.entries.isEmpty());
}

TEST_F(DBConnect, ScriptFileAnswersZeroOrMinusOne)
{
    RecordingConnection conn;
    logOn(conn);
    RecordingRunLog runLog;
    conn.Protokoll = &runLog;
    const auto writeScript = [this](const QString &name, const QString &text) {
        const QString fileName = dir.filePath(name);
        writeFile(fileName, text.toUtf8());
        return fileName;
    };

    const QString good
        = writeScript(QStringLiteral("good.sql"), QStringLiteral("insert into probe values (1, 'ä');\n"));
    conn.lines.clear();
    EXPECT_EQ(conn.exec_script_file(good), 0);
    EXPECT_EQ(conn.lines.first(), QStringLiteral("N exec_script_file: ") + good);
    expectMatch(conn.lines.last(), QStringLiteral("D exec_script_file: ") + ELAPSED + QStringLiteral(" Ok"));
    EXPECT_EQ(count(QStringLiteral("txt = 'ä'")), QStringLiteral("0"));
    conn.commit();
    EXPECT_EQ(count(QStringLiteral("txt = 'ä'")), QStringLiteral("1"));

    const QString bad
        = writeScript(QStringLiteral("bad.sql"), QStringLiteral("select 1 from dual;\nselect x from nosuchtable;\n"));
    EXPECT_EQ(conn.exec_script_file(bad), -1);
    expectMatch(
        conn.lines.last(), QStringLiteral("D exec_script_file: ") + ELAPSED + QStringLiteral(" failed: ORA-00942: .*"));
    ASSERT_EQ(runLog.entries.size(), 2) << "the failing statement's entry comes first";
    EXPECT_EQ(runLog.entries.at(0).code, QStringLiteral("EXEC_SCRIPT"));
    const LogEntry &entry = runLog.entries.at(1);
    EXPECT_EQ(entry.code, QStringLiteral("EXEC_SCRIPT_ERR"));
    EXPECT_EQ(entry.bez, QStringLiteral("Fehler beim Ausführen eines Script-Files"));
    EXPECT_EQ(entry.info2, QStringLiteral("File: ") + bad);
    EXPECT_EQ(entry.info3, QStringLiteral("Zeile: 2 Spalte 15"));

    EXPECT_EQ(conn.exec_script_file(dir.filePath(QStringLiteral("missing.sql"))), -1);
}

// --- Stored procedures ----------------------------------------------------------------------------------------------

TEST_F(DBConnect, StoredProcWriteCallsWithOneOrNoParameter)
{
    TovkODACConnection conn;
    logOn(conn);
    EXPECT_EQ(conn.storedProcWrite(QStringLiteral("probe_add"), QStringLiteral("eins")), QString());
    EXPECT_EQ(conn.storedProcWrite(QStringLiteral("probe_touch"), QStringLiteral("  ")), QString());
    conn.commit();
    EXPECT_EQ(count(QStringLiteral("id = 100 and txt = 'eins'")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("id = 200")), QStringLiteral("1"));
}

TEST_F(DBConnect, StoredProcWriteRefusesAParameterForOtherProcedures)
{
    TovkODACConnection conn;
    logOn(conn);
    for (const QString &name : { QStringLiteral("probe_touch"), QStringLiteral("probe_two") }) {
        try {
            conn.storedProcWrite(name, QStringLiteral("x"));
            ADD_FAILURE() << "no exception for " << name.toStdString();
        } catch (const EovkException &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("storedProcWrite (") + name
                    + QStringLiteral("): es werden nur Prozeduren mit einem Parameter unterstuetzt"));
        }
    }
    EXPECT_ANY_THROW(conn.storedProcWrite(QStringLiteral("no_such_proc"), QString())) << "errors of the call pass";
}

// --- Column lists ---------------------------------------------------------------------------------------------------

TEST_F(DBConnect, TableFieldsExistsComparesWithoutCase)
{
    TovkODACConnection conn;
    logOn(conn);
    struct Case {
        const char *table, *fields;
        int expected;
    } cases[] = {
        { "vis_d0101", "id;Bez", 0 },
        { "VIS_D0101", " ID ; sid ", 0 },
        { "vis_d0101", "id;nosuch", 1 },
        { "probe", "ID;TXT", 0 },
        // A table of the system's own family without an id column.
        { "VIS_A0101", "SID;FB", 0 },
        { "  ", "id", 1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(conn.TableFieldsExists(QString::fromUtf8(c.table), QString::fromUtf8(c.fields)), c.expected)
            << c.table << " / " << c.fields;
}

TEST_F(DBConnect, ColumnListsAreReadOncePerTable)
{
    TovkODACConnection conn;
    logOn(conn);
    db->exec("CREATE TABLE cache_probe (a integer)");
    EXPECT_EQ(conn.TableFieldsExists(QStringLiteral("cache_probe"), QStringLiteral("a")), 0);
    // The column query keeps the table locked against DDL until the transaction ends.
    conn.commit();
    db->exec("ALTER TABLE cache_probe RENAME COLUMN a TO b");
    EXPECT_EQ(conn.TableFieldsExists(QStringLiteral("CACHE_PROBE"), QStringLiteral("a")), 0)
        << "the second call does not query";
    EXPECT_EQ(conn.TableFieldsExists(QStringLiteral("cache_probe"), QStringLiteral("b")), 1);
    conn.commit();
    db->exec("DROP TABLE cache_probe");
}

TEST_F(DBConnect, MissingTableRaisesAndIsAskedForAgain)
{
    TovkODACConnection conn;
    logOn(conn);
    EXPECT_THROW(conn.TableFieldsExists(QStringLiteral("late_table"), QStringLiteral("a")), EovkException);
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    expectMatch(io.texts(QStringLiteral("Error")).first(),
        QStringLiteral("open_sql: ORA-00942: .*\r\n/\\* getMainFields - Feldliste ermitteln \\*/\r\nselect \\* \r\n"
                       "from late_table\r\n where 1 = 2 "));
    db->exec("CREATE TABLE late_table (a integer)");
    EXPECT_EQ(conn.TableFieldsExists(QStringLiteral("late_table"), QStringLiteral("a")), 0);
    EXPECT_THROW(conn.TableFieldsExists(QStringLiteral("probe; drop table probe"), QStringLiteral("a")), EovkException);
    conn.commit();
    db->exec("DROP TABLE late_table");
}

// --- Versions, information texts, switches --------------------------------------------------------------------------

class FixedVersionConnection : public TovkODACConnection {
public:
    QString version;
    QString DBVersion() const override { return version; }
};

TEST(DBConnectVersion, MainVersionIsTheNumberBeforeTheFirstDot)
{
    const struct {
        const char *version;
        int expected;
    } cases[] = { { "11.2.0.4.0", 11 }, { "", -1 }, { "15.18", 15 }, { "10", 10 }, { "abc.1", -1 }, { ".5", -1 } };
    FixedVersionConnection conn;
    for (const auto &c : cases) {
        conn.version = QString::fromUtf8(c.version);
        EXPECT_EQ(conn.DBMainVersion(), c.expected) << c.version;
    }
}

TEST(DBConnectUnit, FixedAnswersAndDefaultConnection)
{
    EXPECT_EQ(OdacVersionText(), QStringLiteral("10.2.7"));
    auto *conn = new TovkODACConnection;
    EXPECT_FALSE(conn->isADO());
    EXPECT_TRUE(conn->isOracle());
    EXPECT_EQ(conn->getNextStatementID(), 1);
    EXPECT_EQ(conn->getNextStatementID(), 2);

    EXPECT_EQ(GetDefaultConnection(), nullptr);
    SetDefaultConnection(conn);
    EXPECT_EQ(GetDefaultConnection(), conn);
    delete conn;
    EXPECT_EQ(GetDefaultConnection(), nullptr) << "a freed connection is no longer the default";
}

TEST_F(DBConnect, InformationTextsNeverShowThePassword)
{
    const ScopedHost host;
    TovkODACConnection conn;
    const QString alias = db->conninfo() + QStringLiteral(" password=Geheim123");
    ASSERT_EQ(conn.Init(writeConnFile(user, alias)), 0);
    conn.Connect();
    ASSERT_TRUE(conn.Connected());
    EXPECT_EQ(conn.GetConnection(), conn.Session());

    const QString info = conn.GetInfo();
    const QStringList lines = info.split(CRLF);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines.at(0), QString()) << "getIniInfo(1) is empty";
    expectMatch(lines.at(1),
        QStringLiteral("DB User                 : ") + QRegularExpression::escape(user)
            + QStringLiteral("@.*password=\\*\\*\\*.*"));
    EXPECT_EQ(lines.at(2), QString());
    EXPECT_EQ(lines.at(3), QStringLiteral("DB-Server-Version       : ") + version);
    EXPECT_EQ(lines.at(4), QStringLiteral("OCI libpq.so.5 ") + TOraSession::ClientVersion());
    EXPECT_EQ(lines.at(5), QString());
    EXPECT_EQ(lines.at(6), QString(50, QLatin1Char('-')));
    EXPECT_EQ(lines.at(7), QString());
    EXPECT_TRUE(info.endsWith(conn.getIniInfo(2) + CRLF));
    EXPECT_EQ(conn.getIniInfo(0), conn.Ini()->getInfo() + CRLF);
    EXPECT_FALSE(info.contains(QStringLiteral("Geheim123"))) << info.toStdString();

    conn.refreshInfo();
    const QString stored
        = host->storedParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("ConnectionInfo"))
              .value_or(QString());
    EXPECT_TRUE(stored.startsWith(QStringLiteral("DB-Server-Version       : ") + version + CRLF
        + QStringLiteral("OCI                     : libpq.so.5 ")))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("DB User                 : ") + user + QLatin1Char('@')));
    EXPECT_FALSE(stored.contains(QStringLiteral("Geheim123")));

    QString error;
    EXPECT_EQ(conn.login(QStringLiteral("nosuchuser"), QStringLiteral("x"), alias, error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("password=***")));
    EXPECT_FALSE(error.contains(QStringLiteral("Geheim123")));
}

// The reason the server or the client library gives may repeat the alias; its password stays hidden there too, in
// the language of the machine (German quotes the value as »Tiger42%zz«, English as "Tiger42%zz").
TEST_F(DBConnect, ARefusedLogOnNeverShowsThePasswordOfItsAlias)
{
    const QString aliases[] = {
        QStringLiteral("postgresql://scott:Tiger42@db.invalid/tavek"),
        db->conninfo() + QStringLiteral(" dbname=tavek_gibt_es_nicht password=Tiger42"),
        // A "%" that starts no escape: the client library quotes the part it could not decode.
        QStringLiteral("postgresql://scott:Tiger42%zz@db.invalid/tavek?connect_timeout=5"),
        QStringLiteral("postgresql://scott@db.invalid/tavek?password=Tiger42%zz"),
    };
    const std::string before = setlocale(LC_MESSAGES, nullptr);
    for (const char *language : { "C.UTF-8", "de_DE.UTF-8" }) {
        ASSERT_NE(setlocale(LC_MESSAGES, language), nullptr) << language << " is not installed";
        for (const QString &alias : aliases) {
            SCOPED_TRACE(language + (": " + alias.toStdString()));
            TovkODACConnection conn;
            ASSERT_EQ(conn.Init(writeConnFile(user, alias)), 0);
            QString error;
            EXPECT_EQ(conn.login(user, QStringLiteral("x"), alias, error), -1);
            EXPECT_TRUE(error.startsWith(QStringLiteral("connect: ORA-"))) << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("Tiger42"))) << error.toStdString();
        }
    }
    setlocale(LC_MESSAGES, before.c_str());
}

TEST_F(DBConnect, SendInitInfoGoesToTheDebugMonitor)
{
    const ScopedHost host;
    host->setGloParam(QStringLiteral("GloUser"), QStringLiteral("meier"));
    host->setGloParam(QStringLiteral("GloUserName"), QStringLiteral("Hans Meier"));
    DebugLogCapture monitor;
    TovkODACConnection conn;
    logOn(conn);
    ASSERT_TRUE(FindDebugLogWindow());
    monitor.clear();
    conn.SendInitInfo();
    const QString alias = db->conninfo();
    EXPECT_EQ(monitor.lines(),
        QStringList { QStringLiteral("COMMAND#init\r\ndb_user=") + user + QStringLiteral("\r\ndb_alias=") + alias
            + QStringLiteral("\r\napp_Caption=") + user + QLatin1Char('@') + alias
            + QStringLiteral("\r\napp_user=meier\r\napp_username=Hans Meier\r\n") });
}

TEST_F(DBConnect, SettingsFollowTheConnection)
{
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(writeConnFile(user)), 0);
    conn.setUser(QStringLiteral("scott"));
    conn.setPassword(QStringLiteral("tiger"));
    EXPECT_EQ(conn.getUser(), QStringLiteral("scott"));
    EXPECT_EQ(conn.Ini()->sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(conn.Ini()->sIniPassw, QStringLiteral("tiger"));

    // Switching the log on makes sure that at least one kind of statement is shown.
    struct Case {
        bool beforeOpen, afterOpen, on;
        bool expectedAfterOpen;
    } cases[] = { { false, false, true, true }, { true, false, true, false }, { false, false, false, false } };
    for (const Case &c : cases) {
        conn.Ini()->bShowBeforeOpenSql = c.beforeOpen;
        conn.Ini()->bShowAfterOpenSql = c.afterOpen;
        conn.setProtUse(c.on);
        EXPECT_EQ(conn.getProtUse(), c.on);
        EXPECT_EQ(conn.Ini()->bShowAfterOpenSql, c.expectedAfterOpen) << c.beforeOpen << c.on;
    }
}

TEST_F(DBConnect, UnicodeSettingSwitchesTheSession)
{
    TovkODACConnection plain;
    ASSERT_EQ(plain.Init(writeConnFile(user)), 0);
    EXPECT_FALSE(plain.Session()->Options.UseUnicode);
    TovkODACConnection wide;
    ASSERT_EQ(
        wide.Init(writeConnFile(user, QString(), { QStringLiteral("[Options]"), QStringLiteral("UseUnicode=1") })), 0);
    EXPECT_TRUE(wide.Session()->Options.UseUnicode);
    EXPECT_TRUE(wide.Session()->Options.UnicodeEnvironment);
    EXPECT_TRUE(wide.Session()->ClobAsWideMemo);
}

} // namespace
