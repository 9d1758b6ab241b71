// Environment variables in configuration texts and an ini section that sets them, honoured only from a file that no
// one else may write and never for the loader's LD_ variables.
#include "lib/data/ConfigEnvironment.h"

#include "lib/foundation/Environment.h"
#include "lib/foundation/qzvFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ConfigEnvironment, PlaceholdersBetweenPercentSignsTakeTheVariablesValue)
{
    const ScopedEnv root("TAVEK_WURZEL", "/srv/tavek");
    // The null value keeps a setting from the outside environment out of the test. Its placeholder
    // then yields nothing, so "a %TAVEK_FEHLT% b" ends up with two blanks in a row.
    const ScopedEnv none("TAVEK_FEHLT", QByteArray());
    struct Case {
        const char *text;
        const char *result;
    };
    const Case cases[] = {
        { "%TAVEK_WURZEL%/daten", "/srv/tavek/daten" },
        { "%tavek_wurzel%", "/srv/tavek" },
        { "a %TAVEK_FEHLT% b", "a  b" },
        { "ohne Platzhalter", "ohne Platzhalter" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceEnvVars(QString::fromLatin1(c.text)), QString::fromLatin1(c.result)) << c.text;
}

TEST(ConfigEnvironment, AVariableNamedInMixedCaseIsFoundWhateverCaseThePlaceholderHas)
{
    // Ini files written for Windows name their variables in any case; the placeholder is looked up upper-cased.
    const ScopedEnv root("Tavek_Wurzel", "/srv/tavek");
    // The upper-case name must have no value of its own; otherwise the lookup could succeed with
    // it and the test would not show that the mixed-case variable is found.
    const ScopedEnv upper("TAVEK_WURZEL", QByteArray());
    struct Case {
        const char *text;
        const char *result;
    };
    const Case cases[] = {
        { "%Tavek_Wurzel%/daten", "/srv/tavek/daten" },
        { "%TAVEK_WURZEL%/daten", "/srv/tavek/daten" },
        { "%tavek_wurzel%/daten", "/srv/tavek/daten" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceEnvVars(QString::fromLatin1(c.text)), QString::fromLatin1(c.result)) << c.text;
}

TEST(ConfigEnvironment, ConfigurationValuesGetTheirPlaceholdersReplaced)
{
    const ScopedEnv root("TAVEK_WURZEL", "/srv/tavek");
    // This has to come before the ScopedHost below. As long as there is no host, the default is
    // returned with its placeholder untouched.
    EXPECT_EQ(
        GetConfigEnv(QStringLiteral("app"), QStringLiteral("Pfad"), QStringLiteral("%TAVEK_WURZEL%")), "%TAVEK_WURZEL%")
        << "without a context the default comes as it is";
    ScopedHost host;
    host->setConfig(QStringLiteral("app"), QStringLiteral("Pfad"), QStringLiteral("%TAVEK_WURZEL%/ablage"));
    EXPECT_EQ(GetConfigEnv(QStringLiteral("app"), QStringLiteral("Pfad")), "/srv/tavek/ablage");
}

TEST(ConfigEnvironment, AnIniSectionSetsVariablesWithReplacedValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("start.ini"));
    const ScopedEnv root("TAVEK_WURZEL", "/srv/tavek");
    // The code under test writes this variable into the environment of the whole process. The
    // guard clears it first and keeps the value from leaking into later tests.
    const ScopedEnv set("TAVEK_ABLAGE", QByteArray());
    writeIni(ini, QStringLiteral("Umgebung"), QStringLiteral("TAVEK_ABLAGE"), QStringLiteral("%TAVEK_WURZEL%/ablage"));
    // The mode is set explicitly because that of a new file depends on the umask, and a
    // group-writable file would be refused.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    EXPECT_TRUE(IniToEnvironment(ini, QStringLiteral("Umgebung")));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TAVEK_ABLAGE")), "/srv/tavek/ablage");
}

TEST(ConfigEnvironment, AnIniFileOthersMayWriteIsRefusedAndLoaderVariablesAreNeverSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("start.ini"));
    const ScopedEnv set("TAVEK_ABLAGE", QByteArray());
    // The loader variables start out without a value, so finding one set later can only come from
    // the ini file. The second is in lower case to show that the ban does not depend on case.
    const ScopedEnv preload("LD_PRELOAD", QByteArray());
    const ScopedEnv libraryPath("ld_library_path", QByteArray());
    writeIni(ini, QStringLiteral("Umgebung"), QStringLiteral("TAVEK_ABLAGE"), QStringLiteral("/srv/ablage"));
    writeIni(ini, QStringLiteral("Umgebung"), QStringLiteral("LD_PRELOAD"), QStringLiteral("/tmp/evil.so"));
    writeIni(ini, QStringLiteral("Umgebung"), QStringLiteral("ld_library_path"), QStringLiteral("/tmp"));
    // What counts is the write bit of group (020) or others (002). In 0644 others may only read,
    // so it is honoured; 0620 and 0602 each have one of the two bits, 0666 has both.
    const struct {
        mode_t mode;
        bool honoured;
    } cases[] = { { 0600, true }, { 0644, true }, { 0620, false }, { 0602, false }, { 0666, false } };
    for (const auto &c : cases) {
        // An accepted row leaves the variable set. Without this reset the next refused row would
        // find the old value and fail.
        qunsetenv("TAVEK_ABLAGE");
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), c.mode), 0);
        EXPECT_EQ(IniToEnvironment(ini, QStringLiteral("Umgebung")), c.honoured) << std::oct << c.mode;
        EXPECT_EQ(qgetenv("TAVEK_ABLAGE"), c.honoured ? QByteArray("/srv/ablage") : QByteArray()) << std::oct << c.mode;
        // This is checked for the accepted modes as well: the file is honoured and returns true,
        // yet its LD_ lines are passed over.
        EXPECT_FALSE(qEnvironmentVariableIsSet("LD_PRELOAD")) << std::oct << c.mode;
        EXPECT_FALSE(qEnvironmentVariableIsSet("ld_library_path")) << std::oct << c.mode;
    }
    // A file that does not exist gives false, the same answer as a refused one.
    EXPECT_FALSE(IniToEnvironment(dir.filePath(QStringLiteral("fehlt.ini")), QStringLiteral("Umgebung")));
}

} // namespace
