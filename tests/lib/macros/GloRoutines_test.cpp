// The small global routines: the user's caption, the short text of function
// areas, the filter definition files and the data-level admin rights.
#include "lib/macros/GloRoutines.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GloRoutines, TheCaptionMarksTheKindOfAdministrator)
{
    // A user without admin rights still gets the blank after the name.
    ScopedHost host;
    host->setGloParam(QStringLiteral("GloUser"), QStringLiteral("meier"));
    EXPECT_EQ(getUserCaption(), "meier ");
    const struct {
        const char *param;
        const char *caption;
    } cases[] = { { "GloIsAdmin", "meier *" }, { "GloIsSuperAdmin", "meier **" }, { "GloIsTAVEKAdmin", "meier ***" } };
    // The flags are not reset between rounds, so each round also proves that the new kind outranks
    // those before it. The order of the list matters.
    for (const auto &c : cases) {
        host->setGloParam(QString::fromLatin1(c.param), QStringLiteral("1"));
        EXPECT_EQ(getUserCaption(), c.caption) << c.param;
    }
}

TEST(GloRoutines, FilterDefinitionFilesLieInTheResourcesFolder)
{
    ScopedHost host;
    QTemporaryDir dir;
    QString path;
    EXPECT_FALSE(getFilterDefFile(QStringLiteral("sel"), QStringLiteral("A1"), path)) << "no resources folder";
    host->setConfig(QStringLiteral("path"), QStringLiteral("resources"), dir.path());
    // The result is false because the file does not exist yet, but the path is filled in all the
    // same; the lines below compare it and then write the file there.
    EXPECT_FALSE(getFilterDefFile(QStringLiteral("sel"), QStringLiteral("A1"), path));
    EXPECT_EQ(path, dir.path() + QStringLiteral("/sel/sel_A1.ini"));
    QDir().mkpath(dir.path() + QStringLiteral("/sel"));
    writeFile(path, "[x]");
    EXPECT_TRUE(getFilterDefFile(QStringLiteral("sel"), QStringLiteral("A1"), path));
}

TEST(GloRoutines, FilterDefinitionFilesAreFoundInAnyCaseButNeverOutsideTheirFolder)
{
    ScopedHost host;
    QTemporaryDir dir;
    host->setConfig(QStringLiteral("path"), QStringLiteral("resources"), dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/sel/sel_a"));
    writeFile(dir.path() + QStringLiteral("/sel/SEL_Fa01.INI"), "[x]");
    // This file is exactly where the code a/b would lead, so its refusal below comes from the
    // separator and not from a missing file.
    writeFile(dir.path() + QStringLiteral("/sel/sel_a/b.ini"), "[x]");
    writeFile(dir.path() + QStringLiteral("/sel_x.ini"), "[x]");
    QString path;
    EXPECT_TRUE(getFilterDefFile(QStringLiteral("sel"), QStringLiteral("fa01"), path));
    // The path carries the name as it stands on disk, not as it was asked for, since a
    // case-sensitive file system would not open sel_fa01.ini.
    EXPECT_EQ(path, dir.path() + QStringLiteral("/sel/SEL_Fa01.INI"));
    for (const char *code : { "a/b", "..\\x", "../x", "a\\b" })
        EXPECT_FALSE(getFilterDefFile(QStringLiteral("sel"), QLatin1String(code), path)) << code;
}

TEST(GloRoutines, FunctionAreaLettersWithADashAreTheirOwnShortText)
{
    // No host and no database are set up here, so text with a dash has to come back without a
    // lookup.
    EXPECT_EQ(getFBShortText(QStringLiteral("A-B")), "A-B");
}

TEST(GloRoutines, AMissingHelpFileIsShown)
{
    ScopedHost host;
    InstalledScriptedIO io;
    // The file name is the help path, the given name and .pdf. As it does not exist, the message
    // goes to the scripted IO, where the test can read it.
    host->setGloParam(QStringLiteral("GloHelpPath"), QStringLiteral("/nirgends/"));
    openHelpFile(QStringLiteral("hilfe"));
    EXPECT_EQ(
        io.texts(QStringLiteral("Error")), QStringList({ "Die Datei /nirgends/hilfe.pdf wurde nicht gefunden." }));
}

} // namespace
