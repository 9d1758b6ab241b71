// The built libovksys.so, loaded with dlopen as the updater loads it, against the real cluster: the connect state
// through every call order, each export's codes, the decoding of the text arguments, the result buffer, and what a
// hostile caller may pass.
#include "sys/ovksys/ovksysExports.h"

#include "platform/win/winAnsi.h"
#include "sys/ovksys/iniConv_Lib.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// The UTF-8 byte order mark. The library reads a text argument that starts with it as UTF-8 and
// any other as Windows-1252.
const QByteArray Mark("\xEF\xBB\xBF");

// The nine exports of the loaded library, bound by name.
struct Ovksys {
    // The types are taken from the header's declarations, so a changed signature carries over to
    // the calls below. Inside decltype nothing is evaluated, so the test does not have to be
    // linked with the exports.
    decltype(&::Connect) Connect = nullptr;
    decltype(&::Disconnect) Disconnect = nullptr;
    decltype(&::SetParams) SetParams = nullptr;
    decltype(&::GetParam) GetParam = nullptr;
    decltype(&::StructUpdateRequired) StructUpdateRequired = nullptr;
    decltype(&::ExecIniScript) ExecIniScript = nullptr;
    decltype(&::RunIniConvert) RunIniConvert = nullptr;
    decltype(&::GetBL) GetBL = nullptr;
    decltype(&::ExecNativeScript) ExecNativeScript = nullptr;
};

// The pointer's type is deduced from the member it is stored in, so a name must be passed with its
// own member: dlsym knows no types and would bind a wrong pair without complaint.
template <class F> void bind(void *handle, F &function, const char *name)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    ASSERT_NE(function, nullptr) << name;
}

QByteArray ansi(const QString &text)
{
    return ansiFromString(text);
}

QByteArray marked(const QString &text)
{
    return Mark + text.toUtf8();
}

// The library is loaded once for all tests and holds its connect state itself, so that state would
// pass from one test to the next. Disconnect before and after each test brings it back to "not
// connected", while the tables and the folder are made anew.
class OvksysExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        user = db->scalar(QStringLiteral("SELECT current_user"));
        // RTLD_NOW resolves every symbol at loading, so a missing one fails here and not in the
        // middle of a test. RTLD_LOCAL keeps the library's symbols from serving others.
        handle = dlopen(OVKSYS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        bind(handle, lib.Connect, "Connect");
        bind(handle, lib.Disconnect, "Disconnect");
        bind(handle, lib.SetParams, "SetParams");
        bind(handle, lib.GetParam, "GetParam");
        bind(handle, lib.StructUpdateRequired, "StructUpdateRequired");
        bind(handle, lib.ExecIniScript, "ExecIniScript");
        bind(handle, lib.RunIniConvert, "RunIniConvert");
        bind(handle, lib.GetBL, "GetBL");
        bind(handle, lib.ExecNativeScript, "ExecNativeScript");
    }
    static void TearDownTestSuite()
    {
        // The pointer is null when loading failed. Otherwise the library's session is closed
        // before the database object goes.
        if (lib.Disconnect)
            lib.Disconnect();
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        lib.Disconnect();
        // Each test starts with one record, version 1 and gkz2 "09", and with an empty vis_d91, so
        // the counts that entries() gives belong to the running test alone.
        db->exec(QStringLiteral("DROP TABLE IF EXISTS vis_s00; DROP TABLE IF EXISTS t_native;"
                                "CREATE TABLE vis_s00 (db_version varchar(30), gkz2 varchar(2000), "
                                "kat_version varchar(30));"
                                "INSERT INTO vis_s00 VALUES ('1', '09', 'alt'); TRUNCATE vis_d91"));
        writeConnectionFile(path("conn.ini"), user, db->conninfo());
    }
    void TearDown() override { lib.Disconnect(); }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QByteArray conn() const { return marked(path("conn.ini")); }
    int connect(const QByteArray &params = QByteArray()) const
    {
        // The temporary byte arrays live until the end of the full expression, so the pointers are
        // valid for the whole call but not after it.
        return lib.Connect(conn().constData(), params.constData(), marked(path("update.log")).constData());
    }
    // A script file with [App] lines and further sections; each call writes a file of its own.
    QByteArray ini(const char *app, const char *sections = "")
    {
        // The counter gives update1.ini, update2.ini and so on, so a script made earlier in a test
        // is not overwritten by a later one.
        const QString name = path("update%1.ini").arg(++scripts);
        writeFile(name, QByteArray("[App]\r\n") + app + "\r\n" + sections);
        return marked(name);
    }
    // Copies the answer at once, so that a later call into the library cannot change a value a
    // test still holds.
    static QByteArray param(const char *name) { return QByteArray(lib.GetParam(name)); }
    // The codes of the three calls that need a connection, and GetParam's answer.
    static QString stateAnswers()
    {
        // A preset text shows whether GetBL wrote through the pointer. Without a connection the
        // whole answer reads "-1 -1 -1 '' unberührt", and after a refused login the three codes
        // are 112. The script's name does not matter, since the state is answered before the file
        // is looked for.
        const char *text = "unberührt";
        const int setParams = lib.SetParams("StructUpdateAllowed=1");
        const int getBL = lib.GetBL(&text);
        const int exec = lib.ExecIniScript("update.ini");
        return QStringLiteral("%1 %2 %3 '%4' %5")
            .arg(setParams)
            .arg(getBL)
            .arg(exec)
            .arg(QString::fromLatin1(lib.GetParam("USER")))
            .arg(QString::fromUtf8(text));
    }
    // The sessions of the database besides the one that counts them.
    static int sessions()
    {
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
            .toInt();
    }
    // The backend of a closed or refused session leaves pg_stat_activity shortly after the client has gone: the
    // count is taken again until it is the expected one or five seconds have passed; a session left open stays.
    static int sessionsSettlingTo(int expected)
    {
        const QDeadlineTimer deadline(5000);
        int count = sessions();
        while (count != expected && !deadline.hasExpired()) {
            QThread::msleep(20);
            count = sessions();
        }
        return count;
    }
    // Counts the run log's entries with this code in the database table, not in the log file.
    static int entries(const char *code)
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = '%1'").arg(QLatin1String(code)))
            .toInt();
    }

    // Static, because the set-up for the whole suite runs before any fixture object exists. The
    // folder and the script counter below are new for each test.
    static TestDatabase *db;
    static QString user;
    static void *handle;
    static Ovksys lib;
    QTemporaryDir dir;
    int scripts = 0;
};

TestDatabase *OvksysExports::db = nullptr;
QString OvksysExports::user;
void *OvksysExports::handle = nullptr;
Ovksys OvksysExports::lib;

TEST_F(OvksysExports, BeforeAnyConnectTheCallsAnswerMinusOneAndAnEmptyParameter)
{
    EXPECT_EQ(stateAnswers(), QStringLiteral("-1 -1 -1 '' unberührt"));
    // Disconnect without a connection is allowed, also twice in a row, and changes nothing.
    lib.Disconnect();
    lib.Disconnect();
    EXPECT_EQ(stateAnswers(), QStringLiteral("-1 -1 -1 '' unberührt"));
}

TEST_F(OvksysExports, AFailedConnectIsTheStateUntilDisconnect)
{
    writeFile(path("garbage.ini"), QByteArray("\x00\xFF[[[Login\r\n=\r\n\x01\x02", 14));
    writeFile(path("mssql.ini"), "[Login]\r\nOracle=0\r\n");
    writeConnectionFile(path("nobody.ini"), QStringLiteral("kein_benutzer"), db->conninfo());
    // Only the database's name is exchanged; the host and the user stay right, so the server is
    // reached and refuses the database.
    writeConnectionFile(
        path("nodb.ini"), user, QString(db->conninfo()).replace(db->name(), QStringLiteral("keine_datenbank")));
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    struct Case {
        const char *file;
        int code;
    };
    // The codes tell how far Connect came: 110 for a file that cannot be read, which includes a
    // folder of that name, 111 for a file whose content is refused, and 112 for a login that the
    // server refuses.
    const Case cases[] = {
        { "fehlt.ini", 110 },
        { "folder.ini", 110 },
        { "garbage.ini", 111 },
        { "mssql.ini", 111 },
        { "nobody.ini", 112 },
        { "nodb.ini", 112 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lib.Connect(marked(path(c.file)).constData(), "", ""), c.code) << c.file;
        // The one argument replaces all three %1, so each call must repeat the code of the failed
        // Connect.
        EXPECT_EQ(stateAnswers(), QStringLiteral("%1 %1 %1 '' unberührt").arg(c.code)) << c.file;
        EXPECT_EQ(sessionsSettlingTo(0), 0) << c.file;
        lib.Disconnect();
        EXPECT_EQ(stateAnswers(), QStringLiteral("-1 -1 -1 '' unberührt")) << c.file;
    }
}

// A connection file that the set-up refuses: the caller learns why through CONNECT_ERROR, in every state until the
// next Connect or Disconnect, and the log file keeps it.
TEST_F(OvksysExports, TheReasonOfARefusedConnectionFileAnswersAndStaysInTheLogFile)
{
    // The other entries are filled in, so that Oracle=0 is the reason given. The second file lacks
    // only the password.
    writeFile(path("mssql.ini"), "[Login]\r\nOracle=0\r\nUser=x\r\nAlias=" + db->conninfo().toUtf8() + "\r\n");
    writeFile(path("ohne.ini"), "[Login]\r\nUser=x\r\nAlias=tavek\r\n");
    const struct {
        const char *file;
        const char *reason;
    } cases[] = {
        { "mssql.ini", "Der MSSQL-Server wird in dieser Version der DLL nicht mehr unterstützt." },
        { "ohne.ini", "Fehler in Connectiondatei: es wurde kein Passwort angegeben" },
    };
    for (const auto &c : cases) {
        // Without this the second pass could find log lines of the first.
        QFile::remove(path("update.log"));
        EXPECT_EQ(lib.Connect(marked(path(c.file)).constData(), "", marked(path("update.log")).constData()), 111);
        // Compared as Windows-1252 bytes, since the exports answer in that encoding and the first
        // reason has umlauts.
        EXPECT_EQ(param("CONNECT_ERROR"), ansi(QString::fromUtf8(c.reason))) << c.file;
        EXPECT_EQ(param("USER"), QByteArray());
        const QString log = stringFromAnsi(readFile(path("update.log")));
        EXPECT_TRUE(log.contains(u"Fehler beim Connect " + QString::fromUtf8(c.reason))) << log.toStdString();
        EXPECT_TRUE(log.contains(u"Update beendet am/um")) << log.toStdString();
        lib.Disconnect();
        EXPECT_EQ(param(" connect_error "), QByteArray());
    }
    // No Disconnect stands between the refused and the successful Connect, so it is the new
    // Connect itself that clears the reason.
    EXPECT_EQ(lib.Connect(marked(path("mssql.ini")).constData(), "", ""), 111);
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(param("CONNECT_ERROR"), QByteArray());
}

TEST_F(OvksysExports, ALogFileThatCannotBeWrittenLeavesTheEntriesToTheDatabase)
{
    const QByteArray logFile = marked(path("fehlt/ordner/update.log"));
    // The log file's folder does not exist. Connect succeeds all the same, and the entries still
    // reach the database.
    EXPECT_EQ(lib.Connect(conn().constData(), "", logFile.constData()), 0);
    EXPECT_EQ(lib.ExecIniScript(ini("DB_Version=1").constData()), 0);
    lib.Disconnect();
    EXPECT_EQ(entries("UPDATE_END"), 1);
}

TEST_F(OvksysExports, WhileConnectedTheParametersAndTheStateCodeAnswer)
{
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(param("USER"), user.toUtf8());
    // Parameter names are matched without regard to case and to blanks around them.
    EXPECT_EQ(param(" database "), db->name().toUtf8());
    EXPECT_EQ(param("Server_Name"), conninfoHost(db->conninfo()).toUtf8());
    EXPECT_EQ(param("logfile_name"), ansi(path("update.log")));
    EXPECT_EQ(param("IsMSSQL"), QByteArray("0"));
    for (const char *unknown : { "SERVER", "" })
        EXPECT_EQ(param(unknown), QByteArray()) << unknown;
    // The empty name counts as unknown like any other, so the two questions above leave two
    // entries.
    EXPECT_EQ(entries("UPDATE_PARAM_NAME_UNKNOWN"), 2);

    const char *text = nullptr;
    EXPECT_EQ(lib.GetBL(&text), 0);
    EXPECT_STREQ(text, "09");
    // One unknown name makes the call return 300 although the other line is valid. Empty lines, as
    // in the next call, are no error.
    EXPECT_EQ(lib.SetParams("StructUpdateAllowed=1\r\nUnbekannt=1"), 300);
    EXPECT_EQ(lib.SetParams("\r\nDEBUG=0\r\n"), 0);
    EXPECT_EQ(lib.ExecIniScript(ini("DB_Version=1").constData()), 0);
    EXPECT_GT(sessions(), 0);
    lib.Disconnect();
    EXPECT_EQ(sessionsSettlingTo(0), 0);
    // A session that runs one script logs two starts but a single end, which is written when the
    // session closes.
    EXPECT_EQ(entries("UPDATE_START"), 2);
    EXPECT_EQ(entries("UPDATE_END"), 1);
}

TEST_F(OvksysExports, ASecondConnectClosesTheFirstSessionAndItsRunLog)
{
    ASSERT_EQ(connect(), 0);
    // The number of sessions for one connection is measured instead of assumed, so the check below
    // holds whatever the library opens.
    const int one = sessions();
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(sessionsSettlingTo(one), one);
    EXPECT_EQ(entries("UPDATE_END"), 1);
    // Even a Connect that fails on its file first closes the session before it, which therefore
    // gets its end entry.
    EXPECT_EQ(lib.Connect("fehlt.ini", "", ""), 110);
    EXPECT_EQ(sessionsSettlingTo(0), 0);
    EXPECT_EQ(entries("UPDATE_END"), 2);
}

TEST_F(OvksysExports, StructUpdateRequiredAndExecNativeScriptWorkInEveryStateAndLeaveIt)
{
    const QByteArray same = ini("DB_Version=1");
    writeFile(path("native.sql"), "create table t_native (n integer);\r\ninsert into t_native values (7);\r\n");
    writeFile(path("bad.sql"), "insert into t_fehlt values (1);\r\n");
    const QByteArray missing = marked(path("fehlt.ini"));
    int connected = 0;
    // The states are not connected, refused login and connected. Each pass ends with Disconnect,
    // so the next one starts from -1 again.
    for (const int state : { -1, 112, 0 }) {
        if (state == 112) {
            writeConnectionFile(path("nobody.ini"), QStringLiteral("kein_benutzer"), db->conninfo());
            ASSERT_EQ(lib.Connect(marked(path("nobody.ini")).constData(), "", ""), 112);
        }
        if (state == 0) {
            ASSERT_EQ(connect(), 0);
            connected = sessions();
        }
        // The connection file is checked first: if it is missing the answer is 110, and a missing
        // script gives 131 only once the connection file has been read.
        EXPECT_EQ(lib.StructUpdateRequired(missing.constData(), same.constData()), 110) << state;
        EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), missing.constData()), 131) << state;
        // The database record holds version 1, so the same version needs no update (0), version 2
        // needs one (1), and an empty version is an error (122).
        EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), same.constData()), 0) << state;
        EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), ini("DB_Version=2").constData()), 1) << state;
        EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), ini("DB_Version=").constData()), 122) << state;
        EXPECT_EQ(lib.ExecNativeScript(missing.constData(), marked(path("native.sql")).constData()), 110) << state;
        EXPECT_EQ(lib.ExecNativeScript(conn().constData(), missing.constData()), 131) << state;
        EXPECT_EQ(lib.ExecNativeScript(conn().constData(), marked(path("bad.sql")).constData()), -1) << state;
        // The script creates this table itself, so the one from the pass before must go first.
        db->exec(QStringLiteral("DROP TABLE IF EXISTS t_native"));
        EXPECT_EQ(lib.ExecNativeScript(conn().constData(), marked(path("native.sql")).constData()), 0) << state;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT n FROM t_native")), QStringLiteral("7")) << state;
        // An empty parameter text changes nothing and returns the state's code, which makes it a
        // probe for the state.
        EXPECT_EQ(lib.SetParams(""), state) << "the state stays";
        // Both calls log on with sessions of their own. When they have returned, only the session
        // opened by Connect may be left.
        const int expected = state == 0 ? connected : 0;
        EXPECT_EQ(sessionsSettlingTo(expected), expected) << state;
        lib.Disconnect();
    }
}

// The call logs off before it returns: work that the server refuses at the commit, as at a deferred constraint, is
// gone then, so the call fails.
TEST_F(OvksysExports, ExecNativeScriptFailsWhenTheServerRefusesTheScriptsWorkAtItsCommit)
{
    // A deferred foreign key is checked at the commit. The row with 5 has no parent, yet its
    // insert succeeds as a statement and the error comes only when the work is to be made
    // permanent.
    db->exec(QStringLiteral("DROP TABLE IF EXISTS t_kind; DROP TABLE IF EXISTS t_eltern;"
                            "CREATE TABLE t_native (n integer); CREATE TABLE t_eltern (id integer PRIMARY KEY);"
                            "CREATE TABLE t_kind (e integer REFERENCES t_eltern DEFERRABLE INITIALLY DEFERRED)"));
    writeFile(path("waise.sql"), "insert into t_native values (7);\r\ninsert into t_kind values (5);\r\n");
    EXPECT_EQ(lib.ExecNativeScript(conn().constData(), marked(path("waise.sql")).constData()), -1);
    // The valid row is gone as well, because both inserts belong to the transaction that was
    // refused.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_native")), QStringLiteral("0"));
    // The set-up of the next test drops only vis_s00 and t_native, so these two are removed here,
    // the referencing table first.
    db->exec(QStringLiteral("DROP TABLE t_kind; DROP TABLE t_eltern"));
}

TEST_F(OvksysExports, NullPointersAreEmptyTexts)
{
    EXPECT_EQ(lib.Connect(nullptr, nullptr, nullptr), 110);
    lib.Disconnect();
    EXPECT_EQ(lib.StructUpdateRequired(nullptr, nullptr), 110);
    EXPECT_EQ(lib.ExecNativeScript(nullptr, nullptr), 110);
    EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), nullptr), 131);
    EXPECT_EQ(lib.ExecNativeScript(conn().constData(), nullptr), 131);
    EXPECT_EQ(lib.RunIniConvert(nullptr), 77);
    EXPECT_STREQ(lib.GetParam(nullptr), "");
    // GetBL with nowhere to put its text still answers the state: -1 here and 0 once connected.
    EXPECT_EQ(lib.GetBL(nullptr), -1);

    ASSERT_EQ(lib.Connect(conn().constData(), nullptr, nullptr), 0);
    EXPECT_STREQ(lib.GetParam(nullptr), "");
    // Connect was given no log file, so this known parameter has an empty value.
    EXPECT_STREQ(lib.GetParam("LOGFILE_NAME"), "");
    EXPECT_EQ(lib.SetParams(nullptr), 0);
    EXPECT_EQ(lib.GetBL(nullptr), 0);
    EXPECT_EQ(lib.ExecIniScript(nullptr), 131);
}

TEST_F(OvksysExports, AnOverlongArgumentIsReadWholeAndRefusedForWhatItNames)
{
    // Each "ä" takes two bytes in UTF-8, so the argument is over 200,000 bytes long. The codes
    // expected are those of a missing file or an unknown name, not a code for the length.
    const QByteArray longPath = marked(dir.path() + u'/' + QString(100000, u'ä'));
    EXPECT_EQ(lib.Connect(longPath.constData(), longPath.constData(), longPath.constData()), 110);
    EXPECT_EQ(lib.StructUpdateRequired(longPath.constData(), longPath.constData()), 110);
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(lib.ExecIniScript(longPath.constData()), 131);
    EXPECT_STREQ(lib.GetParam(longPath.constData()), "");
    EXPECT_EQ(lib.SetParams(longPath.constData()), 300);
}

TEST_F(OvksysExports, TextsWithTheMarkAreUtf8AndOthersWindows1252)
{
    // Both special characters exist in Windows-1252 as one byte each but take two and three bytes
    // in UTF-8, so reading them in the wrong encoding gives another path.
    const QString folder = path("Müller €");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeConnectionFile(folder + QStringLiteral("/conn.ini"), user, db->conninfo());
    const QString file = folder + QStringLiteral("/conn.ini");
    struct Case {
        QByteArray bytes;
        int code;
    };
    const Case cases[] = {
        { marked(file), 0 },
        { ansi(file), 0 },
        // UTF-8 without the mark is read in Windows-1252 and names another file.
        { file.toUtf8(), 110 },
    };
    for (const Case &c : cases) {
        // The log argument is a folder here; the library then writes update.log inside it, as the
        // answer below shows.
        EXPECT_EQ(lib.Connect(c.bytes.constData(), "", marked(folder).constData()), c.code) << c.bytes.constData();
        if (c.code == 0) {
            EXPECT_EQ(param("LOGFILE_NAME"), ansi(folder + QStringLiteral("/update.log")));
        }
        lib.Disconnect();
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/update.log")));
}

TEST_F(OvksysExports, AValueThatDoesNotFitTheResultBufferIsRefusedNotCut)
{
    // A log file name of exactly 1,024 bytes in Windows-1252 ("€" is one byte there, three in UTF-8).
    QString folder = dir.path();
    // Each pass adds 81 bytes in Windows-1252, and the loop ends between 924 and 1004, which
    // leaves room for a slash and a file name of 19 to 99 letters. One folder name is 240 bytes in
    // UTF-8, below the usual limit of 255.
    while (ansi(folder).size() < 1024 - 100)
        folder += u'/' + QString(80, u'€');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = folder + u'/' + QString(1024 - ansi(folder).size() - 1, u'x');
    // With no extra letter the name has 1024 bytes and is answered whole; with one it has 1025 and
    // the answer is empty.
    for (const int extra : { 0, 1 }) {
        const QString logFile = name + QString(extra, u'y');
        ASSERT_EQ(lib.Connect(conn().constData(), "", marked(logFile).constData()), 0);
        const QByteArray answer = param("LOGFILE_NAME");
        EXPECT_EQ(answer.size(), extra ? 0 : 1024);
        EXPECT_EQ(answer, extra ? QByteArray() : ansi(logFile));
        lib.Disconnect();
    }
    EXPECT_EQ(entries("UPDATE_RESULT_TOO_LONG"), 1);

    ASSERT_EQ(connect(), 0);
    // The column counts characters, and "Ä" is one byte in Windows-1252, so the size is also the
    // length of the answer. A value that is too long gives 135 and leaves the caller's pointer
    // alone.
    for (const int size : { 1024, 1025 }) {
        db->exec(QStringLiteral("UPDATE vis_s00 SET gkz2 = repeat('Ä', %1)").arg(size));
        const char *text = "unberührt";
        EXPECT_EQ(lib.GetBL(&text), size == 1024 ? 0 : 135);
        EXPECT_EQ(std::strlen(text), size == 1024 ? 1024u : std::strlen("unberührt"));
    }
}

TEST_F(OvksysExports, AnExceptionInsideAnExportBecomes111AndLeavesTheState)
{
    ASSERT_EQ(connect(), 0);
    // The record's table stays (a missing one means a database still to be built); its version column goes.
    db->exec(QStringLiteral("ALTER TABLE vis_s00 RENAME COLUMN db_version TO db_version_weg"));
    const char *text = "unberührt";
    // Reading the missing column fails inside the library. The exception must not cross the C
    // interface, so it becomes a code, and the text pointer stays as it was.
    EXPECT_EQ(lib.GetBL(&text), 111);
    EXPECT_STREQ(text, "unberührt");
    // The check got as far as reading: an internal error, in the run log of the connected session.
    EXPECT_EQ(lib.StructUpdateRequired(conn().constData(), ini("DB_Version=1").constData()), 101);
    EXPECT_EQ(entries("UPDATE_INTERN"), 1);
    EXPECT_EQ(param("USER"), user.toUtf8());
    // With the column back, the same session answers again without a new Connect, so the failed
    // read has not spoilt it.
    db->exec(QStringLiteral("ALTER TABLE vis_s00 RENAME COLUMN db_version_weg TO db_version"));
    EXPECT_EQ(lib.GetBL(&text), 0);
}

TEST_F(OvksysExports, AStructureUpdateNeedsAUserAndAPasswordInTheLastConnect)
{
    // The script raises the version itself, so the record shows afterwards whether it ran. The ini
    // names it without a folder, and it lies beside the ini.
    writeFile(path("to2.sql"), "update vis_s00 set db_version = '2';\r\n");
    const QByteArray script = ini("DB_Version=2\r\nDB_UpdateVersion=1", "[SCRIPT]\r\na=S;to2.sql\r\n");
    struct Case {
        QByteArray params;
        int code;
    };
    const QByteArray login = "USER=" + user.toUtf8() + ";PASSWORD=";
    // An absent password, an empty one and one of blanks only are all treated as missing. Connect
    // accepts them, and the refusal comes only when the script wants to change the structure.
    const Case cases[] = {
        { QByteArray(), 126 },
        { login, 126 },
        { login + "   ", 126 },
        // The password is the rest of the text: ";" and blanks belong to it.
        { Mark + " user = " + user.toUtf8() + " ; password= a;b c ", 0 },
    };
    for (const Case &c : cases) {
        // Puts the version back, so that each case has an update from 1 to 2 ahead of it.
        db->exec(QStringLiteral("UPDATE vis_s00 SET db_version = '1'"));
        ASSERT_EQ(connect(c.params), 0) << c.params.constData();
        EXPECT_EQ(param("USER"), user.toUtf8());
        // The permission is given in every case, so that only the login data decide the result.
        EXPECT_EQ(lib.SetParams("StructUpdateAllowed=1"), 0);
        EXPECT_EQ(lib.ExecIniScript(script.constData()), c.code) << c.params.constData();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT db_version FROM vis_s00")), c.code ? u"1"_qs : u"2"_qs);
        lib.Disconnect();
    }
}

TEST_F(OvksysExports, RunIniConvertWritesTheConnectionFileAndLeavesTheConnectState)
{
    QTemporaryDir config;
    // The registration is looked up below this folder, so the conversion sees the one written here
    // and not the user's own.
    const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("tavek/registry"))));
    ASSERT_TRUE(QDir().mkpath(path("Varnel")));
    ASSERT_TRUE(QDir().mkpath(path("App")));
    writeFile(config.filePath(QStringLiteral("tavek/registry/HKEY_CURRENT_USER.ini")),
        ansi(QStringLiteral("[SOFTWARE\\Classes\\CLSID\\") + kVarnelSrvClassId
            + QStringLiteral("\\LocalServer32]\r\n@=") + path("Varnel/VarnelSrv.exe") + QStringLiteral("\r\n")));
    // The least the conversion needs: a user, an alias and no password. The missing settings are
    // no error.
    writeFile(path("Varnel/VarnelSrv.ini"), "[login]\r\nuser=SCOTT\r\nalias=tavek\r\n[app]\r\nUseUdl=0\r\n");
    writeFile(path("Varnel/VarnelSrv.udl"), "[oledb]\r\n");
    writeFile(path("App/tavek.ini"), "[App]\r\nTitel=TAVEK\r\n");

    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(lib.RunIniConvert(marked(path("App/tavek.ini")).constData()), 0);
    EXPECT_TRUE(readFile(path("App/tavekip_conn.ini")).contains("User=SCOTT"));
    // The session from Connect still answers with its own user, not with the SCOTT just written to
    // the new file.
    EXPECT_EQ(param("USER"), user.toUtf8());
    EXPECT_EQ(lib.RunIniConvert(marked(path("App/fehlt/tavek.ini")).constData()), 77);
    lib.Disconnect();
    // The conversion needs no connection and makes none: it succeeds after Disconnect, and the
    // state is still -1 afterwards.
    EXPECT_EQ(lib.RunIniConvert(marked(path("App/tavek.ini")).constData()), 0);
    EXPECT_EQ(lib.SetParams(""), -1);
}

} // namespace
