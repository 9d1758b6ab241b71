// Environment variables in configuration texts and an ini section that sets them.
#include "lib/data/ConfigEnvironment.h"

#include "lib/foundation/Environment.h"
#include "lib/foundation/qzvFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ConfigEnvironment, PlaceholdersBetweenPercentSignsTakeTheVariablesValue)
{
    const ScopedEnv root("TAVEK_WURZEL", "/srv/tavek");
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

TEST(ConfigEnvironment, ConfigurationValuesGetTheirPlaceholdersReplaced)
{
    const ScopedEnv root("TAVEK_WURZEL", "/srv/tavek");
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
    const ScopedEnv set("TAVEK_ABLAGE", QByteArray());
    writeIni(ini, QStringLiteral("Umgebung"), QStringLiteral("TAVEK_ABLAGE"), QStringLiteral("%TAVEK_WURZEL%/ablage"));
    IniToEnvironment(ini, QStringLiteral("Umgebung"));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TAVEK_ABLAGE")), "/srv/tavek/ablage");
}

} // namespace
