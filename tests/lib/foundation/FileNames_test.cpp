/*
 * Checks the functions that treat file names as text: taking them apart, changing extensions,
 * making them absolute and replacing characters that are not allowed. The tests are mostly tables
 * in which one input goes through several functions, so that their results are seen to agree.
 * Where a function changes its argument in place, the variable is checked as well as the return
 * value. No test here creates a file.
 */
#include "lib/foundation/FileNames.h"

#include <gtest/gtest.h>

// --- Parts of a name --------------------------------------------------------------------------------------------

TEST(FileNames, fileNameParts)
{
    const struct {
        // The last dot of the last part splits off the extension: "a.b.txt" gives "a.b" and "txt",
        // while the dot in "dir.d/file" belongs to the folder and is skipped. noExt keeps the
        // folder and base drops it. A dot at the very end, as in "name.", disappears from both and
        // leaves the extension empty.
        const char *path, *dir, *name, *base, *noExt, *ext;
    } cases[] = {
        { "/data/in/report.pdf", "/data/in/", "report.pdf", "report", "/data/in/report", "pdf" },
        { "C:\\Daten\\a.b.txt", "C:\\Daten\\", "a.b.txt", "a.b", "C:\\Daten\\a.b", "txt" },
        { "dir.d/file", "dir.d/", "file", "file", "dir.d/file", "" },
        { "name.", "", "name.", "name", "name", "" },
        { "/folder/", "/folder/", "", "", "/folder/", "" },
        { "", "", "", "", "", "" },
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFileDir(path), QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(GetFileName(path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(GetFileBaseName(path), QString::fromUtf8(c.base)) << c.path;
        EXPECT_EQ(RemoveFileExt(path), QString::fromUtf8(c.noExt)) << c.path;
        EXPECT_EQ(GetFileExtNoDot(path), QString::fromUtf8(c.ext)) << c.path;
    }

    QString name, dir, dir2;
    SplitFileName(QStringLiteral("/a/b.txt"), name, dir, dir2);
    EXPECT_EQ(name, QStringLiteral("b.txt"));
    EXPECT_EQ(dir, QStringLiteral("/a/"));
    EXPECT_EQ(dir2, dir);
    EXPECT_EQ(JoinPath(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(JoinPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    // An empty folder adds no separator, so the name stays relative and does not become "/b".
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(FileNames, extensionsAreEnsuredChangedAndSplit)
{
    const struct {
        // ensured appends the extension unless it is there already, compared without case; changed
        // replaces what follows the last dot. So "report.txt" with "..csv" becomes
        // "report.txt.csv" in one and "report.csv" in the other. A blank before the extension is
        // dropped for ensured but kept for changed, and a blank file name gives an empty text in
        // both.
        const char *fileName, *ext, *ensured, *changed;
    } cases[] = {
        { "report.", ".PDF", "report.PDF", "report.PDF" },
        { "report.pdf", "pdf", "report.pdf", "report.pdf" },
        { "report.PDF", " pdf", "report.PDF", "report. pdf" },
        { "report.txt", "..csv", "report.txt.csv", "report.csv" },
        { "report.txt", "", "report.txt.", "report." },
        { "  ", "pdf", "", "" },
    };
    for (const auto &c : cases) {
        QString ensured = QString::fromUtf8(c.fileName);
        // Each function gets its own variable, so that a change made by the first cannot reach the
        // second.
        QString changed = ensured;
        const QString ext = QString::fromUtf8(c.ext);
        EXPECT_EQ(EnsureFileExt(ensured, ext), QString::fromUtf8(c.ensured)) << c.fileName << " " << c.ext;
        EXPECT_EQ(ChangeFileExtTo(changed, ext), QString::fromUtf8(c.changed)) << c.fileName << " " << c.ext;
    }

    QString path = QStringLiteral("/a/b.tar");
    QString ext;
    SplitFileExt(path, ext);
    EXPECT_EQ(path, QStringLiteral("/a/b"));
    EXPECT_EQ(ext, QStringLiteral("tar"));
    path = QStringLiteral("/a/b");
    // ext still holds "tar" from the call before, so this also shows that a name without extension
    // clears it.
    SplitFileExt(path, ext);
    EXPECT_EQ(path, QStringLiteral("/a/b"));
    EXPECT_EQ(ext, QString());
}

TEST(FileNames, absoluteFileNames)
{
    // A single leading backslash does not make a name absolute: it is dropped before joining, and
    // the inner backslash stays as it is.
    EXPECT_EQ(
        AbsoluteFileName(QStringLiteral("\\sub\\x.ini"), QStringLiteral("/base")), QStringLiteral("/base/sub\\x.ini"));
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("x.ini"), QStringLiteral("/base/")), QStringLiteral("/base/x.ini"));
    // A leading '/', a drive letter or two backslashes mark an absolute name, and the base is then
    // ignored.
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("/etc/x.ini"), QStringLiteral("/base")), QStringLiteral("/etc/x.ini"));
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("C:\\x.ini"), QStringLiteral("/base")), QStringLiteral("C:\\x.ini"));
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("\\\\server\\x.ini"), QStringLiteral("/base")),
        QStringLiteral("\\\\server\\x.ini"));
    // A blank base is replaced by the program's folder, which already ends in '/'.
    EXPECT_EQ(AbsoluteFileName(QStringLiteral("x.ini"), QStringLiteral(" ")), GetAppDir() + QStringLiteral("x.ini"));
}

TEST(FileNames, includeBackslash)
{
    // The separator added is '/'. An empty text stays empty, since a lone '/' would mean the root
    // folder.
    const struct {
        const char *text, *result;
    } cases[] = {
        { "/tmp", "/tmp/" },
        { "/tmp/", "/tmp/" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IncludeBackslash(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}

TEST(FileNames, PathsPassThrough)
{
    EXPECT_EQ(CopyPath(QStringLiteral("/a/b c")), QStringLiteral("/a/b c"));
    EXPECT_EQ(GetShortPath(QStringLiteral("/a/long name.txt")), QStringLiteral("/a/long name.txt"));
}

// --- The running program ----------------------------------------------------------------------------------------

TEST(FileNames, theRunningProgram)
{
    EXPECT_TRUE(GetAppDir().endsWith(u'/'));
    // Bound to the name of the test executable; renaming the build target means changing this
    // text.
    EXPECT_EQ(GetAppName(), QStringLiteral("lib_foundation_FileNames_test"));
    EXPECT_EQ(GetAppFileName(), GetAppDir() + GetAppName());
}

// --- Valid names ------------------------------------------------------------------------------------------------

TEST(FileNames, ValidFileNames)
{
    const struct {
        const char *name;
        // With true the text is cleaned as a whole path: repeated slashes shrink to one except for
        // the leading pair of "//server", dots at the end go, and a '_' left just before the
        // extension is dropped. "März?.pdf" thus ends as "März.pdf", while "2024?.pdf" in the row
        // without the flag becomes "2024_.pdf".
        bool isPath;
        // Turns backslashes into '/'. In the same row the colon of the drive survives, but the one
        // in "a:b.txt" becomes '_'.
        bool slashes;
        const char *result;
    } cases[] = {
        { "a??b", false, false, "a_b" },
        { "a??b", true, false, "a_b" },
        { "Bericht: März/2024?.pdf", false, false, "Bericht_ März/2024_.pdf" },
        { "/tmp/Bericht: März?.pdf", true, false, "/tmp/Bericht_ März.pdf" },
        { "/tmp//daten/x*y.txt", true, false, "/tmp/daten/x_y.txt" },
        { "//server/share/a.txt", true, false, "//server/share/a.txt" },
        { "C:\\daten\\a:b.txt", true, true, "C:/daten/a_b.txt" },
        { "/tmp/name...", true, false, "/tmp/name" },
        { "/tmp/ohne", true, false, "/tmp/ohne" },
        { "zeile\r\numbruch", false, false, "zeile_umbruch" },
    };
    for (const auto &c : cases) {
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(MakeValidFileName(name, c.isPath, c.slashes), QString::fromUtf8(c.result)) << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.result)) << c.name;
    }

    // The limit of 80 characters applies to the name without folder and extension: 90 shrink to 80
    // and ".txt" stays whole.
    QString longName = QStringLiteral("/tmp/") + QString(90, u'x') + QStringLiteral(".txt");
    EXPECT_EQ(
        MakeValidFileName(longName, true, false), QStringLiteral("/tmp/") + QString(80, u'x') + QStringLiteral(".txt"));
}

TEST(FileNames, ValidFileChars)
{
    const struct {
        const char *text;
        bool keepBlanks;
        // With this flag alone umlauts are replaced, not spelt out: in "Größe Ü-1" the runs "öß"
        // and " Ü-" each become one '_', giving "Gr_e_1".
        bool pathChars;
        // Umlauts stay when pathChars is set too; without it they are still spelt out, and just
        // the '-' is spared: "Groesse_UE-1".
        bool keepUmlauts;
        const char *result;
    } cases[] = {
        { "Größe Ü-1", false, false, false, "Groesse_UE_1" },
        { "Größe Ü-1", true, false, false, "Groesse UE_1" },
        { "Größe Ü-1", false, false, true, "Groesse_UE-1" },
        { "Größe Ü-1", false, true, true, "Größe_Ü-1" },
        { "Größe Ü-1", false, true, false, "Gr_e_1" },
        { "C:/a.b:c", false, true, false, "C:/a.b_c" },
        { "a!!!b???c", false, false, false, "a_b_c" },
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(strValidFileChars(text, c.keepBlanks, c.pathChars, c.keepUmlauts), QString::fromUtf8(c.result))
            << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.result));
    }
}
