// Packing and unpacking; unpacking never writes outside its target folder.
#include "platform/zip/ZipArchive.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestZip.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test works in a temporary folder of its own, and path() names a place in it.
class ZipArchiveTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Lists one level only, with dot files and broken links. A missing folder gives an empty list
    // too, so an empty result does not tell whether the folder was made.
    QStringList entriesBelow(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
};

TEST_F(ZipArchiveTest, FilesComeBackUnchanged)
{
    // The "\r\n" would show any conversion of line ends on the way through the archive.
    writeFile(path("a.txt"), "erste Datei\r\n");
    writeFile(path("b.bin"), QByteArray(100000, '\x7f'));
    const ZipOutcome packed = zipAddFiles(path("out/p.zip"), { path("a.txt"), path("b.bin") });
    // The archive's folder is the caller's business.
    EXPECT_EQ(packed.count, 0);
    EXPECT_FALSE(packed.error.isEmpty());

    ASSERT_TRUE(QDir().mkpath(path("out")));
    const ZipOutcome again = zipAddFiles(path("out/p.zip"), { path("a.txt"), path("b.bin") });
    EXPECT_EQ(again.count, 2);
    EXPECT_EQ(again.error, QString());
    QStringList names;
    QString error;
    ASSERT_TRUE(zipEntryNames(path("out/p.zip"), names, error)) << error.toStdString();
    // Entries carry the bare file names, not the paths they were packed from.
    EXPECT_EQ(names, QStringList({ "a.txt", "b.bin" }));

    // Unlike packing, unpacking makes its missing folder, here with the parent "back" as well.
    const ZipOutcome unpacked = zipExtractAll(path("out/p.zip"), path("back/deeper"));
    EXPECT_EQ(unpacked.count, 2);
    // entries is what the archive holds, count is what was extracted; they agree here because
    // nothing was refused.
    EXPECT_EQ(unpacked.entries, 2);
    EXPECT_EQ(unpacked.error, QString());
    EXPECT_EQ(readFile(path("back/deeper/a.txt")), "erste Datei\r\n");
    EXPECT_EQ(readFile(path("back/deeper/b.bin")), QByteArray(100000, '\x7f'));
}

TEST_F(ZipArchiveTest, AddingAgainReplacesTheEntryAndExtractingReplacesTheFile)
{
    writeFile(path("a.txt"), "alt");
    ASSERT_EQ(zipAddFiles(path("p.zip"), { path("a.txt") }).count, 1);
    writeFile(path("a.txt"), "neu");
    ASSERT_EQ(zipAddFiles(path("p.zip"), { path("a.txt") }).count, 1);
    ASSERT_TRUE(QDir().mkpath(path("dest")));
    writeFile(path("dest/a.txt"), "vorher");
    // A count of 1 also shows that the second packing replaced the entry. Had it added another
    // "a.txt", the archive would be refused for two entries that name one file.
    EXPECT_EQ(zipExtractAll(path("p.zip"), path("dest")).count, 1);
    EXPECT_EQ(readFile(path("dest/a.txt")), "neu");
    // With a.txt alone in the folder, no temporary file was left behind by the replacement.
    EXPECT_EQ(entriesBelow(path("dest")), QStringList({ "a.txt" }));
}

TEST_F(ZipArchiveTest, AnEncryptedArchiveOpensOnlyWithItsPassword)
{
    writeFile(path("a.txt"), "geheim");
    ASSERT_EQ(zipAddFiles(path("p.zip"), { path("a.txt") }, "Kennwort").count, 1);
    const ZipOutcome without = zipExtractAll(path("p.zip"), path("without"));
    EXPECT_EQ(without.count, 0);
    EXPECT_FALSE(without.error.isEmpty());
    // A failed decryption must not leave an empty or partial a.txt.
    EXPECT_EQ(entriesBelow(path("without")), QStringList());
    EXPECT_EQ(zipExtractAll(path("p.zip"), path("wrong"), "falsch").count, 0);
    EXPECT_EQ(zipExtractAll(path("p.zip"), path("with"), "Kennwort").count, 1);
    EXPECT_EQ(readFile(path("with/a.txt")), "geheim");

    writeFile(path("a.txt"), "offen");
    // The old entry is encrypted, yet it can be replaced without its password. The new one is
    // plain and opens without any.
    const ZipOutcome replaced = zipAddFiles(path("p.zip"), { path("a.txt") });
    EXPECT_EQ(replaced.count, 1) << replaced.error.toStdString();
    EXPECT_EQ(zipExtractAll(path("p.zip"), path("open")).count, 1);
    EXPECT_EQ(readFile(path("open/a.txt")), "offen");
}

TEST_F(ZipArchiveTest, AnArchiveWithAnEntryOutsideTheTargetIsRefusedAsAWhole)
{
    // On Linux "..\x" is one plain file name and "C:/x" a relative path, but both are refused as
    // the Windows paths they are. "sub/../../x" starts inside the target and leaves it only at the
    // second "..".
    const QList<QByteArray> hostile = { "../x", "/abs", "sub/../../x", "..\\x", "C:/x" };
    for (const QByteArray &name : hostile) {
        SCOPED_TRACE(name.constData());
        // The target lies two levels deep, so that "../x" would land at t/x, still inside the
        // test's own folder where the checks below can see it.
        const QString target = path("t/in");
        // The refused entry stands between two good ones. As the target folder is not even made,
        // the names must all be checked before the first entry is written.
        writeTestZip(path("h.zip"), { { "good.txt", "gut" }, { name, "böse" }, { "later.txt", "gut" } });
        const ZipOutcome outcome = zipExtractAll(path("h.zip"), target);
        EXPECT_EQ(outcome.count, 0);
        // The entries are counted even though none of them is extracted.
        EXPECT_EQ(outcome.entries, 3);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(name))) << outcome.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing may be written";
        EXPECT_FALSE(QFileInfo::exists(path("t/x")));
        EXPECT_FALSE(QFileInfo::exists(path("x")));
        EXPECT_FALSE(QFileInfo::exists("/abs"));
    }
}

// Two entries that land on the same file would leave only the later one, while both count as extracted: the first
// one's content would be lost without a word.
TEST_F(ZipArchiveTest, AnArchiveWithTwoEntriesForOneFileIsRefusedAsAWhole)
{
    // Each pair means one file once "." parts and doubled slashes are dropped and a backslash
    // counts as a slash: "x\a.trp" and "x//a.trp" both become "x/a.trp".
    const std::pair<QByteArray, QByteArray> pairs[] = {
        { "a.trp", "./a.trp" },
        { "x/a.trp", "x\\a.trp" },
        { "x/a.trp", "x//a.trp" },
    };
    for (const auto &[first, second] : pairs) {
        SCOPED_TRACE(second.constData());
        const QString target = path("t/in");
        writeTestZip(path("d.zip"), { { "good.txt", "gut" }, { first, "eins" }, { second, "zwei" } });
        const ZipOutcome outcome = zipExtractAll(path("d.zip"), target);
        EXPECT_EQ(outcome.count, 0);
        EXPECT_TRUE(outcome.aborted);
        // The message names the later entry of the pair, spelled as in the archive.
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(second))) << outcome.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing may be written";
    }
    // Folders may be named twice.
    writeTestZip(path("f.zip"), { { "x/", "" }, { "x/a.trp", "eins" }, { "./x/", "" } });
    // The count is 1 because the folder entries "x/" and "./x/" are not counted as extracted
    // files.
    EXPECT_EQ(zipExtractAll(path("f.zip"), path("f")).count, 1);
    EXPECT_EQ(readFile(path("f/x/a.trp")), "eins");
}

TEST_F(ZipArchiveTest, ALinkEntryIsRefused)
{
    // The second entry lies below the link; if the link were made first, that entry would be
    // written through it. The refusal comes before anything is written, so the target folder does
    // not exist either.
    writeTestZip(path("h.zip"), { { "link", "/etc/passwd", true }, { "link/x", "böse" } });
    const ZipOutcome outcome = zipExtractAll(path("h.zip"), path("t"));
    EXPECT_EQ(outcome.count, 0);
    EXPECT_TRUE(outcome.error.contains("link")) << outcome.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("t")));
}

TEST_F(ZipArchiveTest, ALinkPlantedInTheTargetIsReplacedNotFollowed)
{
    writeFile(path("outside.txt"), "bleibt");
    ASSERT_TRUE(QDir().mkpath(path("t")));
    // The link stands exactly where a.txt belongs. Opening that name for writing would change
    // outside.txt, so the new file has to take the place of the link itself.
    ASSERT_TRUE(QFile::link(path("outside.txt"), path("t/a.txt")));
    writeTestZip(path("p.zip"), { { "a.txt", "neu" } });
    EXPECT_EQ(zipExtractAll(path("p.zip"), path("t")).count, 1);
    EXPECT_EQ(readFile(path("outside.txt")), "bleibt");
    EXPECT_FALSE(QFileInfo(path("t/a.txt")).isSymLink());
    EXPECT_EQ(readFile(path("t/a.txt")), "neu");
}

TEST_F(ZipArchiveTest, AFolderLinkPlantedInTheTargetEndsTheUnpacking)
{
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    ASSERT_TRUE(QDir().mkpath(path("t")));
    // Here the link is a folder on the way to the file, not the file's own name. It is not
    // replaced; the unpacking ends with an error, and nothing reaches the folder behind the link.
    ASSERT_TRUE(QFile::link(path("outside"), path("t/sub")));
    writeTestZip(path("p.zip"), { { "sub/x.txt", "böse" } });
    const ZipOutcome outcome = zipExtractAll(path("p.zip"), path("t"));
    EXPECT_EQ(outcome.count, 0);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(entriesBelow(path("outside")), QStringList());
}

// 255 bytes, as long as a file name may be: a German name of 128 characters with umlauts comes near it.
TEST_F(ZipArchiveTest, AnEntryWithANameAsLongAsTheFileSystemAllowsIsExtracted)
{
    // The letter takes two bytes in UTF-8, so 125 of them and the 5 bytes of "x.txt" make 255. A
    // temporary name made by adding to the entry's name would be too long for the file system.
    const QString name = QString(125, QChar(0xE4)) + QStringLiteral("x.txt");
    ASSERT_EQ(name.toUtf8().size(), 255);
    // The second entry has the same name below a folder, since the limit holds for each part of a
    // path and not for the whole.
    writeTestZip(path("p.zip"), { { name.toUtf8(), "lang" }, { "sub/" + name.toUtf8(), "tief" } });
    const ZipOutcome outcome = zipExtractAll(path("p.zip"), path("t"));
    EXPECT_EQ(outcome.error, QString());
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(readFile(path("t/") + name), "lang");
    EXPECT_EQ(readFile(path("t/sub/") + name), "tief");
    EXPECT_EQ(entriesBelow(path("t")), QStringList({ "sub", name }));
    EXPECT_EQ(entriesBelow(path("t/sub")), QStringList { name });
}

TEST_F(ZipArchiveTest, AnEntryInAnUnknownFormatIsReportedAndTheOthersAreExtracted)
{
    // In the first pair, flags 0x41 set bit 0 for encryption and bit 6 for strong encryption,
    // while method 8 is the usual deflate. The second pair leaves the flags empty and changes the
    // method.
    for (const auto &[flags, method] :
        { std::pair<char, char>('\x41', '\x08'), std::pair<char, char>('\x00', '\xf7') }) {
        writeTestZip(path("p.zip"), { { "a.txt", "gut" }, { "b.txt", "unbekannt" } });
        QByteArray bytes = readFile(path("p.zip"));
        // The second entry's central record: strong encryption, or a compression method nobody knows.
        const qsizetype central = bytes.indexOf("PK\x01\x02", bytes.indexOf("PK\x01\x02") + 4);
        // If no second central record were found, the search would give -1 and the bytes set below
        // would belong to something else.
        ASSERT_GT(central, 0);
        // Counted from the record's signature, byte 8 is the low byte of the flags, and bytes 10
        // and 11 are the method, low byte first. The second pair thus gives method 0xFFF7.
        bytes[central + 8] = flags;
        bytes[central + 10] = method;
        bytes[central + 11] = method == '\x08' ? '\0' : '\xff';
        writeFile(path("p.zip"), bytes);
        // Each pass has its own target, such as "t8" for method 8, so files from the first pass
        // cannot satisfy the second.
        const QString target = path(QString("t%1").arg(int(method)));
        // A password is given so that the encrypted entry cannot fail merely for want of one.
        const ZipOutcome outcome = zipExtractAll(path("p.zip"), target, "pw");
        EXPECT_EQ(outcome.count, 1);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(entriesBelow(target), QStringList({ "a.txt" })) << "no temporary file stays behind";
    }
}

TEST_F(ZipArchiveTest, AnArchiveThatExpandsBeyondWhatItMayGiveIsStopped)
{
    // A megabyte of zeros deflates to about a kilobyte: far beyond a hundred times the archive, and still allowed.
    const QByteArray zeros(1 << 20, '\0');
    // One archive with its declared size, the files that may remain after unpacking and a name
    // that also serves as the target folder.
    struct Case {
        const char *what;
        quint32 declared; // 0: as written
        QStringList extracted;
    };
    // The second case is refused by its declared size before anything is written, so even a.txt is
    // missing. The third declares 4096 bytes but yields 1048576, which shows only during
    // unpacking: a.txt is already there and stays, while the partial null.bin is removed.
    for (const Case &c : { Case { "honest", 0, { "a.txt", "null.bin" } },
             Case { "declares more than any archive may give", 0xF0000000u, {} },
             Case { "yields more than it declares", 4096, { "a.txt" } } }) {
        writeTestZip(path("bomb.zip"), { { "a.txt", "klein" }, { "null.bin", zeros } });
        if (c.declared)
            declareUnpackedSize(path("bomb.zip"), "null.bin", c.declared);
        const QString target = path(QString::fromLatin1(c.what));
        const ZipOutcome outcome = zipExtractAll(path("bomb.zip"), target);
        EXPECT_EQ(outcome.aborted, c.declared != 0) << c.what;
        EXPECT_EQ(outcome.error.startsWith("Entpacken abgebrochen"), c.declared != 0) << c.what;
        EXPECT_EQ(entriesBelow(target), c.extracted) << c.what << ": no partial file stays behind";
    }
}

TEST_F(ZipArchiveTest, AFileThatIsNoArchiveHasNoEntriesAndCannotBeUnpacked)
{
    writeFile(path("plain.txt"), "kein Archiv");
    QStringList names;
    QString error;
    // Listing a file that is no archive succeeds with no names and no error, while unpacking the
    // same file fails. Listing fails for a missing file, so its result does not tell whether a
    // file is an archive.
    EXPECT_TRUE(zipEntryNames(path("plain.txt"), names, error));
    EXPECT_EQ(names, QStringList());
    EXPECT_EQ(error, QString());
    const ZipOutcome outcome = zipExtractAll(path("plain.txt"), path("t"));
    EXPECT_EQ(outcome.count, 0);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(zipEntryNames(path("missing.zip"), names, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ZipEntries, EntriesAreWrittenAndReadInMemoryByName)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("paket.zip"));
    QString error;
    ASSERT_TRUE(zipWriteEntries(
        archive, { { QStringLiteral("a/eins.xml"), "<eins/>" }, { QStringLiteral("../zwei.xml"), "zwei" } }, error))
        << error.toStdString();
    // Writes one of the two entries again. It must replace that one and keep the other, which is
    // read back below.
    ASSERT_TRUE(zipWriteEntries(archive, { { QStringLiteral("a/eins.xml"), "<neu/>" } }, error));
    QByteArray content;
    ASSERT_TRUE(zipReadEntry(archive, QStringLiteral("a/eins.xml"), content, error));
    EXPECT_EQ(content, "<neu/>");
    // A name is only a name: nothing lands beside the archive.
    ASSERT_TRUE(zipReadEntry(archive, QStringLiteral("../zwei.xml"), content, error));
    EXPECT_EQ(content, "zwei");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList({ "paket.zip" }));
    // This is where "../zwei.xml" would land if the name were used as a path. Unlike unpacking to
    // a folder, reading and writing entries in memory accepts such a name.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).path() + QStringLiteral("/zwei.xml")));

    EXPECT_FALSE(zipReadEntry(archive, QStringLiteral("fehlt.xml"), content, error));
    // The message names the entry that was asked for.
    EXPECT_EQ(error, QStringLiteral("Der Eintrag fehlt im Archiv: fehlt.xml"));
    const QString text = dir.filePath(QStringLiteral("text.zip"));
    writeFile(text, "kein Archiv");
    EXPECT_FALSE(zipReadEntry(text, QStringLiteral("a/eins.xml"), content, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(zipWriteEntries(text, { { QStringLiteral("x"), "y" } }, error));
    // The refused write must leave a file that is no archive as it was, not overwrite it with a
    // new archive.
    EXPECT_EQ(readFile(text), "kein Archiv");
}

} // namespace
