// After a failed run the user may keep the log file under a name of their choice; the run log goes on in the copy.
#include "sys/ovksys/ovkSysDM.h"

#include "platform/win/winAnsi.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileDialog>

namespace {

// The exact question put to the user after a failed run, compared in full by the first test.
const char *const question = "Beim Update sind Fehler aufgetreten. Wollen Sie die Protokolldatei sichern?";

// Fixture with a current database, a script that fails and a run log open in the temporary folder.
// Answers and dialog choices have to be set up before ExecScript(), which asks its question during
// the run.
class ovkSysDMLogCopy : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(""); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The stored version 1 equals the DB_Version that ini() writes, so the run goes straight
        // to the sections and no structure update gets in the way.
        db->exec(QStringLiteral("TRUNCATE vis_s00; INSERT INTO vis_s00 (db_version, gkz2) VALUES ('1', '01')"));
        // The table does not exist, so the statement fails and ExecScript() ends with 140.
        writeFile(dir.filePath(QStringLiteral("bad.sql")), "insert into fehlt values (1);\r\n");
        failing = ini("failing.ini", "[COMMON]\r\na=S;bad.sql\r\n");
        sys = std::make_unique<TdmovkSys>(conn.get());
        sys->OpenProtokoll(dir.path());
    }
    void TearDown() override
    {
        // sys works on the connection of the base fixture and so has to go before that is torn
        // down.
        sys.reset();
        RequestFixture::TearDown();
    }
    QString ini(const char *fileName, const char *sections) const
    {
        const QString name = dir.filePath(QString::fromLatin1(fileName));
        writeFile(name, QByteArray("[App]\r\nDB_Version=1\r\n") + sections);
        return name;
    }
    QString original() const { return dir.filePath(QStringLiteral("update.log")); }
    // Chooses Name in the save dialog that comes up next; a null name cancels it. Title receives its title.
    static void chooseInSaveDialog(const QString &Name, QString *Title = nullptr)
    {
        // Name is captured by value because the function runs later, when the dialog appears.
        // Title is only a pointer, so its target must live until then.
        onNextDialog([Name, Title](QDialog *Dialog) {
            auto *files = qobject_cast<QFileDialog *>(Dialog);
            ASSERT_NE(files, nullptr);
            if (Title)
                *Title = files->windowTitle();
            // Only a null string cancels, which is why callers pass QString() for it.
            if (Name.isNull()) {
                files->reject();
                return;
            }
            files->selectFile(Name);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(files, "accept");
        });
    }

    std::unique_ptr<TdmovkSys> sys;
    QString failing;
};

TEST_F(ovkSysDMLogCopy, AKeptCopyReceivesTheRestOfTheRunLog)
{
    const QString kept = dir.filePath(QStringLiteral("gesichert.log"));
    io.answer(ovkIO_AnswerOkYes);
    QString title;
    chooseInSaveDialog(kept, &title);
    EXPECT_EQ(sys->ExecScript(failing), 140);
    EXPECT_EQ(title, QStringLiteral("Protokolldatei sichern"));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().at(0).text, QString::fromUtf8(question));
    EXPECT_EQ(sys->LogFileName(), kept);
    // The log is closed before reading, so that both files have their final content.
    sys->CloseProtokoll();
    const QByteArray copy = readFile(kept);
    const QByteArray first = readFile(original());
    // The copy starts with everything the original holds and then goes on alone: the closing
    // message is in the copy and missing from the original.
    EXPECT_TRUE(copy.startsWith(first)) << copy.constData();
    // The search text stops before the umlaut, so the check does not depend on how the file
    // encodes it.
    EXPECT_TRUE(copy.contains("Fehler beim Ausf")) << copy.constData();
    EXPECT_TRUE(copy.contains("Update beendet")) << copy.constData();
    EXPECT_FALSE(first.contains("Update beendet")) << first.constData();
}

TEST_F(ovkSysDMLogCopy, NoOrACancelledDialogKeepsTheLogFile)
{
    // Two runs on the same object: first the question is declined, then it is accepted but the
    // dialog is cancelled. Both leave the log where it was, and the question is asked each time.
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(failing), 140);
    io.answer(ovkIO_AnswerOkYes);
    chooseInSaveDialog(QString());
    EXPECT_EQ(sys->ExecScript(failing), 140);
    EXPECT_EQ(io.questions().size(), 2);
    EXPECT_EQ(sys->LogFileName(), original());
    sys->CloseProtokoll();
    EXPECT_TRUE(readFile(original()).contains("Update beendet"));
    // No second log file was left behind by the cancelled dialog.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("*.log") }), QStringList(QStringLiteral("update.log")));
}

TEST_F(ovkSysDMLogCopy, ASuccessfulRunOrARunWithoutLogFileAsksNothing)
{
    EXPECT_EQ(sys->ExecScript(ini("ok.ini", "[COMMON]\r\n")), 0);
    TdmovkSys withoutFile(conn.get());
    // An empty path opens the run log without a file, so even the failing run has nothing to offer
    // for keeping.
    withoutFile.OpenProtokoll(QString());
    EXPECT_EQ(withoutFile.ExecScript(failing), 140);
    withoutFile.CloseProtokoll();
    EXPECT_TRUE(io.questions().isEmpty());
}

TEST_F(ovkSysDMLogCopy, AFailedCopyLeavesTheFileLoggerClosedAndSaysSo)
{
    // The folder "fehlt" is never created, so the copy cannot be written.
    const QString missing = dir.filePath(QStringLiteral("fehlt/gesichert.log"));
    EXPECT_EQ(sys->ReopenFileLogger(missing), -1);
    // The new name is already in place although the copy failed, so LogFileName() alone does not
    // tell that the file exists.
    EXPECT_EQ(sys->LogFileName(), missing);
    // The copy's own message comes first.
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(),
        QStringLiteral("Fehler beim Kopieren der Protokolldatei \"") + original() + QStringLiteral("\" nach \"")
            + missing + QStringLiteral("\"."));
    sys->CloseProtokoll();
    // Logging does not return to the original file after the failure, so the closing message is
    // missing there.
    EXPECT_FALSE(readFile(original()).contains("Update beendet"));
}

} // namespace
