/*
 * Checks how an ini file of connection and log settings turns into the public fields of
 * TovkConnectIni, and what happens when the file is missing, unreadable or incomplete. A test
 * writes a small ini text into a temporary folder, then builds the object with true to read it at
 * once, or with false to keep the defaults until reinit is called. Results are compared through
 * the fields, through flagsOf for the switches and through getInfo for the whole listing. Raised
 * errors are turned into text by messageOf, while warnings end up in the scripted service held by
 * the fixture.
 */
#include "lib/data/ovkConnectIni.h"

#include "lib/foundation/qzvFiles.h"
#include "platform/core/Exception.h"
#include "platform/win/winAnsi.h"
#include "platform/win/winSystem.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestCipher.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Googletest builds a new fixture for each test, so the folder and its files are not shared
// between tests.
class ConnectIni : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(dir.isValid());
        // Internal warnings then reach the scripted service, whatever runs the test.
        overrideDebuggerPresent(true);
    }
    // The override is set through a free function and not held by the fixture, so it has to be
    // withdrawn explicitly.
    void TearDown() override { overrideDebuggerPresent(std::nullopt); }

    // Writes the lines as a Windows ini text and returns the file's name.
    QString writeFile(const QStringList &lines, const QString &name = QStringLiteral("conn.ini")) const
    {
        // The default name is the same on each call, so a second call within a test replaces the
        // first file. A test that needs two files at once passes a name. The :: reaches the free
        // function that this method hides.
        const QString fileName = dir.filePath(name);
        ::writeFile(fileName, ansiFromString(lines.join(CRLF) + CRLF));
        return fileName;
    }

    // A complete login: user "scott", password "tiger", database "tavek".
    static QStringList login(const QStringList &more = {})
    {
        // The extra lines follow Alias directly, so they belong to [Login] until they bring their
        // own section header. The password is stored enciphered, because plain text in Passw
        // raises an error.
        return QStringList { QStringLiteral("[Login]"), QStringLiteral("User=scott"),
            QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("tiger")), QStringLiteral("Alias=tavek") }
        + more;
    }

    // The name is appended without a separator, so the expected paths rely on GetAppDir ending in
    // one.
    static QString appPath(const QString &name) { return GetAppDir() + name; }

    QTemporaryDir dir;
    InstalledScriptedIO io;
};

// Runs the call and returns the text of the Exception it raises, or an empty string if it raises
// nothing. Tables of cases can therefore use QString() to mean "accepted". Exceptions of other
// types pass through and fail the test.
QString messageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        // A derived exception would be caught here as well, so the class name is checked too. The
        // check is not fatal, and the message is still returned.
        EXPECT_EQ(e.className(), QStringLiteral("Exception"));
        return e.message();
    }
    return QString();
}

// Gathers the seven switches so that a test can compare them in one step. The tests fill it by
// position, so a change in the order of the fields also changes the meaning of the initializers
// below.
struct Flags {
    bool oraUseUnicode, protUse, prot2File, datarequest, beforeExecute, beforeOpen, afterOpen;
};

Flags flagsOf(const TovkConnectIni &ini)
{
    // The order must match the fields of Flags. All are bool, so the compiler would not notice two
    // that were swapped.
    return { ini.bOraUseUnicode, ini.bProtUse, ini.bProt2File, ini.bShowDatarequestSql, ini.bShowBeforeExecuteSql,
        ini.bShowBeforeOpenSql, ini.bShowAfterOpenSql };
}

// EXPECT_EQ needs this operator. A new field must be added here too, or differences in it would go
// unnoticed.
bool operator==(const Flags &a, const Flags &b)
{
    return a.oraUseUnicode == b.oraUseUnicode && a.protUse == b.protUse && a.prot2File == b.prot2File
        && a.datarequest == b.datarequest && a.beforeExecute == b.beforeExecute && a.beforeOpen == b.beforeOpen
        && a.afterOpen == b.afterOpen;
}

// Googletest finds this by its name and argument type and uses it in failure messages. The
// switches appear as digits in field order, so the defaults print as {0000001}.
void PrintTo(const Flags &f, std::ostream *os)
{
    *os << "{" << f.oraUseUnicode << f.protUse << f.prot2File << f.datarequest << f.beforeExecute << f.beforeOpen
        << f.afterOpen << "}";
}

// Of the seven switches, showAfterOpenSql alone is on when the file says nothing.
const Flags defaultFlags { false, false, false, false, false, false, true };

// --- Defaults ---------------------------------------------------------------------------------------------------

TEST_F(ConnectIni, withoutReadingTheFileOnlyTheDefaultsApply)
{
    const QString missing = dir.filePath(QStringLiteral("nicht/da.ini"));
    // With false the name is stored but the file is not read, so a missing file causes no warning
    // here.
    const TovkConnectIni ini(missing, false);
    EXPECT_EQ(ini.sIniFile, missing);
    EXPECT_EQ(ini.sIniUser, QString());
    EXPECT_EQ(ini.sIniPassw, QString());
    EXPECT_EQ(ini.sIniAlias, QString());
    EXPECT_FALSE(ini.bAutoLogin);
    EXPECT_EQ(flagsOf(ini), defaultFlags);
    EXPECT_EQ(ini.sProtPath, appPath(QStringLiteral("Protfile/")));
    // The trailing blank is part of the value; the cases with a configured log name expect it as
    // well.
    EXPECT_EQ(ini.sProtFile, appPath(QStringLiteral("Protfile/Varnel ")));
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ConnectIni, aFileWithOnlyTheLoginKeepsTheLogDefaults)
{
    const QString file = writeFile(login());
    const TovkConnectIni ini(file, true);
    EXPECT_EQ(ini.sIniFile, file);
    EXPECT_EQ(ini.sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(ini.sIniPassw, QStringLiteral("tiger"));
    EXPECT_EQ(ini.sIniAlias, QStringLiteral("tavek"));
    EXPECT_EQ(flagsOf(ini), defaultFlags);
    EXPECT_EQ(ini.sProtPath, appPath(QStringLiteral("Protfile/")));
    EXPECT_EQ(ini.sProtFile, appPath(QStringLiteral("Protfile/Varnel ")));
    EXPECT_TRUE(io.messages().isEmpty());
}

// --- Keys -------------------------------------------------------------------------------------------------------

TEST_F(ConnectIni, flagsAreOnOnlyForTheTextOne)
{
    struct Case {
        QStringList lines;
        Flags expected;
    };
    // The first case turns each switch to the opposite of its default. The second shows that
    // section and key names ignore case, and that "true" and "yes" count as off:
    // showAfterOpenSql=yes even switches off a default that was on. In the third, " 1 " is trimmed
    // and counts, "2" and "10" do not, and an empty value keeps the default. In the last, ProtUse
    // stands in a foreign section and is ignored.
    const Case cases[] = {
        { { "[Options]", "UseUnicode=1", "[Debug]", "ProtUse=1", "Prot2File=1", "showDatarequestSql=1",
              "showBeforeExecuteSql=1", "showBeforeOpenSql=1", "showAfterOpenSql=0" },
            { true, true, true, true, true, true, false } },
        { { "[options]", "useunicode=true", "[DEBUG]", "PROTUSE=1", "showAfterOpenSql=yes" },
            { false, true, false, false, false, false, false } },
        { { "[Debug]", "ProtUse= 1 ", "Prot2File=2", "showBeforeOpenSql=10", "showAfterOpenSql=" },
            { false, true, false, false, false, false, true } },
        { { "[Options]", "UseUnicode=-1", "[Sonstiges]", "ProtUse=1" }, defaultFlags },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(' ')).toStdString());
        const TovkConnectIni ini(writeFile(login(c.lines)), true);
        EXPECT_EQ(flagsOf(ini), c.expected);
    }
}

TEST_F(ConnectIni, theLogFolderAndFileName)
{
    struct Case {
        QStringList lines;
        QString protPath;
        QString protFile;
    };
    // A relative folder is placed below the application folder, while a drive letter, a leading
    // double backslash or a leading slash marks a full path. A missing slash at the end is added,
    // but an existing one is not doubled. The file name is trimmed before its one blank is added,
    // so "  trace  " becomes "trace ". Empty values give the defaults.
    const Case cases[] = {
        { { "[Debug]", "ProtPath=logs" }, appPath("logs/"), appPath("logs/Varnel ") },
        { { "[Debug]", "ProtPath=logs/sql/", "ProtFile=  trace  " }, appPath("logs/sql/"), appPath("logs/sql/trace ") },
        { { "[Debug]", "ProtPath=D:/Protokolle" }, "D:/Protokolle/", "D:/Protokolle/Varnel " },
        { { "[Debug]", "ProtPath=\\\\server\\prot" }, "\\\\server\\prot/", "\\\\server\\prot/Varnel " },
        { { "[Debug]", "ProtPath=/var/log/tavek/", "ProtFile=sql" }, "/var/log/tavek/", "/var/log/tavek/sql " },
        { { "[Debug]", "ProtPath=", "ProtFile=" }, appPath("Protfile/"), appPath("Protfile/Varnel ") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(' ')).toStdString());
        const TovkConnectIni ini(writeFile(login(c.lines)), true);
        EXPECT_EQ(ini.sProtPath, c.protPath);
        EXPECT_EQ(ini.sProtFile, c.protFile);
    }
}

TEST_F(ConnectIni, theStoredPasswordIsDeciphered)
{
    const QString plains[] = { QStringLiteral("a"), QStringLiteral("Grüße, 5 € ß"), QString(100, QLatin1Char('x')) };
    for (const QString &plain : plains) {
        const QString cipher = EncryptStrForTest(plain);
        // The stored text must give the same password in lower case and with blanks around it.
        const QStringList stored { cipher, cipher.toLower(), QStringLiteral("  ") + cipher + QStringLiteral(" ") };
        for (const QString &text : stored) {
            const TovkConnectIni ini(
                writeFile({ "[LOGIN]", "USER=scott", QStringLiteral("PASSW=") + text, "ALIAS=tavek" }), true);
            EXPECT_EQ(ini.sIniPassw, plain);
        }
    }
}

// --- Failures ---------------------------------------------------------------------------------------------------

TEST_F(ConnectIni, aBlankFileNameRaises)
{
    for (const QString &name : { QString(), QStringLiteral(" \t ") }) {
        EXPECT_EQ(
            messageOf([&] { TovkConnectIni(name, true); }), QStringLiteral("Es wurde keine Connectiondatei angegeben"));
        // The same blank name is accepted as long as nothing is to be read; the error comes with
        // reinit.
        TovkConnectIni ini(name, false);
        EXPECT_EQ(messageOf([&] { ini.reinit(name); }), QStringLiteral("Es wurde keine Connectiondatei angegeben"));
    }
}

TEST_F(ConnectIni, aMissingFileOnlyWarnsAndChangesNothing)
{
    TovkConnectIni ini(writeFile(login({ "[Debug]", "ProtUse=1", "ProtFile=trace" })), true);
    // The listing serves as a snapshot of the settings, including the file name. It leaves out the
    // password, which is why that is checked separately below.
    const QString before = ini.getInfo();
    const QString missing = dir.filePath(QStringLiteral("fehlt.ini"));
    ini.reinit(missing);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList {
            QStringLiteral("Die angegebene Connectiondatei ") + missing + QStringLiteral(" existiert nicht  ") });
    EXPECT_EQ(ini.getInfo(), before);
    EXPECT_EQ(ini.sIniPassw, QStringLiteral("tiger"));

    // Drops the warning from reinit, so that the count below covers the constructor alone.
    io.clear();
    const TovkConnectIni fresh(missing, true);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_EQ(fresh.sIniUser, QString());
    EXPECT_EQ(fresh.sProtFile, appPath(QStringLiteral("Protfile/Varnel ")));
}

// A Unix socket in the file system: it exists and is no folder, yet nobody can open it, not even root (who reads a
// plain file whatever its mode).
class UnopenableFile {
public:
    explicit UnopenableFile(const QString &fileName)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // The zeroed structure supplies the terminating zero, since the copy below stops one byte
        // short of the end of sun_path. The path of the file has to fit into that space.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(fileName);
        std::memcpy(address.sun_path, path.constData(), std::min(sizeof(address.sun_path) - 1, size_t(path.size())));
        // Binding is what creates the entry in the file system. It is skipped if no socket could
        // be made, and m_bound stays false.
        m_bound = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~UnopenableFile()
    {
        // Closing the descriptor does not delete the entry; it goes when the temporary folder is
        // removed.
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would close the same descriptor a second time.
    UnopenableFile(const UnopenableFile &) = delete;
    UnopenableFile &operator=(const UnopenableFile &) = delete;
    bool bound() const { return m_bound; }

private:
    int m_socket;
    bool m_bound = false;
};

TEST_F(ConnectIni, aFileThatCannotBeReadSaysSoAndChangesNothing)
{
    TovkConnectIni ini(writeFile(login()), true);
    const QString before = ini.getInfo();
    const QString unreadable = dir.filePath(QStringLiteral("gesperrt.ini"));
    const UnopenableFile file(unreadable);
    // Without the entry the file would merely be missing, which gives a warning and no exception.
    ASSERT_TRUE(file.bound());
    const QString message
        = QStringLiteral("Die angegebene Connectiondatei ") + unreadable + QStringLiteral(" kann nicht gelesen werden");
    EXPECT_EQ(messageOf([&] { ini.reinit(unreadable); }), message);
    // The listing contains the file name, so this also shows that the name of the unreadable file
    // was not taken over.
    EXPECT_EQ(ini.getInfo(), before);
    EXPECT_EQ(messageOf([&] { TovkConnectIni(unreadable, true); }), message);
}

TEST_F(ConnectIni, aDatabaseLoginNeedsUserPasswordAndDatabase)
{
    const QString user = QStringLiteral("User=scott");
    const QString passw = QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("tiger"));
    const QString alias = QStringLiteral("Alias=tavek");
    struct Case {
        QStringList lines;
        QString message;
    };
    // User, password and database are required unless UseUdl is 1 or Oracle is something other
    // than 1. So UseUdl=true does not lift the requirement, but Oracle=true does, as neither text
    // is "1". Without these keys the requirement holds, and a missing [Login] section is reported
    // as a missing user. "tiger" and "4142" are rejected as undecipherable, whereas the text
    // enciphered with "anders" raises nothing.
    const Case cases[] = {
        { { "[Login]", passw, alias }, "Fehler in Connectiondatei: es wurde kein User angegeben" },
        { { "[Login]", "UseUdl=0", "Oracle=1", "User= ", passw, alias },
            "Fehler in Connectiondatei: es wurde kein User angegeben" },
        { { "[Login]", user, alias }, "Fehler in Connectiondatei: es wurde kein Passwort angegeben" },
        { { "[Login]", user, "Passw=tiger", alias },
            "Fehler in Connectiondatei: das  angegebene Passwort konnte nicht entschlüsselt werden" },
        { { "[Login]", user, "Passw=4142", alias },
            "Fehler in Connectiondatei: das  angegebene Passwort konnte nicht entschlüsselt werden" },
        { { "[Login]", user, QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("tiger"), "anders"), alias },
            QString() },
        { { "[Login]", user, passw }, "Fehler in Connectiondatei: es wurde keine Datenbank angegeben" },
        { { "[Login]", "UseUdl=1" }, QString() },
        { { "[Login]", "Oracle=0", user }, QString() },
        { { "[Login]", "UseUdl=true" }, "Fehler in Connectiondatei: es wurde kein User angegeben" },
        { { "[Login]", "Oracle=true" }, QString() },
        { { "[Debug]", "ProtUse=1" }, "Fehler in Connectiondatei: es wurde kein User angegeben" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(' ')).toStdString());
        const QString file = writeFile(c.lines);
        EXPECT_EQ(messageOf([&] { TovkConnectIni(file, true); }), c.message);
    }
}

TEST_F(ConnectIni, aLoginWithoutDatabaseKeysLeavesThemEmpty)
{
    // UseUdl=1 lifts the requirement for a database login, so the absent keys give empty fields
    // instead of an error.
    const TovkConnectIni ini(
        writeFile({ "[Login]", "UseUdl=1", "UdlFile=conn.udl", "[Options]", "CommandTimeout=30" }), true);
    EXPECT_EQ(ini.sIniUser, QString());
    EXPECT_EQ(ini.sIniPassw, QString());
    EXPECT_EQ(ini.sIniAlias, QString());
    EXPECT_EQ(flagsOf(ini), defaultFlags);
}

TEST_F(ConnectIni, whatWasReadBeforeAFailureStays)
{
    TovkConnectIni ini(QString(), false);
    // Alias is left out to make the login fail after user and password have been stored. The
    // [Debug] section is not evaluated by then, so ProtUse=1 has no effect.
    const QString file
        = writeFile({ "[Login]", "User=scott", "Passw=" + EncryptStrForTest("tiger"), "[Debug]", "ProtUse=1" });
    EXPECT_EQ(messageOf([&] { ini.reinit(file); }),
        QStringLiteral("Fehler in Connectiondatei: es wurde keine Datenbank angegeben"));
    // Unlike with a missing or unreadable file, the new name is already in place when this error
    // is raised.
    EXPECT_EQ(ini.sIniFile, file);
    EXPECT_EQ(ini.sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(ini.sIniPassw, QStringLiteral("tiger"));
    EXPECT_EQ(ini.sIniAlias, QString());
    EXPECT_FALSE(ini.bProtUse);
}

// --- Reading again ----------------------------------------------------------------------------------------------

TEST_F(ConnectIni, readingAgainKeepsWhatIsMissingExceptPasswordDatabaseAndLogName)
{
    TovkConnectIni ini(writeFile(login({ "[Options]", "UseUnicode=1", "[Debug]", "ProtUse=1", "ProtPath=logs",
                                     "ProtFile=trace", "showAfterOpenSql=0" }),
                           QStringLiteral("first.ini")),
        true);
    // UseUdl=1 is needed here, or the missing user would raise an error before the remaining
    // settings could be compared.
    const QString second = writeFile({ "[Login]", "UseUdl=1" }, QStringLiteral("second.ini"));
    ini.reinit(second);
    EXPECT_EQ(ini.sIniFile, second);
    EXPECT_EQ(ini.sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(ini.sIniPassw, QString());
    EXPECT_EQ(ini.sIniAlias, QString());
    // The first two switches and the disabled showAfterOpenSql come from the first file. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(flagsOf(ini), (Flags { true, true, false, false, false, false, false }));
    EXPECT_EQ(ini.sProtPath, appPath(QStringLiteral("logs/")));
    // The folder is kept from the first file, but the name falls back to its default: "trace "
    // becomes "Varnel " again.
    EXPECT_EQ(ini.sProtFile, appPath(QStringLiteral("logs/Varnel ")));
}

// --- Listing ----------------------------------------------------------------------------------------------------

TEST_F(ConnectIni, theListingShowsEverySettingButThePassword)
{
    const QString file = writeFile(login({ "[Debug]", "ProtUse=1", "ProtPath=/var/log/tavek", "showBeforeOpenSql=1" }));
    const TovkConnectIni ini(file, true);
    // The text is compared as a whole, so the order of the lines, the padding before the colons
    // and the blank at the end of ProtFile all matter.
    const QString expected = CRLF + CRLF + "IniFile                 : " + file + CRLF
        + "IniUser                 : scott" + CRLF + "IniAlias                : tavek" + CRLF + CRLF
        + "AutoLogin               : False" + CRLF + "OraUseUnicode           : False" + CRLF + CRLF
        + "ProtUse                 : True" + CRLF + "ProtFile                : /var/log/tavek/Varnel " + CRLF
        + "ProtPath                : /var/log/tavek/" + CRLF + "Prot2File               : False" + CRLF
        + "ShowDatarequestSql      : False" + CRLF + "ShowBeforeExecuteSql    : False" + CRLF
        + "ShowBeforeOpenSql       : True" + CRLF + "ShowAfterOpenSql        : True" + CRLF;
    EXPECT_EQ(ini.getInfo(), expected);
    EXPECT_FALSE(ini.getInfo().contains(QStringLiteral("tiger")));
}

TEST_F(ConnectIni, theListingHidesPasswordsInAConnectionString)
{
    struct Case {
        QString alias;
        QString shown;
    };
    // A password is masked as a key with a value, as the part of a URL between the user and the @,
    // and as a query parameter. A quoted value is replaced up to its closing quote, past the
    // escaped one inside. In "db:5432/tavek" the colon introduces a port, so nothing is hidden.
    const Case cases[] = {
        { "host=/run/pg dbname=tavek", "host=/run/pg dbname=tavek" },
        { "host=db password=tiger dbname=tavek", "host=db password=*** dbname=tavek" },
        { "password = 'ti ger\\' x' user=scott", "password = *** user=scott" },
        { "host=db sslpassword=tiger", "host=db sslpassword=***" },
        { "postgresql://scott:tiger@db/tavek?sslmode=disable", "postgresql://scott:***@db/tavek?sslmode=disable" },
        { "postgresql://db/tavek?user=scott&password=tiger", "postgresql://db/tavek?user=scott&password=***" },
        { "db:5432/tavek", "db:5432/tavek" },
    };
    for (const Case &c : cases) {
        TovkConnectIni ini(QString(), false);
        // The field is set directly, so the case needs neither a file nor a valid login.
        ini.sIniAlias = c.alias;
        // The line breaks on both sides make the whole line match, so leftovers after the mask
        // would fail the test.
        EXPECT_TRUE(ini.getInfo().contains(CRLF + "IniAlias                : " + c.shown + CRLF))
            << c.alias.toStdString();
        EXPECT_FALSE(ini.getInfo().contains(QStringLiteral("tiger"))) << c.alias.toStdString();
    }
}

// The kernel reports every opening of the file (each followed by its closing, so that no two equal events merge);
// the settings come from one reading.
TEST_F(ConnectIni, FileIsOpenedOnceForAllItsKeys)
{
    const QString file = writeFile(login({ QStringLiteral("[Options]"), QStringLiteral("UseUnicode=1"),
        QStringLiteral("[Debug]"), QStringLiteral("ProtUse=1"), QStringLiteral("showBeforeOpenSql=1") }));
    // Non-blocking, so that the reading loop below ends when no more events are queued instead of
    // waiting for new ones.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after the file has been written and before it is read, so the opening made
    // by writeFile is not counted.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN | IN_CLOSE_NOWRITE), 0);

    const TovkConnectIni ini(file, true);
    EXPECT_EQ(ini.sIniUser, QStringLiteral("scott"));
    EXPECT_TRUE(ini.bOraUseUnicode);
    EXPECT_TRUE(ini.bShowBeforeOpenSql);

    int opens = 0;
    // The bytes are read as inotify_event structures and need their alignment.
    alignas(inotify_event) char buffer[4096];
    // One read can deliver several events. Their size varies, so the inner loop steps by the
    // header plus the len bytes that follow it. Closing events are passed over without being
    // counted.
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + n;
             at += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(at)->len)
            opens += (reinterpret_cast<inotify_event *>(at)->mask & IN_OPEN) ? 1 : 0;
    close(watch);
    EXPECT_EQ(opens, 1);
}

} // namespace
