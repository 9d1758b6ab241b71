// Files in blob columns on the real cluster: zipped and raw round trips, pictures never compressed, the side
// columns, the protocol entry in VIS_D91 and what is refused.
#include "lib/runlog/BlobFiles.h"

#include "tests/lib/source/BlobFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestZip.h"

#include <QDir>

namespace {

class BlobFiles : public BlobFixture {
protected:
    QByteArray content() const
    {
        QByteArray bytes;
        for (int i = 0; i < 2000; ++i)
            bytes += "Zeile " + QByteArray::number(i) + "\r\n";
        return bytes;
    }
};

TEST_F(BlobFiles, AFileComesBackZippedOrRaw)
{
    for (const bool zipped : { true, false }) {
        SCOPED_TRACE(zipped ? "zipped" : "raw");
        const QString source = path(QStringLiteral("Bericht 1.txt"));
        writeFile(source, content());
        ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("doc"), source, zipped));
        save();
        openRow(1);
        EXPECT_EQ(blob().startsWith("PK"), zipped);
        EXPECT_EQ(blob() == content(), !zipped);
        EXPECT_EQ(text("FILETYPE"), QStringLiteral("TXT"));
        EXPECT_EQ(text("FILENAME"), source);

        const QString target = path(QStringLiteral("zurueck.txt"));
        writeFile(target, "alt");
        QFile::setPermissions(target, QFile::ReadOwner);
        ASSERT_TRUE(zblobSaveToFile(ds.get(), QStringLiteral("DOC"), target, {}));
        EXPECT_EQ(readFile(target), content());
        EXPECT_TRUE(QFile::permissions(target) & QFile::WriteOwner);
        // No archive and no temporary file stays behind.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Bericht_1_txt.zip"))));
        QFile::remove(target);
    }
}

// The archive is packed where nobody else's file can be: one of the same name beside the file stays as it was.
// A text file stored raw in a text column is read as the text it holds: a file in the ANSI code page, as a Windows
// editor writes it, keeps its umlauts instead of each becoming a replacement character; one in UTF-8, with or
// without a byte-order mark, comes in as its text alone.
TEST_F(BlobFiles, ATextFileInATextColumnKeepsItsCharacters)
{
    const QString text = QStringLiteral("Grüße aus Köln\r\n5 € für Jörg");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = { { "ansi",
                      QByteArray("Gr\xFC\xDF"
                                 "e aus K\xF6ln\r\n5 \x80 f\xFCr J\xF6rg") },
        { "utf-8", text.toUtf8() }, { "utf-8 with mark", "\xEF\xBB\xBF" + text.toUtf8() } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = path(QStringLiteral("notiz.txt"));
        writeFile(source, c.bytes);
        ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("NOTIZ"), source, false));
        save();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT notiz FROM t_doc WHERE id = 1")), text);
        openRow(1);
    }
}

TEST_F(BlobFiles, StoringZippedLeavesAnArchiveBesideTheFileAlone)
{
    const QString source = path(QStringLiteral("Brief.pdf"));
    writeFile(source, content());
    writeTestZip(path(QStringLiteral("Brief_pdf.zip")), { { "alt.txt", "eigenes Archiv" } });
    const QByteArray own = readFile(path(QStringLiteral("Brief_pdf.zip")));

    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("doc"), source, true));
    EXPECT_EQ(readFile(path(QStringLiteral("Brief_pdf.zip"))), own);
    const QString target = path(QStringLiteral("zurueck.pdf"));
    ASSERT_TRUE(zblobSaveToFile(ds.get(), QStringLiteral("DOC"), target, {}));
    EXPECT_EQ(readFile(target), content());
    // Nothing of the packing is left in the temporary folder.
    EXPECT_EQ(QDir(dir.path()).entryList({ "zip-*" }, QDir::AllEntries), QStringList());
}

// An office document is an archive itself; stored as it is, it comes back as it was.
TEST_F(BlobFiles, ADocumentStoredAsItIsComesBackAsItWas)
{
    const QString source = path(QStringLiteral("Brief.docx"));
    writeTestZip(source, { { "[Content_Types].xml", "<Types/>" }, { "word/document.xml", "<w:document/>" } });
    const QByteArray document = readFile(source);
    for (const bool zipped : { false, true }) {
        SCOPED_TRACE(zipped ? "zipped" : "as it is");
        ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("doc"), source, zipped));
        const QString target = path(QStringLiteral("zurueck.docx"));
        ASSERT_TRUE(zblobSaveToFile(ds.get(), QStringLiteral("DOC"), target, {}));
        EXPECT_EQ(readFile(target), document);
    }
}

// A full disk cuts the blob's copy short: the save fails and the target keeps what it held, zipped or raw.
TEST_F(BlobFiles, ABlobCutShortByAFullDiskFailsAndLeavesTheTargetAsItWas)
{
    for (const bool zipped : { false, true }) {
        SCOPED_TRACE(zipped ? "zipped" : "raw");
        const QString source = path(QStringLiteral("Bericht.txt"));
        writeFile(source, content());
        ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("doc"), source, zipped));
        const QString target = path(QStringLiteral("zurueck.txt"));
        writeFile(target, "alt");
        bool written = true;
        {
            const FileSizeLimit fullDisk(1000);
            written = zblobSaveToFile(ds.get(), QStringLiteral("DOC"), target, {});
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(readFile(target), QByteArray("alt"));
    }
}

TEST_F(BlobFiles, APictureIsNeverCompressed)
{
    const QString picture = path(QStringLiteral("foto.JPEG"));
    writeFile(picture, QByteArray(3000, 'x'));
    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), picture, true));
    EXPECT_EQ(blob(), QByteArray(3000, 'x'));
    EXPECT_EQ(text("FILETYPE"), QStringLiteral("JPEG"));
    for (const char *ext : { "jpg", "JPG", "jpeg", "Jpeg" })
        EXPECT_TRUE(IsJpegExt(QLatin1String(ext))) << ext;
    for (const char *ext : { "png", "jpgx", "", ".jpg" })
        EXPECT_FALSE(IsJpegExt(QLatin1String(ext))) << ext;
}

TEST_F(BlobFiles, ABlankNameEmptiesTheBlobAndTheSideColumns)
{
    const QString source = path(QStringLiteral("a.pdf"));
    writeFile(source, "%PDF");
    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), source, false));
    save();
    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), QStringLiteral("  "), false));
    EXPECT_TRUE(dataSet()->FieldByName(QStringLiteral("DOC"))->IsNull());
    EXPECT_EQ(text("FILETYPE"), QString());
    EXPECT_EQ(text("FILENAME"), QString());
    save();
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT concat_ws('|', filetype IS NULL, filename IS NULL) FROM t_doc WHERE id = 1")),
        QStringLiteral("t|t"));
}

TEST_F(BlobFiles, AMissingFieldOrFileIsLoggedAndRefused)
{
    EXPECT_FALSE(file2Blob(ds.get(), QStringLiteral("KEINFELD"), path(QStringLiteral("a.txt")), false));
    EXPECT_FALSE(file2Blob(ds.get(), QStringLiteral("DOC"), path(QStringLiteral("fehlt.txt")), false));
    ASSERT_EQ(host->logEntries().size(), 2);
    EXPECT_EQ(host->logEntries().at(0).Code, QStringLiteral("FILE2BLOB"));
    EXPECT_EQ(host->logEntries().at(0).Bez, QStringLiteral("Feld 'KEINFELD' nicht in der Datenmenge gefunden"));
    EXPECT_EQ(host->logEntries().at(1).Bez, QStringLiteral("Datei existiert nicht"));
    EXPECT_EQ(host->logEntries().at(1).Info1, path(QStringLiteral("fehlt.txt")));
    EXPECT_EQ(host->logEntries().at(1).Level, 2);
}

TEST_F(BlobFiles, TheImportIsRecordedInTheRunLogTable)
{
    ds->setObjektCode(QStringLiteral("OBJ.1"));
    const QString source = path(QStringLiteral("a.csv"));
    writeFile(source, "1;2");
    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), source, false));
    EXPECT_EQ(protocol(QStringLiteral("EXEC_FILE2BLOB"),
                  "mlevel, bez, ref_code, info_1, info_2, info_3, count_1, ref_table, ref_obj"),
        QStringLiteral("1|Datei importiert ") + source + QStringLiteral(" nach T_DOC.DOC|RUN-GUID|T_DOC.DOC|11|")
            + source + QStringLiteral("|0|t_doc|OBJ.1"));
    EXPECT_FALSE(protocol(QStringLiteral("EXEC_FILE2BLOB"), "info_4").isEmpty());
}

TEST_F(BlobFiles, WithTempCopiesTheBlobIsLoadedFromThePrivateCopy)
{
    setGlo("GloFileIOUseTempPath", QStringLiteral("1"));
    setGlo("GloTempPath", path(QStringLiteral("kopien/")));
    const QString source = path(QStringLiteral("b.txt"));
    writeFile(source, "Kopie");
    ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), source, false));
    EXPECT_EQ(blob(), QByteArray("Kopie"));
    EXPECT_EQ(text("FILENAME"), path(QStringLiteral("kopien/b.txt")));
}

} // namespace
