/*
 * Runs ConvertOldConnectIni against an old installation built in temporary folders and checks its
 * return code, the files it leaves and the messages it shows. The fixture lays out a registration,
 * the server's settings and UDL file and an application ini; a test then changes one of these,
 * converts and compares the results byte by byte or by the entries that matter. The conversion
 * finds the server through the registration, lets an alias file override its settings, copies the
 * UDL file, writes the connection file and enters that file in the application ini last. The
 * failure tests rest on this order, since it decides which files exist after a given step fails.
 */
#include "sys/ovksys/iniConv_Lib.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"

#include "platform/win/winAnsi.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestCipher.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Gives the bytes of an ini file with a line end behind every line, the last one included. An
// empty string in the list becomes a blank line, and an empty list still gives one bare line end,
// so useAliasFile({}) writes a file that exists but holds no settings.
QByteArray iniText(const QStringList &lines)
{
    return ansiFromString(lines.join(CRLF) + CRLF);
}

// An old installation: the server program registered for the user, its VarnelSrv.ini and VarnelSrv.udl, and the
// application's ini file in a folder of its own.
// Public, so that the failing steps below can break it.
class IniConvert : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(serverDir));
        ASSERT_TRUE(QDir().mkpath(appDir));
        registerServer("HKEY_CURRENT_USER");
        writeFile(serverIni(), iniText(serverLines));
        writeFile(serverDir + QStringLiteral("VarnelSrv.udl"), udlBytes);
        writeFile(appIni, iniText({ QStringLiteral("[App]"), QStringLiteral("Titel=TAVEK") }));
    }

    // The registry is a set of ini files, one per hive, below the configuration folder. The key's
    // default value "@" names the server program; no such program is created here, so the
    // conversion can only use the path, in whose folder it finds VarnelSrv.ini and VarnelSrv.udl.
    void registerServer(const char *hive) const
    {
        ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("tavek/registry"))));
        writeFile(config.filePath(QStringLiteral("tavek/registry/") + QLatin1String(hive) + QStringLiteral(".ini")),
            iniText({ QStringLiteral("[SOFTWARE\\Classes\\CLSID\\") + kVarnelSrvClassId
                    + QStringLiteral("\\LocalServer32]"),
                QStringLiteral("@=") + serverDir + QStringLiteral("VarnelSrv.exe") }));
    }
    // Removes the user's hive only; a registration under HKEY_LOCAL_MACHINE would stay.
    void unregisterServer() const
    {
        QFile::remove(config.filePath(QStringLiteral("tavek/registry/HKEY_CURRENT_USER.ini")));
    }

    QString serverIni() const { return serverDir + QStringLiteral("VarnelSrv.ini"); }
    // The result names are built from appDir at each call, so a test that moves the application
    // folder and updates appDir gets the new paths here too.
    QString connIni() const { return appDir + QStringLiteral("tavekip_conn.ini"); }
    QString udlTarget() const { return appDir + QStringLiteral("tavekip_conn.udl"); }
    QString templ() const { return appDir + QStringLiteral("tavekip_conn.templ"); }

    // The server's settings select the alias file, which holds the lines given.
    QString useAliasFile(const QStringList &lines)
    {
        const QString aliasIni = root.filePath(QStringLiteral("alias/Test.ini"));
        EXPECT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("alias"))));
        writeFile(aliasIni, iniText(lines));
        writeFile(serverIni(),
            iniText(serverLines + QStringList { QStringLiteral("[IniAlias]"), QStringLiteral("Test=") + aliasIni }));
        // Replaces the application ini, so its [App] lines are gone. The name is resolved in two
        // steps: VarnelSrvIniAlias=Test here leads to the entry Test in the server's [IniAlias]
        // section, and that entry holds the path of the alias file.
        writeFile(appIni, iniText({ QStringLiteral("[VarnelSrv]"), QStringLiteral("VarnelSrvIniAlias=Test") }));
        // The path lets a caller delete the alias file again while the entries that lead to it
        // stay.
        return aliasIni;
    }

    // Puts the kind in front of each text, as in "Info: Konvertierung erfolgreich", so that one
    // comparison covers both.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ScriptedIO::Message &message : io.messages())
            texts << message.kind + QStringLiteral(": ") + message.text;
        return texts;
    }

    // Members are initialised in the order of their declaration, and later ones read earlier ones:
    // configHome needs config, the folders need root, appIni needs appDir and serverLines needs
    // storedPassw. Keep that order when adding or moving members.
    QTemporaryDir config;
    // Points the configuration folder at the temporary one, so that the registration read is the
    // one registerServer wrote and not that of the user who runs the tests.
    const ScopedEnv configHome { "XDG_CONFIG_HOME", QFile::encodeName(config.path()) };
    QTemporaryDir root;
    // The folder names end in a slash, because file names are appended to them directly.
    QString serverDir = root.filePath(QStringLiteral("Varnel")) + QLatin1Char('/');
    QString appDir = root.filePath(QStringLiteral("TAVEK")) + QLatin1Char('/');
    QString appIni = appDir + QStringLiteral("tavek.ini");
    const QString storedPassw = EncryptStrForTest(QStringLiteral("tiger"));
    // The keys are spelled and grouped differently from the connection file's, so a plain copy
    // would not pass. UdlFile names a path unlike the real VarnelSrv.udl, which shows that the UDL
    // file comes from the server's folder and not from this entry.
    const QStringList serverLines { QStringLiteral("[login]"), QStringLiteral("user=SCOTT"),
        QStringLiteral("passw=") + storedPassw, QStringLiteral("alias=tavek"), QStringLiteral("[app]"),
        QStringLiteral("UseUdl=0"), QStringLiteral("UdlFile=/nirgends/server.udl"), QStringLiteral("[SqlServer]"),
        QStringLiteral("CommandTimeout=45"), QStringLiteral("[Debug]"), QStringLiteral("ProtPath=C:\\Varnel\\Prot"),
        QStringLiteral("ProtFile=Server"), QStringLiteral("Prot2File=1"), QStringLiteral("ProtUse=1"),
        QStringLiteral("showDatarequestSql=1"), QStringLiteral("showAfterOpenSql=0"), QStringLiteral("[Server]"),
        QStringLiteral("History=1") };
    // The length is given because the text is UTF-16 and has null bytes, at which a C string would
    // end: 2 bytes of mark, 14 for the seven characters of "[oledb]" and 4 for the line end make
    // 20.
    const QByteArray udlBytes = QByteArray("\xff\xfe[\0o\0l\0e\0d\0b\0]\0\r\0\n\0", 20);
    InstalledScriptedIO io;
};

} // namespace

TEST_F(IniConvert, ServerSettingsBecomeTheConnectionFile)
{
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);

    // Comparing the whole file fixes the order and spelling of the keys too. UseUdl moves from
    // [app] to [Login], UdlFile is emptied because UseUdl is 0, the two showBefore switches that
    // the server does not set become 0, and ProtUse is not carried over.
    EXPECT_EQ(readFile(connIni()),
        iniText({ QStringLiteral("[Login]"), QStringLiteral("User=SCOTT"), QStringLiteral("Passw=") + storedPassw,
            QStringLiteral("Alias=tavek"), QStringLiteral("UseUdl=0"), QStringLiteral("UdlFile="), QString(),
            QStringLiteral("[Options]"), QStringLiteral("CommandTimeout=45"), QString(), QStringLiteral("[Debug]"),
            QStringLiteral("ShowDatarequestSql=1"), QStringLiteral("showBeforeOpenSql=0"),
            QStringLiteral("showBeforeExecuteSql=0"), QStringLiteral("showAfterOpenSql=0"),
            QStringLiteral("Prot2File=1"), QStringLiteral("ProtPath=C:\\Varnel\\Prot"),
            QStringLiteral("ProtFile=Server") }));
    EXPECT_EQ(readFile(udlTarget()), udlBytes);
    // The existing lines stay, and the two new entries join the [App] section; History comes from
    // the server's [Server] section.
    EXPECT_EQ(readFile(appIni),
        iniText({ QStringLiteral("[App]"), QStringLiteral("Titel=TAVEK"), QStringLiteral("Connection=") + connIni(),
            QStringLiteral("History=1") }));
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("Info: Konvertierung erfolgreich") });
}

TEST_F(IniConvert, ARelativeApplicationIniGetsTheConnectionFilesFullName)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(appDir));
    const int result = ConvertOldConnectIni(QStringLiteral("tavek.ini"));
    // The current folder belongs to the whole process, so it is set back before any expectation is
    // checked, and the result is kept in a variable until then.
    QDir::setCurrent(previous);

    EXPECT_EQ(result, kIniConvertOk);
    EXPECT_TRUE(readFile(appIni).contains(ansiFromString(QStringLiteral("Connection=") + connIni() + CRLF)));
    EXPECT_EQ(readFile(udlTarget()), udlBytes);
}

TEST_F(IniConvert, AUdlLoginNamesTheCopiedUdlFile)
{
    QStringList lines = serverLines;
    lines.replaceInStrings(QStringLiteral("UseUdl=0"), QStringLiteral("UseUdl=1"));
    writeFile(serverIni(), iniText(lines));

    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    const QByteArray conn = readFile(connIni());
    // With UseUdl=1 the entry is filled, but with the copy beside the application ini, not with
    // the path that the server's own UdlFile entry names.
    EXPECT_TRUE(conn.contains(ansiFromString(QStringLiteral("UseUdl=1\r\nUdlFile=") + udlTarget() + CRLF)))
        << conn.constData();
}

TEST_F(IniConvert, TheMachinesRegistrationServesWhenTheUserHasNone)
{
    unregisterServer();
    registerServer("HKEY_LOCAL_MACHINE");
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    EXPECT_TRUE(QFile::exists(connIni()));
}

TEST_F(IniConvert, AnAliasFileOverridesTheServerSettingsAndNamesTheUdlFile)
{
    const QString aliasUdl = root.filePath(QStringLiteral("alias/Test.udl"));
    const QString aliasPassw = EncryptStrForTest(QStringLiteral("lion"));
    // The alias file sets only the user, the password and the UDL file. The database alias and the
    // timeout checked below are missing in it and must come from the server's settings.
    useAliasFile({ QStringLiteral("[Login]"), QStringLiteral("User=ALIAS"), QStringLiteral("Passw=") + aliasPassw,
        QStringLiteral("[App]"), QStringLiteral("UdlFile=") + aliasUdl });
    // Written after useAliasFile, which creates the folder this file lies in.
    writeFile(aliasUdl, "alias-udl");

    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    const QByteArray conn = readFile(connIni());
    EXPECT_TRUE(conn.contains(
        ansiFromString(QStringLiteral("User=ALIAS\r\nPassw=") + aliasPassw + QStringLiteral("\r\nAlias=tavek\r\n"))))
        << conn.constData();
    EXPECT_TRUE(conn.contains("ProtFile=Varnel")) << conn.constData(); // an alias file's log name falls back
    EXPECT_TRUE(conn.contains("CommandTimeout=45")) << conn.constData();
    EXPECT_EQ(readFile(udlTarget()), QByteArray("alias-udl"));
}

// The fallback for the UDL file is VarnelSrv.udl in the server's folder; the UdlFile entry of the
// server's settings is not consulted, as its path does not exist.
TEST_F(IniConvert, AnAliasFileWithoutUdlFileTakesTheServersUdl)
{
    useAliasFile({ QStringLiteral("[Login]"), QStringLiteral("User=ALIAS") });
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    EXPECT_EQ(readFile(udlTarget()), udlBytes);
    // The raw password comes from the alias file, which has none.
    EXPECT_TRUE(readFile(connIni()).contains("Passw=\r\n"));
}

TEST_F(IniConvert, ATemplateStartsANewConnectionFileButNeverReplacesOne)
{
    writeFile(
        templ(), iniText({ QStringLiteral("; Vorlage"), QStringLiteral("[Options]"), QStringLiteral("UseUnicode=1") }));
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    QByteArray conn = readFile(connIni());
    // The template's comment and its UseUnicode stay at the top, and CommandTimeout is added to
    // the [Options] section already there instead of opening a second one.
    EXPECT_TRUE(conn.startsWith("; Vorlage\r\n[Options]\r\nUseUnicode=1\r\nCommandTimeout=45\r\n")) << conn.constData();

    writeFile(connIni(),
        iniText({ QStringLiteral("[Login]"), QStringLiteral("Oracle=1"), QStringLiteral("User=ALT"),
            QStringLiteral("[Eigenes]"), QStringLiteral("Wert=7") }));
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    conn = readFile(connIni());
    // The template still exists in this second run, but the connection file found takes
    // precedence. User changes in its place, between lines the conversion does not know, and
    // foreign sections are kept.
    EXPECT_TRUE(conn.startsWith("[Login]\r\nOracle=1\r\nUser=SCOTT\r\n")) << conn.constData();
    EXPECT_TRUE(conn.contains("[Eigenes]\r\nWert=7\r\n")) << conn.constData();
    EXPECT_FALSE(conn.contains("Vorlage")) << conn.constData();
}

TEST_F(IniConvert, TheConnectionFileIsReadableByItsOwnerOnly)
{
    // With this mask a file created in the ordinary way would get 0644 (0666 without 022), so the
    // 0600 expected below can only come from the conversion itself. The mask holds for the whole
    // process and is restored at the end.
    const mode_t previousMask = umask(022);
    const std::function<void()> arrange[] = {
        [] {},
        [this] { writeFile(templ(), "[Options]\r\n"); },
        [this] { writeFile(connIni(), "[Login]\r\nUser=ALT\r\n"); },
    };
    for (const auto &prepare : arrange) {
        // Without this the second case would find the file of the first, and its template would
        // not be used. The template itself stays for the third case, where the existing file goes
        // before it.
        QFile::remove(connIni());
        prepare();
        EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
        struct stat info { };
        ASSERT_EQ(stat(QFile::encodeName(connIni()).constData(), &info), 0);
        // Masking with 0777 drops the file type bits that st_mode also carries.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(readFile(connIni()).contains(ansiFromString(QStringLiteral("Passw=") + storedPassw)));
    }
    umask(previousMask);
}

// Old settings an administrator writes by hand hold the password in plain text, which the connection file could
// never decipher: it arrives enciphered, so that the connection file logs on, also a password of hex digits only
// (a number), which no enciphering writes. Enciphered texts move as they are.
TEST_F(IniConvert, APlainPasswordArrivesEnciphered)
{
    // The first text has a blank and a semicolon, the second only digits, and the third is made of
    // hex digits, as an enciphered text might be, yet it must be treated as plain too.
    for (const char *plain : { "Tiger 7;x", "12345678", "DEADBEEF12345678" }) {
        const QString password = QString::fromLatin1(plain);
        QStringList lines = serverLines;
        lines.replaceInStrings(QStringLiteral("passw=") + storedPassw, QStringLiteral("passw=") + password);
        writeFile(serverIni(), iniText(lines));
        // Each password starts from a new connection file, so the value read back cannot be the
        // one of the pass before.
        QFile::remove(connIni());
        EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk) << plain;
        const QString passw = readIni(connIni(), QStringLiteral("Login"), QStringLiteral("Passw"));
        EXPECT_NE(passw, password) << plain;
        EXPECT_EQ(DecryptStr(passw, QString()), password) << plain;
        for (const QString &text : shownTexts())
            EXPECT_FALSE(text.contains(password)) << text.toStdString();
    }
}

TEST_F(IniConvert, ThePasswordIsNeverShown)
{
    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertOk);
    for (const QString &text : shownTexts()) {
        // The plain text and the enciphered one are both looked for, since either in a message
        // would give the password away.
        EXPECT_FALSE(text.contains(QStringLiteral("tiger"))) << text.toStdString();
        EXPECT_FALSE(text.contains(storedPassw)) << text.toStdString();
    }
}

TEST_F(IniConvert, AnApplicationIniHeldByAnotherProgramFailsBeforeAnythingIsWritten)
{
    const QByteArray before = readFile(appIni);
    // A write lock needs a descriptor opened for writing.
    const int fd = ::open(QFile::encodeName(appIni).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Zeroed start and length lock the whole file, whatever its size.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A lock of the open file description conflicts with other descriptors even within one
    // process. An ordinary F_SETLK lock belongs to the process, so the conversion, which runs in
    // this same process, would not be stopped by it.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertFailed);
    ::close(fd);
    EXPECT_FALSE(QFile::exists(connIni()));
    EXPECT_FALSE(QFile::exists(udlTarget()));
    EXPECT_EQ(readFile(appIni), before);
    // This failure is silent: the caller learns of it through the return code only.
    EXPECT_EQ(shownTexts(), QStringList());
}

// A connection file that an earlier conversion made and the application names: a disk that fills up while the new
// settings go in leaves it as it was, not with the new user and password beside the old database.
TEST_F(IniConvert, AFailedWriteLeavesTheConnectionFileAsItWas)
{
    // User and password as long as the new ones, so that they fit, and a shorter database, whose new name overflows.
    const QByteArray before = iniText({ QStringLiteral("[Login]"), QStringLiteral("User=ADAMS"),
        QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("lion5")), QStringLiteral("Alias=alt") });
    writeFile(connIni(), before);
    ASSERT_EQ(QFile::setPermissions(connIni(), QFile::ReadOwner | QFile::WriteOwner), true);
    int result = 0;
    {
        // The limit leaves one byte to grow. The new user is as long as the old one, but "tavek"
        // in place of "alt" needs two more, so the write fails only after user and password have
        // fitted. The block ends the limit before the files are read back.
        const FileSizeLimit fullDisk(before.size() + 1);
        result = ConvertOldConnectIni(appIni);
    }
    EXPECT_EQ(result, kIniConvertFailed);
    EXPECT_EQ(readFile(connIni()), before);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up. The UDL file is there because it is copied before the connection file is written.
    EXPECT_EQ(QDir(appDir).entryList(QDir::Files | QDir::Hidden),
        (QStringList {
            QStringLiteral("tavek.ini"), QStringLiteral("tavekip_conn.ini"), QStringLiteral("tavekip_conn.udl") }));
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("Info: Konvertierung erfolgreich")));
}

// A conversion that fails before the connection file is written leaves none behind, not an empty one.
TEST_F(IniConvert, AConversionThatFailsBeforeWritingLeavesNoConnectionFile)
{
    const std::function<void()> failures[] = {
        [this] { QFile::remove(serverDir + QStringLiteral("VarnelSrv.udl")); },
        [this] { ASSERT_TRUE(QDir().mkpath(udlTarget())); },
    };
    for (const auto &fail : failures) {
        // The first case deletes this file, so it is put back; otherwise the second would fail for
        // the same reason and not because of the folder in the target's place.
        writeFile(serverDir + QStringLiteral("VarnelSrv.udl"), udlBytes);
        fail();
        EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertFailed);
        EXPECT_FALSE(QFileInfo::exists(connIni()));
    }
}

// A new connection file that the disk has no room for is not left behind empty, as a file without a user that a
// later conversion would keep in place of the template.
TEST_F(IniConvert, AFailedWriteOfANewConnectionFileLeavesNone)
{
    int result = 0;
    {
        // The UDL file's 20 bytes fit under the limit of 21, while the connection file, with all
        // its sections, is longer. The copy therefore succeeds and the write after it fails.
        const FileSizeLimit fullDisk(udlBytes.size() + 1);
        result = ConvertOldConnectIni(appIni);
    }
    EXPECT_EQ(result, kIniConvertFailed);
    EXPECT_FALSE(QFileInfo::exists(connIni()));
    EXPECT_TRUE(QFileInfo(udlTarget()).isFile());
}

// The application ini gets the connection file and the history switch together or not at all.
TEST_F(IniConvert, AFailedWriteLeavesTheApplicationIniAsItWas)
{
    // Longer than the connection file, so that the disk fills up only when the application ini grows.
    const QByteArray before = iniText(
        { QStringLiteral("; ") + QString(1000, u'-'), QStringLiteral("[App]"), QStringLiteral("Titel=TAVEK") });
    writeFile(appIni, before);
    // The size the ini file would have with the Connection line alone. With one byte more allowed,
    // that line fits but "History=1" and its line end do not, so entries written one after the
    // other would leave the first behind.
    const qsizetype withConnection = before.size() + QStringLiteral("Connection=\r\n").size() + connIni().size();
    int result = 0;
    {
        const FileSizeLimit fullDisk(withConnection + 1);
        result = ConvertOldConnectIni(appIni);
    }
    EXPECT_EQ(result, kIniConvertFailed);
    EXPECT_EQ(readFile(appIni), before);
}

// Each step that can fail ends the conversion with 77 and writes nothing into the application ini; only a failed
// copy or write shows why. Files copied before the failure stay.
struct FailingStep {
    const char *name;
    // Runs on the finished fixture, just before the conversion.
    std::function<void(IniConvert &)> breakIt;
    // Whether the user sees any message at all.
    bool shown;
    bool udlCopied;
};

// GoogleTest finds this function by the argument's type and prints the name in failure messages
// instead of the bytes of the struct.
void PrintTo(const FailingStep &step, std::ostream *os)
{
    *os << step.name;
}

// Each step gets a fixture of its own, so it breaks an intact installation and not one damaged by
// the step before.
class IniConvertFailure : public IniConvert, public testing::WithParamInterface<FailingStep> { };

TEST_P(IniConvertFailure, Gives77)
{
    GetParam().breakIt(*this);
    // Read after the step, since some steps rewrite, move or delete the application ini.
    const QByteArray appBefore = readFile(appIni);

    EXPECT_EQ(ConvertOldConnectIni(appIni), kIniConvertFailed);
    EXPECT_EQ(readFile(appIni), appBefore);
    // isFile() is false for a folder, so the step that puts a folder in the UDL file's place
    // counts as not copied.
    EXPECT_EQ(QFileInfo(udlTarget()).isFile(), GetParam().udlCopied);
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("Info: Konvertierung erfolgreich")));
    EXPECT_EQ(!io.messages().isEmpty(), GetParam().shown) << shownTexts().join(u'|').toStdString();
}

void makeFolder(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(path));
}

// The steps stand in the order the conversion reaches them. The UDL copy comes near the end, so
// only the last two, which fail behind it, expect the copied file.
INSTANTIATE_TEST_SUITE_P(Steps, IniConvertFailure,
    testing::Values(FailingStep { "no application ini", [](IniConvert &t) { QFile::remove(t.appIni); }, false, false },
        FailingStep { "server not registered", [](IniConvert &t) { t.unregisterServer(); }, false, false },
        FailingStep { "no VarnelSrv.ini", [](IniConvert &t) { QFile::remove(t.serverIni()); }, false, false },
        FailingStep { "alias not listed",
            [](IniConvert &t) {
                // Leaves the application ini asking for the alias Test, while the server's
                // settings are written again without the [IniAlias] section that would list it.
                t.useAliasFile({});
                writeFile(t.serverIni(), iniText(t.serverLines));
            },
            false, false },
        FailingStep { "alias file missing", [](IniConvert &t) { QFile::remove(t.useAliasFile({})); }, false, false },
        // A folder in a file's place cannot be replaced, not even by root.
        FailingStep { "template copy fails",
            [](IniConvert &t) {
                // The template makes the conversion copy it to the connection file early, so the
                // folder there is hit before the UDL copy. The later step "connection file not
                // writable" has the same folder but no template, and fails only after the UDL file
                // is in place.
                writeFile(t.templ(), "[Login]\r\n");
                makeFolder(t.connIni());
            },
            true, false },
        FailingStep { "no VarnelSrv.udl",
            [](IniConvert &t) { QFile::remove(t.serverDir + QStringLiteral("VarnelSrv.udl")); }, false, false },
        FailingStep { "UDL copy fails", [](IniConvert &t) { makeFolder(t.udlTarget()); }, true, false },
        FailingStep { "connection file not writable", [](IniConvert &t) { makeFolder(t.connIni()); }, true, true },
        // A line break in the folder's name cannot be stored as a value of the application ini.
        FailingStep { "application ini not writable",
            [](IniConvert &t) {
                const QString folder = t.root.filePath(QStringLiteral("TA\nVEK")) + QLatin1Char('/');
                ASSERT_TRUE(QDir().rename(t.appDir, folder));
                // The fixture's paths must follow the renamed folder, or the test would look for
                // the copied UDL file in the old place.
                t.appDir = folder;
                t.appIni = folder + QStringLiteral("tavek.ini");
            },
            true, true }),
    [](const testing::TestParamInfo<FailingStep> &info) {
        QString name = QString::fromLatin1(info.param.name);
        // GoogleTest accepts only letters, digits and underscores in these names, so "no
        // VarnelSrv.ini" becomes "noVarnelSrvini". What remains must still be unique among the
        // steps.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
        return name.toStdString();
    });
