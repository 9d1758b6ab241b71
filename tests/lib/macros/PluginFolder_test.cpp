/*
 * Checks how plugin names written for Windows are turned into shared library paths below the
 * program folder, and where that folder lies. Names that do not fit the pattern must come back
 * unchanged.
 */
#include "lib/macros/PluginFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString inFolder(const QString &AFile)
{
    return pluginFolder() + QLatin1Char('/') + AFile;
}

} // namespace

TEST(PluginFolder, OriginalLibraryNamesMapToTheFolder)
{
    // The prefix counts in any case and with either slash, and the name keeps its own case, so
    // Vorlin.DLL becomes libVorlin.so. A further folder or a name of dots only is not mapped.
    const struct {
        const char *name;
        QString expected;
    } cases[] = {
        { "plugins\\vorlin.dll", inFolder(QStringLiteral("libvorlin.so")) },
        { "plugins/vorlin.dll", inFolder(QStringLiteral("libvorlin.so")) },
        { "PlugIns\\Vorlin.DLL", inFolder(QStringLiteral("libVorlin.so")) },
        { "vorlin.dll", QStringLiteral("vorlin.dll") },
        { "plugins\\sub\\vorlin.dll", QStringLiteral("plugins\\sub\\vorlin.dll") },
        { "plugins\\..\\vorlin.dll", QStringLiteral("plugins\\..\\vorlin.dll") },
        { "plugins\\...dll", QStringLiteral("plugins\\...dll") },
        { "xplugins\\vorlin.dll", QStringLiteral("xplugins\\vorlin.dll") },
        { "/opt/x/libvorlin.so", QStringLiteral("/opt/x/libvorlin.so") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(pluginFileName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(PluginFolder, LiesBelowTheProgramFolder)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tavek/plugins");
    // canonicalFilePath is empty for a folder that does not exist, hence the cleaned path as
    // second choice.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    EXPECT_EQ(pluginFolder(), canonical.isEmpty() ? QDir::cleanPath(folder) : canonical);
}
