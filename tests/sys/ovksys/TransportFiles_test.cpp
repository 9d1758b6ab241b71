// Transport files of the update run: single files, zip archives unpacked into a private folder per run, batch
// files and the refused TRSX form, with their result codes and run-log entries.
#include "sys/ovksys/TransportFiles.h"

#include "lib/files/Md5SideFiles.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "platform/win/winTempFiles.h"
#include "tests/lib/transport/ImportFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestZip.h"

#include <QDir>

namespace {

// Adds an open run log to the import fixture, so that a test can check a file's result code, the
// imported rows and the log entries together. In the row lists, 1 and 2 are there before the
// import; appended rows are numbered from 100 in the order of their import.
class TransportFilesTest : public ImportFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the log needs its connection.
        ImportFixture::SetUp();
        log = std::make_unique<TovkExProtokoll>();
        log->InitDBLog(conn.get(), nullptr, 0, false);
        log->Open(QStringLiteral("RUN"));
    }
    void TearDown() override
    {
        // The log works on the fixture's connection, so it is closed and released before the base
        // is taken down.
        log->Close();
        log.reset();
        ImportFixture::TearDown();
    }
    // A file of one mode-0 block that appends one row of the name.
    QString trp(const QString &name, const QString &row)
    {
        const QString path = dir.filePath(name);
        // The first value of the row stays empty; the number seen in the results is given during
        // the import.
        appendBlock(path, { QStringLiteral("select * from t_imp"), fields, 0, { { "", row, "", "" } } });
        return path;
    }
    int run(const QString &file) { return TransportImportFile(conn.get(), log.get(), file, false, -2); }
    QString errorCodes() const
    {
        // Sorted by code, not by time, and repeated codes stay in the list. Without an entry of
        // level 4 the result is a null string.
        return db->scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY code) FROM vis_d91 WHERE mlevel = 4"));
    }
    QStringList runFolders() const
    {
        // The folders that archives are unpacked into. Tests compare the list before and after a
        // run, as folders of other runs may lie there too.
        return QDir(privateTempFolder()).entryList({ QStringLiteral("trpzip*") }, QDir::Dirs);
    }

    std::unique_ptr<TovkExProtokoll> log;
};

TEST_F(TransportFilesTest, ASingleFileIsImported)
{
    EXPECT_EQ(run(trp(QStringLiteral("a.trp"), QStringLiteral("a"))), 0);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a"));
}

TEST_F(TransportFilesTest, FailuresGiveTheirCodes)
{
    EXPECT_EQ(run(dir.filePath(QStringLiteral("fehlt.trp"))), -11);
    const QString bad = dir.filePath(QStringLiteral("bad.trp"));
    // The block is well formed but names t_fehlt instead of t_imp, so the failure comes from the
    // import and not from reading the file.
    appendBlock(bad, { QStringLiteral("select * from t_fehlt"), fields, 0, { fileRows.at(2) } });
    EXPECT_EQ(run(bad), -25);
    const QString empty = dir.filePath(QStringLiteral("leer.trp"));
    writeFile(empty, QByteArray());
    EXPECT_EQ(run(empty), -25);
    // The missing file was the first to fail but comes last here, because the codes are sorted.
    EXPECT_EQ(errorCodes(), QStringLiteral("TRANSIMP_ERR,TRANSIMP_ERR,TRANSIMP_FILE_NEXIST"));
}

// Transport files in folders of the archive are imported too, in the order of their paths.
TEST_F(TransportFilesTest, FilesInFoldersOfAnArchiveAreImported)
{
    const QString a = trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    const QString b = trp(QStringLiteral("b.trp"), QStringLiteral("b"));
    const QString c = trp(QStringLiteral("c.trp"), QStringLiteral("c"));
    const QString zip = dir.filePath(QStringLiteral("ordner.zip"));
    // The entries are stored in another order than that of their paths. Sorted, they are
    // 2024/b.trp, 2024/x/a.trp and c.trp, which gives 100 b, 101 a and 102 c.
    writeTestZip(zip, { { "c.trp", readFile(c) }, { "2024/x/a.trp", readFile(a) }, { "2024/b.trp", readFile(b) } });
    EXPECT_EQ(run(zip), 0);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 b|101 a|102 c"));
}

TEST_F(TransportFilesTest, AnArchiveIsImportedFromAPrivateFolderThatGoesAfterwards)
{
    const QString a = trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    const QString b = trp(QStringLiteral("b.trp"), QStringLiteral("b"));
    // Only a.trp gets a checksum file; b.trp has to be imported without one.
    ASSERT_TRUE(writeMd5File(a));
    const QString zip = dir.filePath(QStringLiteral("paket.zip"));
    // b.trp is stored first, yet a.trp must get number 100.
    writeTestZip(
        zip, { { "b.trp", readFile(b) }, { "a.trp", readFile(a) }, { "a.trp.md5", readFile(md5FileName(a)) } });
    const QStringList before = runFolders();
    EXPECT_EQ(run(zip), 0);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a|101 b"));
    EXPECT_EQ(runFolders(), before);
}

TEST_F(TransportFilesTest, AnArchiveWithoutTransportFiles)
{
    const QString onlyMd5 = dir.filePath(QStringLiteral("md5.zip"));
    writeTestZip(onlyMd5, { { "a.trp.md5", "0123" } });
    // An archive with nothing but a checksum file is a success that imports nothing, while one
    // with only unrelated files fails with -12.
    EXPECT_EQ(run(onlyMd5), 0);
    const QString other = dir.filePath(QStringLiteral("other.zip"));
    writeTestZip(other, { { "liesmich.txt", "x" } });
    EXPECT_EQ(run(other), -12);
    // One error for both runs together: the archive with the checksum file must not add a second.
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// A transport file that expands beyond what its archive may give stops the unpacking before the disk fills.
TEST_F(TransportFilesTest, AnArchiveThatExpandsTooFarIsNotImported)
{
    const QString a = trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    const QString zip = dir.filePath(QStringLiteral("paket.zip"));
    writeTestZip(zip, { { "a.trp", readFile(a) } });
    // Patches the finished archive, so it has to follow writeTestZip. The entry now claims 16
    // unpacked bytes, fewer than its data really gives.
    declareUnpackedSize(zip, "a.trp", 16);
    EXPECT_EQ(run(zip), -12);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
    ASSERT_EQ(io.texts("Error").size(), 1);
    // The result -12 is also that of an archive without transport files; the text tells the two
    // apart.
    EXPECT_TRUE(io.texts("Error").first().contains(QStringLiteral("Entpacken abgebrochen")))
        << io.texts("Error").first().toStdString();
}

TEST_F(TransportFilesTest, ABatchFileRunsAsImport)
{
    // Lies in the same folder as the batch file, which lists it by its bare name.
    trp(QStringLiteral("a.trp"), QStringLiteral("a"));
    const QString trs = dir.filePath(QStringLiteral("s.TRS"));
    writeFile(trs, "[Files]\r\n1=a.trp\r\n");
    EXPECT_EQ(run(trs), 0);
    const QString bad = dir.filePath(QStringLiteral("bad.trs"));
    writeFile(bad, "[Files]\r\n1=a.trp\r\n2=fehlt.trp\r\n");
    // The second listed file is missing, and the whole batch fails.
    EXPECT_EQ(run(bad), -22);
    // Row a appears once, from the first batch. Had the failed batch kept its a.trp, there would
    // be a 101 a as well.
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 a"));
}

// A TRSX batch file is refused with a code and an entry of its own, and nothing is shown or touched.
TEST_F(TransportFilesTest, TrsxHasItsOwnCodeAndText)
{
    const QString trsx = dir.filePath(QStringLiteral("s.trsx"));
    writeFile(trsx, "<x/>");
    EXPECT_EQ(run(trsx), -23);
    // The list must hold this one code, so no general TRANSIMP_ERR may be logged beside it.
    EXPECT_EQ(errorCodes(), QStringLiteral("TRANSIMP_TRSX"));
    EXPECT_TRUE(io.messages().isEmpty());
}

} // namespace
