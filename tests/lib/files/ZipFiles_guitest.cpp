// Zipping and unzipping with messages and log entries; unzipping never writes outside its target folder.
#include "lib/files/ZipFiles.h"

#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/qzvFileOps.h"
#include "platform/win/winSystem.h"
#include "platform/zip/ZipArchive.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestZip.h"

#include <QDir>

namespace {

// Checks packing and unpacking of archives along with what the user sees and what the log keeps.
// zipFiles either takes one file, whose name it changes to that of the archive, or a file or mask
// with a separate archive name. unzipArchive unpacks into a folder, and unzipFile turns a stored
// blob into one target file. The scripted io collects messages by kind and the host collects log
// entries, so tests with several steps clear io between them. Failed packing is told as an error,
// failed unpacking as an internal warning.
class ZipFilesTest : public ExpLibTest {
protected:
    // Internal warnings reach the service in debug mode only.
    ZipFilesTest() { overrideDebuggerPresent(true); }
    // Takes the override away again, so that tests after this one are not left in debug mode.
    ~ZipFilesTest() override { overrideDebuggerPresent(std::nullopt); }

    // The internal warnings without the two blanks that the missing component names leave.
    QStringList intWarnings() const
    {
        QStringList texts = io.texts("IntWarn");
        for (QString &text : texts)
            text.chop(2);
        return texts;
    }
    QStringList unzipFolders() const
    {
        // Lists the private folders in the temporary directory; one that is still there after a
        // call was not cleaned up.
        return QDir(GetTempDir()).entryList({ "unzip-*" }, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    QString lastLog() const
    {
        const QList<MemoryLogEntry> entries = host->logEntries();
        if (entries.isEmpty())
            return QString();
        const MemoryLogEntry &e = entries.last();
        // Joins level, code, text and both infos with bars, so one comparison covers the whole
        // entry. An empty Info2 shows as a bar at the end.
        return QString::number(e.Level) + u'|' + e.Code + u'|' + e.Bez + u'|' + e.Info1 + u'|' + e.Info2;
    }
};

TEST_F(ZipFilesTest, OneFileWithItsSideFileMakesTheRoundTrip)
{
    QString file = path("a.b.txt");
    writeFile(file, "Daten 1;2;3\r\n");
    ASSERT_TRUE(writeMd5File(file));
    // The name is passed by reference: "a.b.txt" becomes "a_b_txt.zip", and the archive is then
    // found under the changed name.
    ASSERT_TRUE(zipFiles(file, true, true, true, true, false, QString()));
    EXPECT_EQ(file, path("a_b_txt.zip"));
    EXPECT_FALSE(QFile::exists(path("a.b.txt")));
    EXPECT_FALSE(QFile::exists(path("a.b.txt.md5")));
    // 2/2 because the side file counts as a file of its own.
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Es wurden 2/2 Dateien an das Archive " + path("a_b_txt.zip") + " angehängt." }));

    io.clear();
    ASSERT_TRUE(unzipArchive(path("back"), file, true, true, QString()));
    EXPECT_EQ(readFile(path("back/a.b.txt")), "Daten 1;2;3\r\n");
    // Compares the unpacked file with the side file that came out of the same archive.
    EXPECT_TRUE(CheckFileMd5(path("back/a.b.txt")));
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Es wurden 2/2 Dateien aus dem Archive " + path("a_b_txt.zip") + " entpackt." }));
    EXPECT_EQ(io.texts("Error"), QStringList());
}

TEST_F(ZipFilesTest, TheArchiveIsNamedAfterTheFileWithoutDotsAndBlanks)
{
    QString file = path("My File.txt");
    writeFile(file, "x");
    ASSERT_TRUE(zipFiles(file, false, false, false, true, false, QString()));
    EXPECT_EQ(file, path("My_File_txt.zip"));
    EXPECT_TRUE(QFile::exists(path("My File.txt"))) << "kept without bDeleteSource";
    QStringList names;
    QString error;
    // Reads the names back from the archive: the entry keeps its blank and dot, only the archive's
    // own name loses them.
    ASSERT_TRUE(zipEntryNames(file, names, error));
    EXPECT_EQ(names, QStringList({ "My File.txt" })) << "no side file, none added";
    EXPECT_EQ(io.messages().size(), 0);
}

// Brackets, stars and question marks are parts of the name, never a pattern that picks another file.
TEST_F(ZipFilesTest, OneFileIsPackedByItsNameNeverAsAPattern)
{
    // These are the wrong files that a pattern would find: "Brief[1].pdf" read as a pattern
    // matches Brief1.pdf, and "Brief*.pdf" matches them all.
    for (const char *name : { "Brief1.pdf", "Brief*.pdf", "Brief?.pdf" })
        writeFile(path(name), QByteArray("falsch: ") + name);
    for (const char *name : { "Brief[1].pdf", "Brief*.pdf", "Brief?.pdf" }) {
        // Gives only the file of this round the right content, so the check at the end shows which
        // one was packed.
        writeFile(path(name), QByteArray("richtig: ") + name);
        QString file = path(name);
        ASSERT_TRUE(zipFiles(file, false, false, false, false, false, QString())) << name;
        QStringList names;
        QString error;
        ASSERT_TRUE(zipEntryNames(file, names, error)) << name;
        EXPECT_EQ(names, QStringList({ QString::fromLatin1(name) }));
        // The same target serves every round and has to be replaced each time.
        ASSERT_TRUE(unzipFile(path("zurueck.pdf"), file, false, false)) << name;
        EXPECT_EQ(readFile(path("zurueck.pdf")), QByteArray("richtig: ") + name);
    }
}

TEST_F(ZipFilesTest, AMaskPacksEveryMatchingFileIntoANewFolder)
{
    for (const char *name : { "a.csv", "b.CSV", "c.txt" })
        writeFile(path(name), name);
    // The folder "neu" does not exist before the call. The mask ignores case, so b.CSV is packed
    // with a.csv.
    ASSERT_TRUE(zipFiles(path("*.csv"), path("neu/alle.zip"), false, false, true, false, QString()));
    QStringList names;
    QString error;
    ASSERT_TRUE(zipEntryNames(path("neu/alle.zip"), names, error));
    EXPECT_EQ(names, QStringList({ "a.csv", "b.CSV" }));
}

TEST_F(ZipFilesTest, MissingFilesAreToldAndLogged)
{
    QString file = path("fehlt.txt");
    EXPECT_FALSE(zipFiles(file, true, true, false, false, false, QString()));
    // On failure the name must stay as it was, as there is no archive it could point to.
    EXPECT_EQ(file, path("fehlt.txt"));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Es wurde keine Datei gefunden: " + file }));
    EXPECT_EQ(lastLog(), "2|ZIP|zipFiles: Es wurde keine Datei gefunden|" + file + "|");

    io.clear();
    // A mask without a match has its own wording, and its log entry also names the archive that
    // was not made.
    EXPECT_FALSE(zipFiles(path("*.xyz"), path("x.zip"), true, false, false, false, QString()));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Es wurden keine Dateien gefunden: " + path("*.xyz") }));
    EXPECT_EQ(lastLog(), "2|ZIP|zipFiles: keine Dateien gefunden|" + path("*.xyz") + "|" + path("x.zip"));

    io.clear();
    EXPECT_FALSE(unzipArchive(path("t"), path("fehlt.zip"), true, false, QString()));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Es wurde kein Archiv gefunden: " + path("fehlt.zip") }));
}

TEST_F(ZipFilesTest, APackingErrorIsShownLoggedAndHandedToTheMessageHandler)
{
    writeFile(path("a.txt"), "x");
    // A folder under the archive's name makes it impossible to write the archive.
    ASSERT_TRUE(QDir().mkpath(path("ordner.zip")));
    QStringList handed;
    EXPECT_FALSE(zipFiles(path("a.txt"), path("ordner.zip"), true, true, false, false, QString(),
        [&](const QString &message) { handed.append(message); }));
    // Stops the test unless there is exactly one message, since first() is used below.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "Beim Packen von " + path("ordner.zip") + " traten Fehler auf.\r\n(" + handed.first() + ")" }));
    // The same error goes three ways: alone to the handler, in brackets after the sentence for the
    // user, and as Info1 of a log entry of level 4.
    EXPECT_EQ(lastLog(), "4|ZIP|Beim Packen von " + path("ordner.zip") + " traten Fehler auf|" + handed.first() + "|");
    EXPECT_EQ(io.texts("Info"), QStringList());
}

TEST_F(ZipFilesTest, AnEncryptedArchiveNeedsItsPassword)
{
    writeFile(path("a.txt"), "geheim");
    ASSERT_TRUE(zipFiles(path("a.txt"), path("p.zip"), false, false, false, true, "Kennwort"));
    // Each attempt has its own target folder, so the file in "mit" can only come from the call
    // with the password.
    EXPECT_FALSE(unzipArchive(path("ohne"), path("p.zip"), false, false, QString()));
    EXPECT_EQ(intWarnings().size(), 1);
    EXPECT_TRUE(unzipArchive(path("mit"), path("p.zip"), false, false, "Kennwort"));
    EXPECT_EQ(readFile(path("mit/a.txt")), "geheim");
}

TEST_F(ZipFilesTest, AZipSlipArchiveUnpacksNothing)
{
    // A harmless entry comes first in each archive. It must not be unpacked either, so the names
    // have to be checked before anything is written.
    const QList<TestZipEntry> hostile[] = {
        { { "gut.txt", "gut" }, { "../x", "böse" } },
        { { "gut.txt", "gut" }, { "/abs", "böse" } },
        { { "gut.txt", "gut" }, { "x", "/etc/passwd", true } },
    };
    for (const QList<TestZipEntry> &entries : hostile) {
        SCOPED_TRACE(entries.last().name.constData());
        // io serves all rounds; without this the warnings of earlier archives would be counted
        // again.
        io.clear();
        writeTestZip(path("h.zip"), entries);
        QStringList handed;
        EXPECT_FALSE(unzipArchive(path("t/in"), path("h.zip"), true, true, QString(),
            [&](const QString &message) { handed.append(message); }));
        const QString refused = "Unzulässiger Eintrag im Archiv: " + QString::fromUtf8(entries.last().name);
        EXPECT_EQ(handed, QStringList({ refused }));
        EXPECT_EQ(intWarnings(),
            QStringList({ "Beim Entpacken von " + path("h.zip") + " traten Fehler auf.\r\n(" + refused + ")" }));
        EXPECT_EQ(
            io.texts("Info"), QStringList({ "Es wurden 0/2 Dateien aus dem Archive " + path("h.zip") + " entpackt." }));
        EXPECT_FALSE(QFile::exists(path("t/in/gut.txt")));
        // "../x" seen from "t/in" would end up here.
        EXPECT_FALSE(QFile::exists(path("t/x")));
        EXPECT_FALSE(QFile::exists("/abs"));
    }
}

TEST_F(ZipFilesTest, AnEmptyArchiveIsAnInternalWarning)
{
    writeTestZip(path("leer.zip"), {});
    // libzip writes no file for an archive without entries; the packing program of the other side does.
    writeFile(path("leer.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    EXPECT_FALSE(unzipArchive(path("t"), path("leer.zip"), false, false, QString()));
    // An archive without entries counts as a failure, not as a success with nothing to do.
    EXPECT_EQ(intWarnings(),
        QStringList(
            { "Beim Entpacken von " + path("leer.zip") + " traten Fehler auf.\r\n(Die Archivdatei ist leer)" }));
}

TEST_F(ZipFilesTest, UnzipFileTurnsAOneFileArchiveIntoTheTarget)
{
    writeFile(path("blob.dat"), "Inhalt des Blobs");
    ASSERT_TRUE(zipFiles(path("blob.dat"), path("blob.zip"), false, false, false, false, QString()));
    EXPECT_TRUE(unzipFile(path("blob.txt"), path("blob.zip"), false, false));
    EXPECT_EQ(readFile(path("blob.txt")), "Inhalt des Blobs");
    EXPECT_EQ(unzipFolders(), QStringList()) << "the private folder is removed";

    writeFile(path("roh.dat"), "kein Archiv");
    // A file that is no archive is taken as the content itself: it ends up under the target name,
    // its source is gone, and no message appears.
    EXPECT_TRUE(unzipFile(path("roh.txt"), path("roh.dat"), false, false));
    EXPECT_EQ(readFile(path("roh.txt")), "kein Archiv");
    EXPECT_FALSE(QFile::exists(path("roh.dat")));
    EXPECT_EQ(io.messages().size(), 0);
}

// An office document is itself an archive of several parts: it is the stored file, not a packed one.
TEST_F(ZipFilesTest, UnzipFileKeepsAnArchiveOfSeveralEntriesAsItIs)
{
    writeTestZip(path("brief.docx"),
        { { "[Content_Types].xml", "<Types/>" }, { "_rels/.rels", "<Relationships/>" },
            { "word/document.xml", "<w:document/>" } });
    // Read before the call, as unzipFile may move its source, as it does with a file that is no
    // archive.
    const QByteArray document = readFile(path("brief.docx"));
    EXPECT_TRUE(unzipFile(path("zurueck.docx"), path("brief.docx"), false, false));
    EXPECT_EQ(readFile(path("zurueck.docx")), document);
    EXPECT_EQ(io.messages().size(), 0);
}

// Expanding beyond what the zip component allows stops the unpacking, whatever came out before.
TEST_F(ZipFilesTest, AnArchiveStoppedForItsSizeIsNotUnpacked)
{
    // null.bin holds 1 << 20 = 1048576 bytes but is declared below with 4096, so it grows past its
    // stated size while being unpacked.
    writeTestZip(path("bombe.zip"), { { "a.txt", "klein" }, { "null.bin", QByteArray(1 << 20, '\0') } });
    declareUnpackedSize(path("bombe.zip"), "null.bin", 4096);
    EXPECT_FALSE(unzipArchive(path("ziel"), path("bombe.zip"), false, false, QString()));
    ASSERT_EQ(intWarnings().size(), 1);
    EXPECT_TRUE(intWarnings().first().contains("Entpacken abgebrochen")) << intWarnings().first().toStdString();
    // What was written of the entry before the stop must not stay behind.
    EXPECT_FALSE(QFile::exists(path("ziel/null.bin")));
}

TEST_F(ZipFilesTest, UnzipFileUsesAFolderNobodyElseCouldHavePrepared)
{
    // A file planted where a shared unzip folder would be never becomes the target.
    ASSERT_TRUE(QDir().mkpath(GetTempDir() + "unzip"));
    // The planted file has the name of the packed one; if the shared folder were used, its content
    // could end up in the target.
    writeFile(GetTempDir() + "unzip/blob.dat", "untergeschoben");
    writeFile(path("blob.dat"), "echt");
    ASSERT_TRUE(zipFiles(path("blob.dat"), path("blob.zip"), false, false, false, false, QString()));
    EXPECT_TRUE(unzipFile(path("ziel.txt"), path("blob.zip"), false, false));
    EXPECT_EQ(readFile(path("ziel.txt")), "echt");
}

} // namespace
