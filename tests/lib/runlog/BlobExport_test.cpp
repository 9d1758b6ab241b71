// A blob as a file for the user on the real cluster: the extension check, the name built for it, only documents
// handed to the desktop's opener (a recording program here) as one argument, and the edited file deleted only
// once it is stored.
#include "lib/runlog/BlobExport.h"

#include "lib/files/OpenExportedFile.h"
#include "lib/runlog/BlobFiles.h"
#include "platform/win/winShell.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/lib/source/BlobFixture.h"
#include "tests/support/QtPrinters.h"

#include <unistd.h>

namespace {

class BlobExport : public BlobFixture {
protected:
    void SetUp() override
    {
        BlobFixture::SetUp();
        setShellPrograms(writeRecordingProgram(dir.path(), QStringLiteral("opener"), opened),
            writeRecordingProgram(dir.path(), QStringLiteral("printer"), printed));
    }
    void TearDown() override
    {
        setShellPrograms(QStringLiteral("xdg-open"), QStringLiteral("lp"));
        BlobFixture::TearDown();
    }
    // Row Id with a raw document in its blob, saved.
    void storeDocument(int id, const QByteArray &bytes)
    {
        openRow(id);
        const QString source = path(QStringLiteral("quelle.pdf"));
        writeFile(source, bytes);
        ASSERT_TRUE(file2Blob(ds.get(), QStringLiteral("DOC"), source, false));
        save();
        // The locked row takes its document before the lock is set.
        if (id == 2)
            db->exec(QStringLiteral("UPDATE t_doc SET locked = 1 WHERE id = 2"));
        openRow(id);
        QFile::remove(source);
    }
    // Exports the blob into the folder "ablage" under the name, opens it and stores it back zipped and applied.
    bool exportAndEdit(QString &resultFile, const QString &name, const QString &ext)
    {
        return execBlob2File(ds.get(), QStringLiteral("DOC"), ext, resultFile, path(QStringLiteral("ablage")), name,
            true, false, false, true, false, true, true, true, true, false, false, QString(), 1, false, false, false,
            {}, true);
    }

    const QString opened = path(QStringLiteral("opened.rec"));
    const QString printed = path(QStringLiteral("printed.rec"));
};

TEST_F(BlobExport, AnExtensionOfMoreThanFourCharactersIsRefused)
{
    QDir(dir.path()).mkpath(QStringLiteral("ablage"));
    storeDocument(1, "<html/>");
    const struct {
        const char *ext;
        bool accepted;
    } cases[] = { { "xhtml", false }, { "html", true }, { "docx", true } };
    for (const auto &c : cases) {
        io.clear();
        QString result;
        const bool done = execBlob2File(ds.get(), QStringLiteral("DOC"), QLatin1String(c.ext), result,
            path(QStringLiteral("ablage")), QStringLiteral("seite"), false, false, false, true, false, false, true,
            true, false, false, false, QString(), 1, false, false, false, {}, true);
        EXPECT_EQ(done, c.accepted) << c.ext;
        if (c.accepted) {
            EXPECT_EQ(result, path(QStringLiteral("ablage/seite.")) + QLatin1String(c.ext));
            EXPECT_EQ(readFile(result), QByteArray("<html/>"));
        } else {
            EXPECT_EQ(io.texts(QStringLiteral("Error")),
                QStringList { QStringLiteral("Ungültige Datei-Erweiterung: ") + QLatin1String(c.ext) });
        }
    }
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'EXEC_BLOB2FILE'")), QStringLiteral("2"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', bez, info_1, info_2, ref_code) FROM vis_d91 WHERE "
                                        "code = 'EXEC_BLOB2FILE' AND info_3 LIKE '%.html'")),
        QStringLiteral("Datei exportiert T_DOC.DOC nach ") + path(QStringLiteral("ablage/seite.html"))
            + QStringLiteral("|T_DOC.DOC|11|RUN-GUID"));
}

// With no folder given and the private temporary folder made first by someone else there is no folder for the
// file: a bare name would be deleted and written in the working folder, here one that holds a file of that name.
TEST_F(BlobExport, WithoutAFolderNothingIsWrittenInTheWorkingFolder)
{
    storeDocument(1, "<html/>");
    const QString taken = dir.path() + QStringLiteral("/tavek-") + QString::number(getuid());
    QDir(taken).removeRecursively();
    writeFile(taken, "kein Ordner");
    QDir(dir.path()).mkpath(QStringLiteral("arbeit"));
    writeFile(path(QStringLiteral("arbeit/seite.html")), "wichtig");
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("arbeit"))));
    for (const char *name : { "seite", "" }) {
        io.clear();
        QString result;
        EXPECT_FALSE(execBlob2File(ds.get(), QStringLiteral("DOC"), QStringLiteral("html"), result, QString(),
            QLatin1String(name), false, false, false, true, false, false, true, true, false, false, false, QString(), 1,
            false, false, false, {}, true))
            << name;
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << name;
    }
    QDir::setCurrent(working);
    EXPECT_EQ(readFile(path(QStringLiteral("arbeit/seite.html"))), QByteArray("wichtig"));
    EXPECT_EQ(
        QDir(path(QStringLiteral("arbeit"))).entryList(QDir::Files), QStringList { QStringLiteral("seite.html") });
}

TEST_F(BlobExport, TheEditedFileIsStoredAppliedAndThenDeleted)
{
    QDir(dir.path()).mkpath(QStringLiteral("ablage"));
    storeDocument(1, "%PDF-1.4 Inhalt");
    QString result;
    ASSERT_TRUE(exportAndEdit(result, QStringLiteral("Brief vom Mai.pdf"), QStringLiteral("txt")));
    EXPECT_EQ(result, path(QStringLiteral("ablage/Brief vom Mai.pdf")));
    EXPECT_EQ(awaitRecordOf(opened), QStringList { result });
    EXPECT_FALSE(QFile::exists(result));
    // Stored back zipped and applied.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT encode(substr(doc, 1, 2), 'escape') FROM t_doc WHERE id = 1")),
        QStringLiteral("PK"));
}

// A text column goes out as a file and comes back as it was when the file is stored unchanged, umlauts and line
// breaks included, instead of its UTF-8 bytes read back as ANSI characters.
TEST_F(BlobExport, AMemoOpenedAndStoredBackKeepsItsText)
{
    QDir(dir.path()).mkpath(QStringLiteral("ablage"));
    for (const QString &memo : { QStringLiteral("Grüße an Jörg, 5 € – Đorđević"),
             QStringLiteral("Straße 1\r\n50667 Köln\nZeile\rEnde"), QStringLiteral("plain text") }) {
        SCOPED_TRACE(memo.toStdString());
        db->exec(QStringLiteral("UPDATE t_doc SET notiz = '%1' WHERE id = 1").arg(memo));
        openRow(1);
        QString result;
        ASSERT_TRUE(execBlob2File(ds.get(), QStringLiteral("NOTIZ"), QStringLiteral("txt"), result,
            path(QStringLiteral("ablage")), QStringLiteral("notiz"), true, false, false, true, false, false, true, true,
            true, false, false, QString(), 1, false, false, false, {}, true));
        EXPECT_FALSE(QFile::exists(result));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT notiz FROM t_doc WHERE id = 1")), memo);
    }
}

TEST_F(BlobExport, AFailedStoreKeepsTheEditedFile)
{
    QDir(dir.path()).mkpath(QStringLiteral("ablage"));
    storeDocument(2, "%PDF-1.4 gesperrt");
    QString result;
    EXPECT_FALSE(exportAndEdit(result, QStringLiteral("gesperrt"), QStringLiteral("pdf")));
    EXPECT_EQ(result, path(QStringLiteral("ablage/gesperrt.pdf")));
    EXPECT_TRUE(QFile::exists(result));
    EXPECT_EQ(readFile(result), QByteArray("%PDF-1.4 gesperrt"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Die geänderte Datei ") + result
            + QStringLiteral(" konnte nicht gespeichert werden und bleibt erhalten.") });
}

TEST_F(BlobExport, AFileThatIsNoDocumentIsNeverOpened)
{
    QDir(dir.path()).mkpath(QStringLiteral("ablage"));
    storeDocument(1, "#!/bin/sh\ntouch geoeffnet\n");
    QString result;
    EXPECT_FALSE(exportAndEdit(result, QStringLiteral("start"), QStringLiteral("sh")));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList {
            QStringLiteral("Die Datei ") + result + QStringLiteral(" ist kein Dokument und wird nicht geöffnet.") });
    EXPECT_FALSE(QFile::exists(opened));
    // Not deleted either: nothing was edited.
    EXPECT_TRUE(QFile::exists(result));

    // A program named as a document and marked executable is refused as well, also for printing.
    const QString marked = path(QStringLiteral("ablage/brief.pdf"));
    writeFile(marked, "#!/bin/sh\ntouch geoeffnet\n");
    QFile::setPermissions(marked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(openExportedFile(marked, false, false, true, QString(), 1, false, false));
    EXPECT_FALSE(QFile::exists(printed));
}

TEST_F(BlobExport, OpeningAsksAndPrintingGoesToThePrintProgram)
{
    const QString file = path(QStringLiteral("brief.pdf"));
    writeFile(file, "%PDF");
    io.answer(ovkIO_AnswerNo);
    EXPECT_FALSE(openExportedFile(file, false, true, false, QString(), 1, false, false));
    EXPECT_EQ(io.questions().first().text,
        QStringLiteral("Wollen Sie das Dokument ") + file + QStringLiteral(" jetzt öffnen?"));
    EXPECT_FALSE(QFile::exists(opened));

    ASSERT_TRUE(openExportedFile(file, true, false, true, QString(), 1, false, true));
    EXPECT_EQ(awaitRecordOf(printed), QStringList { file });
    EXPECT_FALSE(QFile::permissions(file) & QFile::WriteOwner);
    EXPECT_TRUE(io.texts(QStringLiteral("Info"))
                    .first()
                    .startsWith(QStringLiteral("Das Dokument ") + file
                        + QStringLiteral(" wurde zur Ansicht geöffnet. \r\n\r\n")));
}

} // namespace
