// Sending a file by e-mail: through the mail script with its XML file, or as a draft in the mail program.
#include "lib/files/MailFiles.h"

#include "lib/foundation/qzvFileOps.h"
#include "platform/mail/MailDraft.h"
#include "platform/win/winShell.h"
#include "platform/zip/ZipArchive.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QQueue>

namespace {

// The smallest template the script mail accepts. Its attachment element has no path attribute, so
// filling it has to add one.
const QByteArray Template = "<email><from/><replyto/><to/><subject/><body/>"
                            "<attachments><attachment/></attachments></email>";

// Sets up a complete script configuration except for the switch that turns the script on, so a
// test without useScript() takes the way through the mail program. The configured addresses start
// with "konfig-", those of the callers with "caller", which shows in the XML whose address was
// taken.
class MailFilesTest : public ExpLibTest {
protected:
    MailFilesTest()
    {
        writeFile(path("vorlage.xml"), Template);
        writeFile(path("a.txt"), "Daten");
        host->setGloParam("GloUserName", "Meier");
        host->setGloParam("GloEMailTo", "konfig-an@example.org");
        host->setGloParam("GloEMailFrom", "konfig-von@example.org");
        host->setGloParam("GloEMailScriptTemplate", path("vorlage.xml"));
    }
    // The mail program, the password prompt and the shell programs are not part of the fixture and
    // would otherwise stay set for the next test. The prompt matters most, as its callback refers
    // to local variables of the test that set it.
    ~MailFilesTest() override
    {
        setMailProgram(QString());
        setMailPasswordPrompt({});
        setShellPrograms("xdg-open", "lp");
    }

    // The command line covers the splitting rules in one go: a quoted program path with a blank,
    // %1 as a word of its own, a quoted argument with a blank, %1 inside a word, and a semicolon
    // that a shell would take as the end of a command.
    void useScript()
    {
        host->setGloParam("GloEMailUseScript", "1");
        host->setGloParam("GloEMailScriptApp",
            "\"" + recordingProgram("mail script", path("script.rec")) + "\" --xml %1 \"a b\" ;touch x%1y");
    }

    // Leaves subject and body empty so that the defaults show up in the XML, and keeps the file
    // after zipping. The reply address is passed in every call.
    bool send(const QString &to = QString(), const QString &from = QString(), bool bAsk = false)
    {
        return SendFileAsEMail(
            path("a.txt"), "Export fertig.", bAsk, false, to, QString(), QString(), from, "antwort@example.org", true);
    }

    // The script's arguments and the XML mail file it was given.
    QStringList scriptArguments(QByteArray &xml) const
    {
        // The recorded arguments start after the program's name, so "--xml" is at 0 and the file
        // at 1. A record that is too short gives an empty xml, and the caller's expectations fail
        // instead of at() running past the end.
        const QStringList arguments = awaitRecord(path("script.rec"));
        xml = arguments.size() > 1 ? readFile(arguments.at(1)) : QByteArray();
        return arguments;
    }
};

TEST_F(MailFilesTest, TheScriptGetsTheXmlFileInItsArgumentsAndTheConfiguredAddresses)
{
    useScript();
    // The caller's addresses are passed but must lose: without GloEMailAllowEMailTo the configured
    // sender and recipient go into the XML. Only the reply address comes from the caller.
    ASSERT_TRUE(send(" caller@example.org ", "caller-von@example.org"));
    QByteArray xml;
    const QStringList arguments = scriptArguments(xml);
    ASSERT_EQ(arguments.size(), 5) << arguments.join('|').toStdString();
    const QString xmlFile = arguments.at(1);
    EXPECT_TRUE(xmlFile.startsWith(GetTempDir()) && xmlFile.endsWith(".xml")) << xmlFile.toStdString();
    // The quotes are gone, "a b" is still one argument, and %1 is replaced within x%1y as well.
    // ";touch" arrives as plain text, so no shell has read the line.
    EXPECT_EQ(arguments, QStringList({ "--xml", xmlFile, "a b", ";touch", "x" + xmlFile + "y" }));
    EXPECT_TRUE(xml.contains("<from>konfig-von@example.org</from>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<to>konfig-an@example.org</to>"));
    EXPECT_TRUE(xml.contains("<replyto>antwort@example.org</replyto>"));
    EXPECT_TRUE(xml.contains("<subject>a.txt an Meier</subject>"));
    EXPECT_TRUE(xml.contains("<body>anbei...</body>"));
    EXPECT_TRUE(xml.contains(QByteArray("<attachment path=\"" + path("a_txt.zip").toUtf8() + "\"></attachment>")));
    EXPECT_TRUE(QFile::exists(path("a.txt"))) << "kept without bDeleteAfterZip";
    EXPECT_FALSE(QFile::exists(path("x")));
}

// The one switch covers the sender as well as the recipient. The blanks around the caller's
// recipient are trimmed, and the default subject changes from "a.txt an Meier" to "a.txt von
// Meier".
TEST_F(MailFilesTest, TheCallersAddressesCountWhenAllowed)
{
    useScript();
    host->setGloParam("GloEMailAllowEMailTo", "1");
    ASSERT_TRUE(send(" caller@example.org ", "caller-von@example.org"));
    QByteArray xml;
    scriptArguments(xml);
    EXPECT_TRUE(xml.contains("<from>caller-von@example.org</from>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<to>caller@example.org</to>"));
    EXPECT_TRUE(xml.contains("<subject>a.txt von Meier</subject>"));
}

TEST_F(MailFilesTest, ABlankAddressEndsTheScriptMail)
{
    useScript();
    // A single blank counts as empty, just like the empty string below. The sender is restored
    // before the recipient is cleared, so each call fails for one reason and adds its own message.
    host->setGloParam("GloEMailFrom", " ");
    EXPECT_FALSE(send());
    host->setGloParam("GloEMailFrom", "konfig-von@example.org");
    host->setGloParam("GloEMailTo", "");
    EXPECT_FALSE(send());
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Die Absender-EMail-Adresse ist leer. Benachrichtigen Sie bitte Ihren System-Administrator zur "
                      "Aktualisierung Ihres Systems.",
            "Die Empfänger-EMail-Adresse ist leer. Benachrichtigen Sie bitte Ihren System-Administrator zur "
            "Aktualisierung Ihres Systems." }));
    // No record means that the script was not started in either call.
    EXPECT_FALSE(QFile::exists(path("script.rec")));
}

TEST_F(MailFilesTest, TheXmlFileOfAMailScriptThatCannotStartDoesNotStayBehind)
{
    useScript();
    // Replaces the command set by useScript() with a program that does not exist. The XML file's
    // name is needed for %1 before the start, so a failed start has to remove a file that is
    // already there.
    host->setGloParam("GloEMailScriptApp", "\"" + path("gibt-es-nicht") + "\" %1");
    EXPECT_FALSE(send());
    EXPECT_EQ(io.texts("Error").size(), 1);
    EXPECT_EQ(QDir(GetTempDir()).entryList({ "$*.xml" }, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(MailFilesTest, TheAttachmentPasswordIsAskedUntilOneIsGiven)
{
    useScript();
    host->setGloParam("GloEMailScriptPassw", "1");
    // Three rounds: a confirmed but blank password, a cancelled prompt that still carries text,
    // and a usable password with blanks around it. The first two each lead to the message and a
    // new prompt, so cancelling does not end the mail.
    QQueue<std::pair<bool, QString>> answers({ { true, "  " }, { false, "abgebrochen" }, { true, " geheim " } });
    QStringList asked;
    setMailPasswordPrompt([&](const QString &caption, const QString &user, QString &password) {
        asked.append(caption + "|" + user);
        // The queue holds exactly the expected answers. A fourth prompt would call dequeue() on an
        // empty queue, which Qt does not allow.
        const auto answer = answers.dequeue();
        password = answer.second;
        return answer.first;
    });
    ASSERT_TRUE(send());
    EXPECT_EQ(asked, QStringList(3, "Passwort für EMail-Anlage|Meier"));
    EXPECT_EQ(io.texts("Info"), QStringList(2, "Bitte geben Sie ein Passwort ein."));
    QByteArray xml;
    scriptArguments(xml);
    // Without a password nothing can be extracted. The password that works is "geheim", so the
    // blanks around the third answer were trimmed before zipping.
    EXPECT_EQ(zipExtractAll(path("a_txt.zip"), path("ohne")).count, 0);
    EXPECT_EQ(zipExtractAll(path("a_txt.zip"), path("mit"), "geheim").count, 1);

    asked.clear();
    // The password setting and the prompt are still in place here, so only the batch flag can keep
    // the prompt from being called.
    host->setGloParam("GloExecBatch", "1");
    ASSERT_TRUE(send()) << io.texts("Error").join('|').toStdString();
    EXPECT_EQ(asked, QStringList()) << "a batch run never asks";
}

TEST_F(MailFilesTest, WithoutTheScriptTheMailProgramGetsADraft)
{
    setMailProgram(recordingProgram("xdg-email", path("draft.rec")));
    io.answer(ovkIO_AnswerOkYes);
    // The two flags after the text ask the user first and delete the file once it is zipped.
    ASSERT_TRUE(SendFileAsEMail(
        path("a.txt"), "Export fertig.", true, true, "an@example.org", "Mein Export", "siehe Anlage", "", "", true));
    EXPECT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().first().text, "Export fertig.\r\n\r\nWollen Sie die Datei als EMail versenden?");
    // Blanks in subject and body reach the mail program as underscores. The recorder is not the
    // cause, since it keeps the blank of "a b" in the script test. The recipient comes last, after
    // the attachment.
    EXPECT_EQ(awaitRecord(path("draft.rec")),
        QStringList({ "--utf8", "--subject", "Mein_Export", "--body", "siehe_Anlage", "--attach", path("a_txt.zip"),
            "--to", "an@example.org" }));
    EXPECT_FALSE(QFile::exists(path("a.txt"))) << "deleted after zipping";

    // Any zipping or deleting must wait for the answer: here the user declines, the call returns
    // false and the file stays. With an empty text the question also starts without the two line
    // breaks.
    io.answer(1);
    writeFile(path("a.txt"), "Daten");
    EXPECT_FALSE(SendFileAsEMail(path("a.txt"), "", true, true, "", "", "", "", "", true));
    EXPECT_EQ(io.questions().last().text, "Wollen Sie die Datei als EMail versenden?");
    EXPECT_TRUE(QFile::exists(path("a.txt")));
}

TEST_F(MailFilesTest, AFailedDraftIsRetriedUntilTheUserCancels)
{
    // The last argument makes the recorded program fail, so each try ends in the question. The
    // first answer leads to a second try, the second one ends the loop: two tries, two questions,
    // result false.
    setMailProgram(recordingProgram("xdg-email", path("draft.rec"), 1));
    io.answer(ovkIO_AnswerOkYes);
    io.answer(2);
    EXPECT_FALSE(SendMailOutlook("an@example.org", "S", "B", QString(), true));
    ASSERT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().first().text,
        "Die Email konnte nicht versendet werden. Bitte öffnen Sie Outlook und wiederholen Sie den Vorgang.");
}

TEST_F(MailFilesTest, WithoutAMailProgramTheDraftIsAnEmlFileForTheOpener)
{
    const QString opener = recordingProgram("opener", path("opener.rec"));
    setShellPrograms(opener, "lp");
    // With an empty PATH no mail program can be found by name, which leads to the .eml file. The
    // opener is given with its full path and needs no search.
    ScopedEnv noPrograms("PATH", "");
    // Checks the setup itself: if a mail program were found, the draft would go there and the
    // opener's record would never come.
    ASSERT_EQ(mailProgram(), QString());
    ASSERT_TRUE(SendMailOutlook("an@example.org", "Bericht", "anbei", path("a.txt"), false));
    const QStringList opened = awaitRecord(path("opener.rec"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(GetTempDir()) && opened.first().endsWith(".eml"));
    const QByteArray eml = readFile(opened.first());
    EXPECT_TRUE(eml.contains("To: an@example.org\r\nSubject: Bericht\r\n")) << eml.constData();
    // The attachment is encoded from the file's bytes: "Daten" becomes "RGF0ZW4=", followed by the
    // line end that closes the encoded block.
    EXPECT_TRUE(eml.contains(QByteArray(
        "filename=\"a.txt\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + QByteArray("Daten").toBase64() + "\r\n")));
}

// Each try reserves a file of its own: one that is not handed to the opener would stay in the temporary folder.
TEST_F(MailFilesTest, AnEmlFileThatIsNotOpenedDoesNotStayBehind)
{
    ScopedEnv noPrograms("PATH", "");
    // The two cases fail at different points: with the attachment missing the working opener must
    // not be reached, with the opener missing the mail is complete but cannot be handed over.
    const struct {
        const char *what;
        QString opener;
        QString attachment;
    } cases[] = {
        { "missing attachment", recordingProgram("opener", path("opener.rec")), path("fehlt.txt") },
        { "missing opener", path("gibt-es-nicht"), path("a.txt") },
    };
    for (const auto &c : cases) {
        setShellPrograms(c.opener, "lp");
        // One retry, then cancel, so each case makes two tries and could leave two files. Hidden
        // files are listed as well, so none can slip through the check below.
        io.answer(ovkIO_AnswerOkYes);
        io.answer(2);
        EXPECT_FALSE(SendMailOutlook("an@example.org", "Bericht", "anbei", c.attachment, false)) << c.what;
        EXPECT_EQ(QDir(GetTempDir()).entryList({ "*.eml" }, QDir::Files | QDir::Hidden), QStringList()) << c.what;
        EXPECT_FALSE(QFile::exists(path("opener.rec"))) << c.what;
    }
}

} // namespace
