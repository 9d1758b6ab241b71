// The user's ini file: its place (configured folder, per-user folder), the statements of run_db, and the sections
// Env and Run, which count only from a file of the user (or root) that neither group nor others may write, and
// never set LD_ variables.
#include "lib/macros/UserIniFile.h"

#include "lib/data/ConfigEnvironment.h"
#include "lib/foundation/qzvSqlText.h"
#include "platform/core/LineBreak.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs getUserIniFile and applyUserIniEnvironment against real files in a temporary folder. The
// fixture points the configured inipath at a subfolder there and switches the per-user folder off.
// Tests write prog.ini with a chosen mode and read the effect from the process environment, the
// Glo parameters or a marker file.
class UserIniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host->setConfig(QStringLiteral("userini"), QStringLiteral("inipath"), userFolder());
        host->setConfig(QStringLiteral("userini"), QStringLiteral("userfolder"), QStringLiteral("0"));
    }
    QString userFolder() const { return dir.path() + QStringLiteral("/user"); }
    // The user's ini file with an Env section, in the given mode.
    QString writeUserIni(mode_t mode) const
    {
        // SetUp only names the folder, so it has to be made before the file can be written.
        QDir().mkpath(userFolder());
        const QString file = userFolder() + QStringLiteral("/prog.ini");
        // The % reference resolves through TAVEK_INI_BASE, giving /basis/x. The two LD names
        // differ in case, so a check for capitals alone would not be enough.
        writeFile(file,
            "[Env]\r\nTAVEK_INI_VAR=%TAVEK_INI_BASE%/x\r\nLD_PRELOAD=/tmp/evil.so\r\n"
            "ld_library_path=/tmp\r\n");
        EXPECT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        return file;
    }
    QString gloParam(const char *name) const { return host->GloParam(QString::fromLatin1(name), QString()); }

    QTemporaryDir dir;
    ScopedHost host;
    InstalledScriptedIO io;
    ScopedEnv var { "TAVEK_INI_VAR", QByteArray() };
    ScopedEnv base { "TAVEK_INI_BASE", "/basis" };
    ScopedEnv preload { "LD_PRELOAD", QByteArray() };
    ScopedEnv libraryPath { "ld_library_path", QByteArray() };
};

TEST_F(UserIniFile, TheFileLiesInTheConfiguredFolderAndRunDbComesFromTheProgramsIni)
{
    // The first statement has a trailing blank and no semicolon, the second has its own; both come
    // out with exactly one, joined by CRLF.
    writeFile(dir.path() + QStringLiteral("/prog.ini"), "[run_db]\r\n1=select 1 from dual \r\n2=commit;\r\n");
    const QString result = getUserIniFile(dir.path() + QStringLiteral("/prog.exe"), false, false);
    EXPECT_EQ(result, userFolder() + QStringLiteral("/prog.ini"));
    EXPECT_EQ(gloParam("GloUserPath"), userFolder() + u'/');
    EXPECT_EQ(gloParam("GloRunDB"), "select 1 from dual;" + CRLF + "commit;");
}

TEST_F(UserIniFile, ThePerUserSwitchAddsAFolderOfTheUsersName)
{
    host->setConfig(QStringLiteral("userini"), QStringLiteral("userfolder"), QStringLiteral("1"));
    const QString result = getUserIniFile(dir.path() + QStringLiteral("/prog"), false, false);
    EXPECT_EQ(result, userFolder() + u'/' + GetWinUserName() + QStringLiteral("/prog.ini"));
    // The call itself has to create the folder; nothing in the test does.
    EXPECT_TRUE(QDir(userFolder() + u'/' + GetWinUserName()).exists());
}

TEST_F(UserIniFile, EnvIsHonouredOnlyFromAFileNoOneElseMayWrite)
{
    // The write bits of group (020) and others (002) decide: 0644 is merely readable and passes,
    // while 0620 and 0606 fail through one bit each.
    const struct {
        mode_t mode;
        bool honoured;
    } cases[] = { { 0600, true }, { 0644, true }, { 0400, true }, { 0664, false }, { 0620, false }, { 0606, false },
        { 0666, false } };
    for (const auto &c : cases) {
        // Without this, a value set by the preceding case would remain and hide a wrong result.
        qunsetenv("TAVEK_INI_VAR");
        const QString file = writeUserIni(c.mode);
        EXPECT_EQ(applyUserIniEnvironment(file), c.honoured) << std::oct << c.mode;
        EXPECT_EQ(qgetenv("TAVEK_INI_VAR"), c.honoured ? QByteArray("/basis/x") : QByteArray()) << std::oct << c.mode;
        EXPECT_FALSE(qEnvironmentVariableIsSet("LD_PRELOAD")) << std::oct << c.mode;
        EXPECT_FALSE(qEnvironmentVariableIsSet("ld_library_path")) << std::oct << c.mode;
    }
}

TEST_F(UserIniFile, GetUserIniFileAppliesTheEnvOfATrustedFileOnly)
{
    writeUserIni(0600);
    getUserIniFile(QStringLiteral("prog"), false, false);
    EXPECT_EQ(qgetenv("TAVEK_INI_VAR"), "/basis/x");
    qunsetenv("TAVEK_INI_VAR");
    writeUserIni(0666);
    getUserIniFile(QStringLiteral("prog"), false, false);
    EXPECT_FALSE(qEnvironmentVariableIsSet("TAVEK_INI_VAR"));
}

TEST_F(UserIniFile, AFileOfAnotherUserIsNotHonoured)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const QString file = writeUserIni(0600);
    // Mode 0600 passes in the other tests, so the foreign owner alone must cause the refusal. If
    // chown failed, the file would still be root's and count.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    EXPECT_FALSE(isTrustedUserFile(file));
    EXPECT_FALSE(applyUserIniEnvironment(file));
    EXPECT_FALSE(qEnvironmentVariableIsSet("TAVEK_INI_VAR"));
}

TEST_F(UserIniFile, RunStartsProgramsOnlyFromATrustedFile)
{
    QDir().mkpath(userFolder());
    const QString file = userFolder() + QStringLiteral("/prog.ini");
    const QString marker = dir.path() + QStringLiteral("/gestartet");
    writeFile(file, QStringLiteral("[Run]\r\n1=/usr/bin/touch %1\r\n").arg(marker).toUtf8());
    ::chmod(QFile::encodeName(file).constData(), 0662);
    // 0662 lets group and others write, so the call refuses the file; the same content is accepted
    // after the change to 0600.
    EXPECT_FALSE(applyUserIniEnvironment(file));
    ::chmod(QFile::encodeName(file).constData(), 0600);
    EXPECT_TRUE(applyUserIniEnvironment(file));
    // The program may still be starting when the call returns, so this polls every 100 ms for up
    // to about 5 seconds and stops once the marker appears.
    for (int i = 0; i < 50 && !QFile::exists(marker); ++i)
        ::usleep(100000);
    EXPECT_TRUE(QFile::exists(marker));
}

} // namespace
