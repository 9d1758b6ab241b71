// The export's last step: open, mail, zip or only tell.
#include "lib/files/ExportFinish.h"

#include "lib/files/Md5SideFiles.h"
#include "platform/mail/MailDraft.h"
#include "platform/win/winShell.h"
#include "platform/zip/ZipArchive.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace {

// Each test starts with a small CSV export already on disk. The opener and the mail program are
// set through free functions and so outlive the fixture; the destructor puts them back, otherwise
// a later test would start the recorder of this one.
class ExportFinishTest : public ExpLibTest {
protected:
    ExportFinishTest() { writeFile(file, "1;2;3\r\n"); }
    ~ExportFinishTest() override
    {
        setShellPrograms("xdg-open", "lp");
        setMailProgram(QString());
    }

    // Initialised before the constructor's body runs, which is why the body can already write to
    // it.
    const QString file = path("export.csv");
};

// Both calls ask for the archive and fail alike. They differ only in the last argument: without it
// the missing file is not reported, with it the user gets the error.
TEST_F(ExportFinishTest, AMissingFileEndsTheStep)
{
    EXPECT_FALSE(finishExportFile(path("fehlt.csv"), false, true, false, false));
    EXPECT_EQ(io.messages().size(), 0);
    EXPECT_FALSE(finishExportFile(path("fehlt.csv"), false, true, false, true));
    EXPECT_EQ(io.texts("Error"), QStringList({ "Die Datei " + path("fehlt.csv") + " wurde nicht gefunden." }));
}

TEST_F(ExportFinishTest, ZippingReplacesTheFileByAnArchiveWithItsSideFile)
{
    // The side file has to exist before the step, as it goes into the archive next to the export.
    // The archive's name turns the dot into an underscore, export.csv to export_csv.zip, and both
    // originals are gone afterwards.
    ASSERT_TRUE(writeMd5File(file));
    ASSERT_TRUE(finishExportFile(file, false, true, false, true));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Die Datei " + path("export_csv.zip") + " wurde erstellt." }));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + ".md5"));
    QStringList names;
    QString error;
    ASSERT_TRUE(zipEntryNames(path("export_csv.zip"), names, error));
    EXPECT_EQ(names, QStringList({ "export.csv", "export.csv.md5" }));
}

TEST_F(ExportFinishTest, WithoutAStepTheUserIsOnlyTold)
{
    // The fourth argument asks for the mail, but without the archive of the third it comes down to
    // the message. The second call clears the last argument too and stays silent, so the count of
    // one covers both calls.
    EXPECT_TRUE(finishExportFile(file, false, false, true, true));
    EXPECT_EQ(io.texts("Info"), QStringList({ "Die Datei " + file + " wurde erstellt." }));
    EXPECT_TRUE(finishExportFile(file, false, false, false, false));
    EXPECT_EQ(io.messages().size(), 1);
}

TEST_F(ExportFinishTest, ZipAndMailSendsTheArchiveAndDropsTheFile)
{
    setMailProgram(recordingProgram("xdg-email", path("draft.rec")));
    // The answer is queued before the call, because the question is put while the step runs.
    io.answer(ovkIO_AnswerOkYes);
    ASSERT_TRUE(finishExportFile(file, false, true, true, true));
    EXPECT_EQ(io.questions().first().text,
        "Die Datei " + file + " wurde erstellt.\r\n\r\nWollen Sie die Datei als EMail versenden?");
    const QStringList arguments = awaitRecord(path("draft.rec"));
    EXPECT_TRUE(arguments.contains(path("export_csv.zip"))) << arguments.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// The transport run's "öffnen" opens the transport file it wrote.
TEST_F(ExportFinishTest, ATransportFileIsOpened)
{
    setShellPrograms(recordingProgram("opener", path("opener.rec")), "lp");
    // The blank and the umlaut check that the path reaches the opener as one unchanged argument.
    const QString transport = path("Betriebe Köln.TRP");
    writeFile(transport, "[TRP]\r\n");
    EXPECT_TRUE(finishExportFile(transport, true, false, false, true));
    EXPECT_EQ(awaitRecord(path("opener.rec")), QStringList({ transport }));
    EXPECT_EQ(io.messages().size(), 0) << io.texts("Error").join('|').toStdString();
}

TEST_F(ExportFinishTest, OnlyDocumentsAreOpened)
{
    setShellPrograms(recordingProgram("opener", path("opener.rec")), "lp");
    // With every step requested, opening wins: the opener gets the CSV itself, and there is
    // neither an archive nor a message.
    EXPECT_TRUE(finishExportFile(file, true, true, true, true));
    EXPECT_EQ(awaitRecord(path("opener.rec")), QStringList({ file }));
    EXPECT_EQ(io.messages().size(), 0);

    // A shell script with the execute bit behind a .pdf name. It is refused by its content, and
    // the error appears although the last argument is false. The step still counts as done and
    // returns true.
    const QString program = path("export.pdf");
    writeFile(program, "#!/bin/sh\n: > \"" + QFile::encodeName(path("gestartet")) + "\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(finishExportFile(program, true, false, false, false));
    EXPECT_EQ(
        io.texts("Error"), QStringList({ "Die Datei " + program + " ist kein Dokument und wird nicht geöffnet." }));
}

} // namespace
