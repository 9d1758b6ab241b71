// The e-mail attachment password asked through the installed log-in dialog in its mode "E".
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEdit.h"
#include "lib/files/MailFiles.h"
#include "lib/selection/LoginDialogs.h"
#include "lib/selection/LoginNewDlg.h"
#include "platform/zip/ZipArchive.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QTest>

namespace {

// Sends a text file as a password-protected zip attachment and plays the user in the password
// dialog. The template, the global parameters and the dialog handler are prepared before the
// sending call, because that call raises the dialog. The zip it leaves in the test folder is then
// opened with two passwords to show which one was used. The destructor empties the mail password
// prompt so that it does not outlast the fixture.
class LoginSeams : public ExpLibTest {
protected:
    ~LoginSeams() override { setMailPasswordPrompt({}); }
};

TEST_F(LoginSeams, TheAttachmentPasswordComesFromTheLogInDialog)
{
    installLoginDialogs();
    writeFile(path("vorlage.xml"),
        "<email><from/><replyto/><to/><subject/><body/><attachments><attachment/>"
        "</attachments></email>");
    writeFile(path("a.txt"), "Daten");
    host->setGloParam("GloUserName", "Meier");
    host->setGloParam("GloEMailTo", "an@example.org");
    host->setGloParam("GloEMailFrom", "von@example.org");
    host->setGloParam("GloEMailScriptTemplate", path("vorlage.xml"));
    host->setGloParam("GloEMailUseScript", "1");
    host->setGloParam("GloEMailScriptApp", "\"" + recordingProgram("mail script", path("script.rec")) + "\" %1");
    host->setGloParam("GloEMailScriptPassw", "1");
    onNextDialog([](QDialog *dialog) {
        auto *form = qobject_cast<TfrmLoginNew *>(dialog);
        // A failed ASSERT leaves only this handler, not the test, and then btnOk is not clicked.
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Passwort für EMail-Anlage"));
        EXPECT_EQ(form->edName->text(), QStringLiteral("MEIER"));
        // Typed into whatever has the focus, so the dialog must open ready for the first password.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("GeHeim"));
        form->edPassw2->setFocus();
        QTest::keyClicks(form->edPassw2, QStringLiteral("GeHeim"));
        form->btnOk->click();
    });
    ASSERT_TRUE(SendFileAsEMail(
        path("a.txt"), "Export fertig.", false, false, QString(), QString(), QString(), QString(), QString(), true))
        << io.texts("Error").join(u'|').toStdString() << io.texts("Info").join(u'|').toStdString();
    awaitRecordOf(path("script.rec"));
    // The name "Meier" was shown as "MEIER", but the password is not folded: "geheim" unpacks
    // nothing, "GeHeim" the one file.
    EXPECT_EQ(zipExtractAll(path("a_txt.zip"), path("klein"), "geheim").count, 0) << "the case is kept";
    EXPECT_EQ(zipExtractAll(path("a_txt.zip"), path("mit"), "GeHeim").count, 1);
}

} // namespace
