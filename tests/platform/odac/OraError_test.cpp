// Error kinds come from the server's structured fields and libpq's connection state, never from message texts:
// this program runs with German client messages (see CMakeLists.txt) against a second cluster whose server
// speaks German, and must get the numbers that the English test cluster gives.
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

// Sends the same failing statements to a German-speaking server and an English one and compares
// the error numbers, then does the same for failed log-ons and for the foreign-key side decision.
// The fixture starts both servers once per suite and gives them the schema below, so each
// statement breaks the same rule on both. raisedBy and raisedByLogOn turn a thrown EOraError into
// a plain Raised value that the tables of cases compare. The cases of one table share a session
// and its rows, so a case added there must fail without leaving changes that later cases would
// meet.
const char *const schema = "CREATE TABLE probe (id integer PRIMARY KEY, txt varchar(3));"
                           "CREATE TABLE parent (id integer PRIMARY KEY);"
                           "CREATE TABLE child (id integer PRIMARY KEY,"
                           "  parent_id integer CONSTRAINT child_parent REFERENCES parent);"
                           "CREATE TABLE tree (id integer PRIMARY KEY, up integer CONSTRAINT tree_up REFERENCES tree);"
                           "CREATE FUNCTION refuse() RETURNS integer LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'gesperrt' USING ERRCODE = 'O2001'; END $$;"
                           "INSERT INTO probe VALUES (1, 'a'); INSERT INTO parent VALUES (1);"
                           "INSERT INTO child VALUES (1, 1); INSERT INTO tree VALUES (1, NULL), (2, 1);";

// The role that must give a password on the German cluster.
const char *const passwordRole = "tavek_login";

// Opens its own connection for each call. A string of several statements, such as the schema, runs
// as one transaction, which ALTER SYSTEM does not allow, so that statement needs a call to itself.
// A failed ASSERT leaves this function but not its caller, which goes on with its next step.
void runSql(const QString &conninfo, const QString &sql)
{
    // PQconnectdb hands back an object even when the log-on fails, and PQfinish must release it in
    // both cases.
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo.toUtf8().constData()), &PQfinish);
    ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.toUtf8().constData()), &PQclear);
    const auto status = PQresultStatus(result.get());
    // Commands such as CREATE end with PGRES_COMMAND_OK, while SELECT pg_reload_conf() returns a
    // row and ends with PGRES_TUPLES_OK.
    ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
}

// Runs the cluster script and returns what it prints, without the line end, so that a printed
// conninfo can be used as it stands. A failure is recorded with EXPECT, because ASSERT cannot be
// used in a function that returns a value; the caller then gets whatever was printed.
QString pgCluster(const QStringList &arguments)
{
    QProcess process;
    process.start(sourcePath(QStringLiteral("scripts/pg-cluster")), arguments);
    // The limit is two minutes. The exit code means something only once the process has ended,
    // hence the order of the two tests in the next line.
    const bool ended = process.waitForFinished(120000);
    EXPECT_TRUE(ended && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A second private cluster whose server writes German messages; only passwordRole must give its password.
class GermanCluster {
public:
    // The language setting and the log-on rule are both in place before the one reload that brings
    // them into force. Everything here logs on through conninfo(), whose user the new rule does
    // not name, so these connections work before and after the reload.
    GermanCluster()
    {
        pgCluster({ QStringLiteral("start"), m_dir.path() });
        runSql(conninfo(), "ALTER SYSTEM SET lc_messages = 'de_DE.UTF-8'");
        runSql(conninfo(), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'richtig'").arg(passwordRole));
        const QString hba = m_dir.filePath(QStringLiteral("data/pg_hba.conf"));
        // PostgreSQL takes the first line of pg_hba.conf that matches, so the new one goes in
        // front. A socket log-on as tavek_login stops at "local all tavek_login scram-sha-256";
        // other roles fall through to the old lines.
        writeFile(hba, QStringLiteral("local all %1 scram-sha-256\n").arg(passwordRole).toUtf8() + readFile(hba));
        runSql(conninfo(), "SELECT pg_reload_conf()");
        runSql(conninfo(), schema);
        waitForReload();
    }
    // The body of a destructor runs before the members are destroyed, so the server stops while
    // its folder still exists; m_dir removes the folder afterwards.
    ~GermanCluster() { pgCluster({ QStringLiteral("stop"), m_dir.path() }); }

    // Nothing is cached: each call runs the script again.
    QString conninfo(const QString &database = QStringLiteral("postgres")) const
    {
        return pgCluster({ QStringLiteral("conninfo"), m_dir.path(), database });
    }
    // The folder of the server's socket: the cluster's folder, or postgres's folder for it when run as root.
    QString socketFolder() const
    {
        const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
            PQconninfoParse(conninfo().toUtf8().constData(), nullptr), &PQconninfoFree);
        // The array from PQconninfoParse ends with an entry whose keyword is null. A text that
        // cannot be parsed gives a null array, which skips the loop and returns an empty string.
        for (const PQconninfoOption *option = options.get(); option && option->keyword; ++option)
            if (qstrcmp(option->keyword, "host") == 0 && option->val)
                return QString::fromUtf8(option->val);
        return QString();
    }

private:
    // The server reads its settings again a moment after it was asked to.
    void waitForReload() const
    {
        // Logs on without a password until the server asks for one, which shows that the new rule
        // is in force. Without this wait the first log-on cases could still meet the old rules.
        // The pauses add up to 10 seconds (100 times 100 ms) before the failure is recorded.
        const QByteArray login = (conninfo() + QStringLiteral(" user=") + passwordRole).toUtf8();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(login.constData()), &PQfinish);
            if (PQconnectionNeedsPassword(conn.get()))
                return;
            QThread::msleep(100);
        }
        ADD_FAILURE() << "the German cluster does not ask " << passwordRole << " for a password";
    }

    QTemporaryDir m_dir;
};

// A code of -1 means that no error was raised.
struct Raised {
    int code = -1;
    QString message;
};

// Catches EOraError alone; an exception of another type passes through and fails the test.
Raised raisedBy(TOraSession &session, const char *sql)
{
    try {
        session.execute(QString::fromUtf8(sql));
    } catch (const EOraError &e) {
        return { e.ErrorCode(), e.message() };
    }
    return {};
}

// Takes a new session for each attempt, so no state of one failed log-on reaches the next.
Raised raisedByLogOn(const QString &server)
{
    TOraSession session;
    session.Server = server;
    try {
        session.Connect();
    } catch (const EOraError &e) {
        return { e.ErrorCode(), e.message() };
    }
    return {};
}

class OraErrorUnderGerman : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        german = new GermanCluster;
        english = new TestDatabase;
        english->exec(schema);
    }
    static void TearDownTestSuite()
    {
        delete english;
        delete german;
    }

    static GermanCluster *german;
    static TestDatabase *english;
};
GermanCluster *OraErrorUnderGerman::german = nullptr;
TestDatabase *OraErrorUnderGerman::english = nullptr;

TEST_F(OraErrorUnderGerman, ServerErrorsGetTheNumbersTheyGetUnderEnglishMessages)
{
    // PostgreSQL reports both sides of a foreign key with the same SQLSTATE, 23503. Child row 2
    // names parent 7, which does not exist: 2291. Deleting parent 1 leaves child 1 without its
    // parent: 2292. The table tree refers to itself, so its name cannot decide: the insert with up
    // = 99 gives 2291, and deleting row 1, which row 2 points to, gives 2292.
    const struct {
        const char *sql;
        int code;
        bool serverText = true; // the message holds the server's own text
    } cases[] = {
        { "select * from no_such_table", 942 },
        { "insert into probe values (1, 'x')", 1 },
        { "insert into probe (txt) values ('x')", 1400 },
        { "insert into probe values (2, 'zu lang')", 12899 },
        { "select 1 frm probe", 900 },
        { "select nosuch from probe", 904 },
        { "select cast('x' as integer)", 1722 },
        { "select nosuch_function(1)", 6550 },
        { "select refuse()", 20001, false },
        { "select 1 / 0", 600 },
        // Foreign keys: the statement's kind and target tell which side broke it.
        { "insert into child values (2, 7)", 2291 },
        { "update child set parent_id = 9", 2291 },
        { "merge into child c using (select 3 as id) s on c.id = s.id when not matched then insert values (s.id, 8)",
            2291 },
        { "delete from parent", 2292 },
        { "update public.parent set id = 5", 2292 },
        { "with t as (select 1) delete from parent", 2292 },
        { "insert into tree values (3, 99)", 2291 },
        { "delete from tree where id = 1", 2292 },
    };
    TOraSession inGerman;
    inGerman.Server = german->conninfo();
    inGerman.Connect();
    TOraSession inEnglish;
    inEnglish.Server = english->conninfo();
    inEnglish.Connect();
    // All statements run in the same two sessions, so a case gets its own number only if the
    // failure before it did not leave the transaction aborted.
    for (const auto &c : cases) {
        const Raised de = raisedBy(inGerman, c.sql);
        const Raised en = raisedBy(inEnglish, c.sql);
        EXPECT_EQ(de.code, c.code) << c.sql << "\n" << de.message.toStdString();
        EXPECT_EQ(en.code, c.code) << c.sql << "\n" << en.message.toStdString();
        // The text 'gesperrt' comes from refuse() itself and is the same on both servers, so that
        // case is left out of the comparison. Its SQLSTATE O2001 is expected as 20001.
        if (c.serverText) {
            EXPECT_NE(de.message, en.message) << c.sql << ": the German server should have answered in German";
        }
    }
    inGerman.Rollback();
    inEnglish.Rollback();
}

TEST_F(OraErrorUnderGerman, FailedLogOnsGetTheirNumbersFromTheConnectionState)
{
    const QString dir = german->socketFolder();
    // The server text is put together by hand from the socket's folder, so that each case can
    // choose its own user, password, database and port.
    const QString server = QStringLiteral("host=%1 dbname=postgres").arg(dir);
    // A wrong password and a missing one both give 1017. The name of a socket file contains the
    // port, so a folder that does not exist and port 1 in the right folder both lead to a socket
    // that is not there: 12541, as for a TCP port where nobody listens.
    const struct {
        QString server;
        int code;
    } cases[] = {
        { server + QStringLiteral(" user=%1 password=falsch").arg(passwordRole), 1017 },
        { server + QStringLiteral(" user=%1").arg(passwordRole), 1017 },
        { QStringLiteral("host=%1 dbname=no_such_database").arg(dir), 12560 },
        { QStringLiteral("host=no-such-host.invalid dbname=postgres"), 12154 },
        { QStringLiteral("service=tavek_no_such_service"), 12154 },
        { QStringLiteral("host=%1/no_such_folder dbname=postgres").arg(dir), 12541 },
        { server + QStringLiteral(" port=1"), 12541 },
        { QStringLiteral("host=127.0.0.1 port=1 dbname=postgres"), 12541 },
    };
    // Where no server is reached, as with the unknown host, the unknown service and the closed
    // ports, the text is libpq's own, so the check for German covers the client's messages as well
    // as the server's.
    for (const auto &c : cases) {
        const Raised raised = raisedByLogOn(c.server);
        EXPECT_EQ(raised.code, c.code) << c.server.toStdString() << "\n" << raised.message.toStdString();
        // German texts quote names in »«, English ones in "".
        EXPECT_TRUE(raised.message.contains(u'»')) << raised.message.toStdString() << ": not a German message";
    }
    // Shows that the role can log on at all, so the 1017 cases fail because of the password.
    EXPECT_EQ(raisedByLogOn(server + QStringLiteral(" user=%1 password=richtig").arg(passwordRole)).code, -1)
        << "the right password logs on";
}

TEST(OraErrorForeignKeySide, ComesFromTheStatementsKindAndTarget)
{
    // The function works on the text alone, so these cases need no server. An UPDATE or MERGE
    // counts as referencing when its target is the table child. Unquoted names fold to lower case
    // and a schema in front is ignored, so tavek.CHILD matches; the quoted "Child" keeps its
    // capital and is another table. Comments and WITH lists, nested parentheses included, are
    // passed over to reach the DELETE behind them.
    const struct {
        const char *sql;
        ForeignKeySide side;
    } cases[] = {
        { "INSERT INTO child VALUES (1, 2)", ForeignKeySide::Referencing },
        { "COPY child (id, parent_id) FROM STDIN", ForeignKeySide::Referencing },
        { "DELETE FROM parent WHERE id = 1", ForeignKeySide::Referenced },
        { "delete from only parent", ForeignKeySide::Referenced },
        { "UPDATE child SET parent_id = 2", ForeignKeySide::Referencing },
        { "update tavek.CHILD set parent_id = 2", ForeignKeySide::Referencing },
        { "update \"child\" c set parent_id = 2", ForeignKeySide::Referencing },
        { "update \"Child\" set parent_id = 2", ForeignKeySide::Referenced },
        { "UPDATE parent SET id = 2", ForeignKeySide::Referenced },
        { "MERGE INTO child USING src ON child.id = src.id WHEN MATCHED THEN DELETE", ForeignKeySide::Referencing },
        { "MERGE INTO parent USING src ON parent.id = src.id WHEN MATCHED THEN DELETE", ForeignKeySide::Referenced },
        { "WITH x (a) AS (SELECT 1), y AS (SELECT (2)) DELETE FROM parent", ForeignKeySide::Referenced },
        { "/* Kopf */ -- Zeile\n DELETE FROM parent", ForeignKeySide::Referenced },
        // Statements that do not say what they change count as the referencing side.
        { "SELECT vorlin.loeschen(1)", ForeignKeySide::Referencing },
        { "DO $ovk1$ BEGIN DELETE FROM parent; END $ovk1$", ForeignKeySide::Referencing },
        { "", ForeignKeySide::Referencing },
    };
    for (const auto &c : cases)
        EXPECT_EQ(foreignKeySide(QString::fromUtf8(c.sql), QStringLiteral("child")), c.side) << c.sql;
}

} // namespace
