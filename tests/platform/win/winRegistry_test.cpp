/*
 * Checks how a registry root, key and value name turn into an INI file, a section and an ident.
 * The file is named after the root and lies below the config folder. An unknown root, or a key
 * with nothing left besides its backslashes, gives an invalid location.
 */
#include "platform/win/winRegistry.h"

#include "tests/support/ScopedEnv.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(winRegistry, HivesLiveInIniFilesUnderTheConfigFolder)
{
    const ScopedEnv config("XDG_CONFIG_HOME", "/tmp/tavek-registry-test-config");

    const WinRegValueLocation value
        = winRegValueLocation(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Tavek\\"), QStringLiteral("Pfad"));
    EXPECT_TRUE(value.isValid());
    EXPECT_EQ(value.fileName, QStringLiteral("/tmp/tavek-registry-test-config/tavek/registry/HKEY_LOCAL_MACHINE.ini"));
    // The outer backslashes are dropped and the inner one stays: "\Software\Tavek\" becomes
    // "Software\Tavek".
    EXPECT_EQ(value.section, QStringLiteral("Software\\Tavek"));
    EXPECT_EQ(value.ident, QStringLiteral("Pfad"));

    // The default value of a key has the name "@".
    EXPECT_EQ(winRegValueLocation(HKEY_CLASSES_ROOT, QStringLiteral("Word.Application\\CurVer"), QString()).ident,
        QStringLiteral("@"));
    EXPECT_FALSE(winRegValueLocation(0x12345678u, QStringLiteral("Software"), QString()).isValid());
    EXPECT_FALSE(winRegValueLocation(HKEY_CURRENT_USER, QStringLiteral("\\"), QString()).isValid());
}

TEST(winRegistry, RootNames)
{
    EXPECT_EQ(winRegHiveName(HKEY_CLASSES_ROOT), QStringLiteral("HKEY_CLASSES_ROOT"));
    EXPECT_EQ(winRegHiveName(HKEY_CURRENT_USER), QStringLiteral("HKEY_CURRENT_USER"));
    EXPECT_EQ(winRegHiveName(HKEY_DYN_DATA), QStringLiteral("HKEY_DYN_DATA"));
    // A number that is no known root gives an empty name, as 0 does.
    EXPECT_EQ(winRegHiveName(0x80000007u), QString());
    EXPECT_EQ(winRegHiveName(0), QString());
}
