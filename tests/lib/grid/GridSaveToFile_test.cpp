/*
 * Saves a small grid over an existing file and checks that the file is either replaced whole or
 * left as it was, with 0 for success, -1 for a target that cannot be written or replaced and -2
 * for an unknown type. The target starts out as "alter Inhalt" in a temporary folder, so its bytes
 * show which happened. Messages are read back from the scripted IO, and the folder is searched for
 * stray temporary files.
 */
#include "lib/grid/GridSaveToFile.h"

#include "tests/lib/grid/GridExportFixture.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class GridSaveToFileTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(target, "alter Inhalt"); }

    // Everything in the folder but the target: temporary files must not stay behind.
    QStringList leftovers() const
    {
        // Hidden files are listed too, so a temporary file whose name starts with a dot is found
        // as well; folders are not listed.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("liste.htm"));
        return names;
    }

    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialized in that order and this path is
    // built from dir.
    QString target = dir.filePath(QStringLiteral("liste.htm"));
    SmallGrid grid;
    InstalledScriptedIO io;
};

TEST_F(GridSaveToFileTest, UnknownTypeGivesMinusTwoAndKeepsTheFile)
{
    EXPECT_EQ(GridSave2File(grid.source, target, 3, QStringLiteral("TovkDBGrid")), -2);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("TovkDBGrid.save2File - unbekannter Ausgabetyp : 3") }));
    EXPECT_EQ(readFile(target), "alter Inhalt");
}

TEST_F(GridSaveToFileTest, KnownTypesReplaceTheOldFile)
{
    for (int type : { 0, 1, 2 }) {
        // Written anew for each type; otherwise the second pass would compare with the first one's
        // export instead of the old text.
        writeFile(target, "alter Inhalt");
        EXPECT_EQ(GridSave2File(grid.source, target, type, QStringLiteral("TovkDBGrid")), 0) << type;
        EXPECT_NE(readFile(target), "alter Inhalt") << type;
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
    // The file now holds the export of type 2, the last of the loop; the two escaped bytes are ü
    // in UTF-8.
    EXPECT_TRUE(readFile(target).contains("M\xc3\xbcller"));
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

// The export is written privately and then takes the target's place: the group keeps its access to a file it could
// read, and a new file gets what the umask gives, as the text export's file does.
TEST_F(GridSaveToFileTest, KnownTypesKeepTheTargetsModeAndANewFileGetsTheUmasksMode)
{
    // With this mask a new file gets 0666 & ~0002 = 0664.
    const ScopedUmask mask(002);
    for (int type : { 0, 1, 2 }) {
        ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0664), 0);
        EXPECT_EQ(GridSave2File(grid.source, target, type, QStringLiteral("TovkDBGrid")), 0) << type;
        EXPECT_EQ(fileMode(target), 0664) << type;
        const QString fresh = dir.filePath(QStringLiteral("neu-%1.htm").arg(type));
        EXPECT_EQ(GridSave2File(grid.source, fresh, type, QStringLiteral("TovkDBGrid")), 0) << type;
        EXPECT_EQ(fileMode(fresh), 0664) << type;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(GridSaveToFileTest, TargetThatCannotBeReplacedGivesMinusOne)
{
    // Running as root makes write protection no obstacle; a folder in the way is one for everybody.
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file inside keeps the folder from being empty, and its text shows afterwards that
    // nothing in it was touched.
    writeFile(folder + QStringLiteral("/drin.txt"), "bleibt");
    EXPECT_EQ(GridSave2File(grid.source, folder, 1, QStringLiteral("TovkDBGrid")), -1);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("Die Datei '") + folder + QStringLiteral("' kann nicht gelöscht werden") }));
    EXPECT_EQ(readFile(folder + QStringLiteral("/drin.txt")), "bleibt");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(GridSaveToFileTest, WriterFailingMidwayKeepsTheOldFileAndShowsItsError)
{
    QString written;
    // The writer gets the path of the temporary file and returns an error text; here it leaves
    // half a file behind and reports a failure.
    const int result = ReplaceFileByWriter(target, [&](const QString &temp) {
        written = temp;
        writeFile(temp, "halb geschrieb");
        return QStringLiteral("Platte voll");
    });
    EXPECT_EQ(result, -1);
    // The temporary file has to be in the target's folder, since a rename can replace a file in
    // one step only within the same file system.
    EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("Die Datei '") + target
            + QStringLiteral("' kann nicht geschrieben werden: Platte voll") }));
    EXPECT_EQ(readFile(target), "alter Inhalt");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

} // namespace
