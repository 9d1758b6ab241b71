// scripts/connection-file, as an administrator and the demo run it: the connection file that the system library's
// ini conversion makes from a user, an alias and a password on standard input is one the library logs on with, and
// the application ini file names it.
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const QByteArray Mark("\xEF\xBB\xBF");
const QByteArray AppIniText("[App]\r\nDB_Version=1\r\n");

// Runs the script for an update.ini in Dir with the password as its standard input's one line.
void runScript(
    QProcess &Script, const QTemporaryDir &Dir, const QString &User, const QString &Alias, const QByteArray &Password)
{
    writeFile(Dir.filePath(QStringLiteral("update.ini")), AppIniText);
    Script.start(sourcePath(QStringLiteral("scripts/connection-file")),
        { QFileInfo(QStringLiteral(OVKSYS_LIBRARY)).absolutePath(), Dir.filePath(QStringLiteral("update.ini")), User,
            Alias });
    ASSERT_TRUE(Script.waitForStarted());
    Script.write(Password + "\n");
    Script.closeWriteChannel();
    ASSERT_TRUE(Script.waitForFinished(60000));
}

TEST(ConnectionFileScript, WritesAConnectionFileTheLibraryLogsOnWith)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestDatabase db;
    const QString appIni = dir.filePath(QStringLiteral("update.ini"));
    QProcess script;
    runScript(script, dir, db.scalar(QStringLiteral("SELECT current_user")), db.conninfo(), "Ge heim;7");
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();

    const QString connIni = dir.filePath(QStringLiteral("tavekip_conn.ini"));
    EXPECT_EQ(QString::fromUtf8(script.readAllStandardOutput()).trimmed(), connIni);
    EXPECT_EQ(readIni(appIni, QStringLiteral("App"), QStringLiteral("Connection")), connIni);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(connIni) & others, QFile::Permissions());
    EXPECT_EQ(DecryptStr(readIni(connIni, QStringLiteral("Login"), QStringLiteral("Passw")), QString()),
        QStringLiteral("Ge heim;7"));
    EXPECT_FALSE(readFile(connIni).contains("Ge heim"));

    void *handle = dlopen(OVKSYS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto connect = reinterpret_cast<int (*)(const char *, const char *, const char *)>(dlsym(handle, "Connect"));
    auto disconnect = reinterpret_cast<void (*)()>(dlsym(handle, "Disconnect"));
    ASSERT_TRUE(connect && disconnect);
    const QByteArray marked = Mark + connIni.toUtf8();
    EXPECT_EQ(connect(marked.constData(), "", ""), 0);
    disconnect();
    dlclose(handle);
}

// An administrator who types the password at a terminal does not see it there, nor does anyone behind them or the
// terminal's scrollback: the script asks for it and reads it without echo.
TEST(ConnectionFileScript, APasswordTypedAtATerminalIsNotShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestDatabase db;
    const QString appIni = dir.filePath(QStringLiteral("update.ini"));
    writeFile(appIni, AppIniText);
    const auto quoted = [](const QString &Text) -> QString {
        return u'\'' + QString(Text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    };
    const QString command = QStringList { quoted(sourcePath(QStringLiteral("scripts/connection-file"))),
        quoted(QFileInfo(QStringLiteral(OVKSYS_LIBRARY)).absolutePath()), quoted(appIni),
        quoted(db.scalar(QStringLiteral("SELECT current_user"))), quoted(db.conninfo()) }
                                .join(u' ');
    // script(1) gives the command a terminal of its own, whose echo lands in the output read here.
    QProcess terminal;
    terminal.start(QStringLiteral("script"), { QStringLiteral("-qec"), command, QStringLiteral("/dev/null") });
    ASSERT_TRUE(terminal.waitForStarted());
    QByteArray shown;
    // Typed once the question stands (a guard against a script that asks nothing, not a measure of speed).
    while (!shown.contains("Passwort") && terminal.waitForReadyRead(10000))
        shown += terminal.readAll();
    terminal.write("Sichtbar7\n");
    ASSERT_TRUE(terminal.waitForFinished(60000));
    shown += terminal.readAll();
    EXPECT_EQ(terminal.exitCode(), 0) << shown.constData();
    EXPECT_TRUE(shown.contains("Passwort")) << shown.constData();
    EXPECT_FALSE(shown.contains("Sichtbar7")) << shown.constData();
    EXPECT_EQ(DecryptStr(readIni(dir.filePath(QStringLiteral("tavekip_conn.ini")), QStringLiteral("Login"),
                             QStringLiteral("Passw")),
                  QString()),
        QStringLiteral("Sichtbar7"));
}

// The connection file keeps a password only as the ini reader trims it and as the cipher's code page holds it, and
// an ini line ends at a line break: a user or database with one would arrive cut, or its rest would become keys of
// its own (another password, another database). Such input is refused, instead of a file that logs on otherwise.
TEST(ConnectionFileScript, RefusesWhatTheConnectionFileCannotHold)
{
    const QString user = QStringLiteral("scott");
    const QString alias = QStringLiteral("host=localhost dbname=tavek");
    const struct {
        const char *name;
        QString user;
        QString alias;
        QByteArray password;
    } cases[] = {
        { "blank in front", user, alias, " Geheim7" },
        { "blank behind", user, alias, "Geheim7 " },
        { "tab behind", user, alias, "Geheim7\t" },
        { "letter outside Windows-1252", user, alias, "Ge\xC5\x82heim7" },
        { "user with a key behind", QStringLiteral("scott\r\npassw=4C79536954673D3D"), alias, "Geheim7" },
        { "user with a line feed", QStringLiteral("scott\nx"), alias, "Geheim7" },
        { "database with a second line", user, QStringLiteral("host=a dbname=tavek\n dbname=prod"), "Geheim7" },
        { "database with a carriage return", user, QStringLiteral("tavek\rtest"), "Geheim7" },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess script;
        runScript(script, dir, c.user, c.alias, c.password);
        EXPECT_EQ(script.exitCode(), 1) << c.name;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tavekip_conn.ini")))) << c.name;
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("update.ini"))), AppIniText) << c.name;
    }
}

} // namespace
