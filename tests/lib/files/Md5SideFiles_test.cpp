// MD5 side files: their names, their exact content and the check before an import.
#include "lib/files/Md5SideFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// MD5 of "Inhalt".
const QByteArray Digest = "C2DF5977ADBDB81AE855081F1B60C6D2";

// Each test gets a fresh folder with the same six-byte file, whose digest is the constant above.
// As file is built from dir, dir has to be declared first.
class Md5SideFilesTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(file, "Inhalt"); }

    QTemporaryDir dir;
    const QString file = dir.filePath("report.txt");
    InstalledScriptedIO io;
};

// Blanks around the name are trimmed, and only the last extension counts, in either case. So
// "report.MD5 " stays its own side file with its capitals, while "report.md5.txt" gets a further
// ".md5".
TEST(Md5SideFileName, AFileOfTypeMd5IsItsOwnSideFile)
{
    const struct {
        const char *file;
        const char *side;
    } cases[] = {
        { "/x/report.txt", "/x/report.txt.md5" },
        { "/x/report.md5", "/x/report.md5" },
        { "/x/report.MD5 ", "/x/report.MD5" },
        { " /x/report ", "/x/report.md5" },
        { "/x/report.md5.txt", "/x/report.md5.txt.md5" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(md5FileName(c.file), QString(c.side)) << c.file;
}

TEST_F(Md5SideFilesTest, TheSideFileHoldsTheUpperCaseDigestWithoutLineEnd)
{
    // The old content is longer than the 32 characters of the digest, so a write that does not
    // truncate would leave a rest behind.
    writeFile(file + ".md5", "alter Inhalt, der länger ist als ein Digest");
    ASSERT_TRUE(writeMd5File(file));
    EXPECT_EQ(readFile(file + ".md5"), Digest);
    EXPECT_TRUE(CheckFileMd5(file));
    EXPECT_EQ(io.messages().size(), 0);
}

TEST_F(Md5SideFilesTest, TheCheckIgnoresCaseButNotALineEnd)
{
    // A missing side file counts as passed, so files without one can still be imported.
    EXPECT_TRUE(CheckFileMd5(file)) << "no side file, nothing to check";

    writeFile(file + ".md5", Digest.toLower());
    EXPECT_TRUE(CheckFileMd5(file));
    EXPECT_EQ(io.messages().size(), 0);

    // The stored text is compared as a whole, so even one line feed fails, and so does an empty
    // side file. The last entry changes only the final digit, from 2 to 0.
    const QList<QByteArray> wrong = { Digest + "\r\n", Digest + "\n", QByteArray(), Digest.left(31) + "0" };
    for (const QByteArray &stored : wrong) {
        SCOPED_TRACE(stored.constData());
        io.clear();
        writeFile(file + ".md5", stored);
        EXPECT_FALSE(CheckFileMd5(file));
        ASSERT_EQ(io.texts("Error").size(), 1);
        // The message quotes the stored text as it was read, including its line end, next to the
        // computed digest.
        EXPECT_EQ(io.texts("Error").first(),
            "Die Datei-Überprüfung von \r\n" + file + " mit\r\n" + file + ".md5 ist fehlgeschlagen.\r\n\r\n"
                + "Die Datei ist beschädigt. Der Import kann nicht durchgeführt werden.\r\n"
                + "Hash berechnet: " + Digest + "\r\nHash MD5-Datei: " + QString::fromLatin1(stored) + "\r\n");
    }
}

TEST_F(Md5SideFilesTest, TheStoredDigestCountsUnlessForced)
{
    EXPECT_EQ(getFileMd5(file, false), QString(Digest));
    // The stored text is returned as it stands, even if it is no digest at all. Only the forced
    // call computes the value from the file while a side file exists.
    writeFile(file + ".md5", "gespeichert");
    EXPECT_EQ(getFileMd5(file, false), "gespeichert");
    EXPECT_EQ(getFileMd5(file, true), QString(Digest));
}

} // namespace
