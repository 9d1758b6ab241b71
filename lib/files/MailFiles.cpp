/*
 * Turns a file into an e-mail along one of two paths. SendFileAsEMail fills in subject and body,
 * gets the attachment password and then chooses by setting: sendByScript zips, has copyMail2XML
 * write the mail file and starts the configured program with it, while sendAsDraft asks, zips and
 * ends in SendMailOutlook, which repeats showDraft until it works or the user gives up. Settings
 * are read afresh from GlobalContext at each use; the only state kept here is the installed
 * password prompt.
 */
#include "lib/files/MailFiles.h"

#include "lib/files/MailXml.h"
#include "lib/files/ZipFiles.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"
#include "platform/mail/EmlFile.h"
#include "platform/mail/MailDraft.h"
#include "platform/win/winShell.h"
#include "platform/win/winTempFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The static is made at the first call, so a prompt can be installed at any time, even during
// start-up; callers get a reference, and setMailPasswordPrompt assigns through it.
TMailPasswordPrompt &passwordPrompt()
{
    static TMailPasswordPrompt prompt;
    return prompt;
}

// Without a GlobalContext, texts read as empty and switches as off, which leads to the draft path
// without a password.
QString gloText(const char *name)
{
    return GlobalContext ? GlobalContext->GloParam(QString::fromLatin1(name), QString()) : QString();
}

bool gloBool(const char *name)
{
    return GlobalContext && GlobalContext->GloParamBool(QString::fromLatin1(name), false);
}

// Without a mail program the draft becomes an .eml file for the desktop's opener.
bool showDraft(const MailDraft &draft)
{
    QString error;
    if (!mailProgram().isEmpty())
        return openMailDraft(draft, error);
    const QString eml = createTempFile(GetTempDir(), QStringLiteral("$"), QStringLiteral(".eml"));
    if (eml.isEmpty())
        return false;
    // shellExecute follows the Windows convention: results up to 32 are errors.
    if (writeEmlFile(draft, eml, error) && shellExecute(QStringLiteral("open"), eml, QString(), QString()) > 32)
        return true;
    // Nobody opens it; each try reserves a new one.
    QFile::remove(eml);
    return false;
}

// Blank passwords are no answer; an installed prompt is asked until it gets one.
QString attachmentPassword()
{
    const TMailPasswordPrompt &prompt = passwordPrompt();
    // This test has to come before the loop, which has no way out but a password: with
    // GloExecBatch on, nobody is asked.
    if (!prompt || !gloBool("GloEMailScriptPassw") || gloBool("GloExecBatch"))
        return QString();
    for (;;) {
        QString password;
        if (prompt(QStringLiteral("Passwort für EMail-Anlage"), gloText("GloUserName"), password)
            && !IsEmptyText(password))
            return strTrim(password);
        ShowInfo(QStringLiteral("Bitte geben Sie ein Passwort ein."));
    }
}

// The configured program with its arguments; "%1" in any of them stands for the XML mail file. The program
// gets the arguments as a list, so no file name or address can become a command of its own.
bool startMailScript(const QString &xmlFile)
{
    QString program;
    QString params;
    QString params2;
    SplitCommandLine(gloText("GloEMailScriptApp"), program, params, params2);
    program.replace(QStringLiteral("%1"), xmlFile);
    // Split first, replace after: with the arguments "-f %1" and a file "/tmp/a b.xml" the program
    // gets two arguments, and the blank in the path splits nothing.
    QStringList arguments = shellArguments(params);
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%1"), xmlFile);
    const QString dir = GetAppDir();
    // A bare program name is left for the search path; one with a folder part is taken relative to
    // the application's folder.
    const QString resolved = GetFileDir(program).isEmpty() ? program : AbsoluteFileName(program, dir);
    if (!program.isEmpty() && QProcess::startDetached(resolved, arguments, dir))
        return true;
    ShowError(QStringLiteral("Fehler beim Ausführen von \"") + program + QStringLiteral("\" in \"") + dir
        + QStringLiteral("\":") + CRLF + CRLF + ShellExecuteErrorText(ShellFileNotFound));
    return false;
}

// The caller's address when the configuration allows it and one is given, else the configured one.
QString addressOf(const QString &given, const char *configured)
{
    return gloBool("GloEMailAllowEMailTo") && !given.isEmpty() ? given : gloText(configured);
}

bool sendByScript(const QString &fileName, bool bAsk, bool bDeleteAfterZip, const QString &to, const QString &subject,
    const QString &body, const QString &from, const QString &replyTo, bool bZip, const QString &password)
{
    QString attachment = fileName;
    if (bZip && !zipFiles(attachment, bAsk, bDeleteAfterZip, true, false, !password.isEmpty(), password))
        return false;
    const QString recipient = addressOf(to, "GloEMailTo");
    const QString sender = addressOf(from, "GloEMailFrom");
    if (IsEmptyText(sender)) {
        ShowInfo(QStringLiteral("Die Absender-EMail-Adresse ist leer. Benachrichtigen Sie bitte Ihren "
                                "System-Administrator zur Aktualisierung Ihres Systems."));
        return false;
    }
    if (IsEmptyText(recipient)) {
        ShowInfo(QStringLiteral("Die Empfänger-EMail-Adresse ist leer. Benachrichtigen Sie bitte Ihren "
                                "System-Administrator zur Aktualisierung Ihres Systems."));
        return false;
    }
    QString xmlFile;
    if (!copyMail2XML(
            xmlFile, gloText("GloEMailScriptTemplate"), sender, recipient, subject, body, attachment, replyTo))
        return false;
    // A started program runs on by itself, so the XML file has to stay for it to read; true says
    // only that it started.
    if (startMailScript(xmlFile))
        return true;
    // No program reads it: the addresses and the text go with it.
    QFile::remove(xmlFile);
    return false;
}

bool sendAsDraft(const QString &fileName, const QString &info, bool bAsk, bool bDeleteAfterZip, const QString &to,
    QString subject, QString body, bool bZip, const QString &password)
{
    const QString question = (IsEmptyText(info) ? QString() : info + CRLF + CRLF)
        + QStringLiteral("Wollen Sie die Datei als EMail versenden?");
    if (bAsk && !AskYesNo(question))
        return false;
    QString attachment = fileName;
    if (bZip && !zipFiles(attachment, bAsk, bDeleteAfterZip, true, false, !password.isEmpty(), password))
        return false;
    // Blanks become underscores in the draft only: "liste.csv von meier" turns into
    // "liste.csv_von_meier". The attachment's path is left out of this.
    subject.replace(u' ', u'_');
    body.replace(u' ', u'_');
    return SendMailOutlook(to, subject, body, GetShortPath(attachment), false);
}

} // namespace

void setMailPasswordPrompt(const TMailPasswordPrompt &Prompt)
{
    passwordPrompt() = Prompt;
}

bool SendMailOutlook(
    const QString &To, const QString &Subject, const QString &Body, const QString &Attachment, bool bSend)
{
    MailDraft draft;
    draft.to = QStringList { To };
    draft.subject = Subject;
    draft.body = Body;
    if (!IsEmptyText(Attachment))
        draft.attachments.append(Attachment);
    // Each round offers the same draft again; only Cancel ends the loop without success.
    while (!showDraft(draft)) {
        if (!AskOkCancel(QStringLiteral("Die Email konnte nicht versendet werden. Bitte öffnen Sie Outlook und "
                                        "wiederholen Sie den Vorgang.")))
            return false;
    }
    return true;
}

bool SendFileAsEMail(const QString &FileName, const QString &Info, bool bAsk, bool bDeleteAfterZip, const QString &To,
    const QString &Subject, const QString &Body, const QString &From, const QString &ReplyTo, bool bZip)
{
    HourglassScope hourglass;
    const QString to = strTrim(To);
    const QString from = strTrim(From);
    const QString namePart = GetFileName(FileName);
    const QString userName = gloText("GloUserName");
    // Made from the name before zipping: for liste.csv and user meier it is "liste.csv von meier"
    // with GloEMailAllowEMailTo on, "liste.csv an meier" with it off.
    const QString subject = !Subject.isEmpty()
        ? Subject
        : namePart + (gloBool("GloEMailAllowEMailTo") ? QStringLiteral(" von ") : QStringLiteral(" an ")) + userName;
    const QString body = !Body.isEmpty() ? Body : QStringLiteral("anbei...");
    // Asked for before the path is chosen, as both hand it to zipFiles; an empty one means an
    // archive without password.
    const QString password = attachmentPassword();
    // The draft path takes neither sender nor reply address; the script path in turn drops Info.
    if (gloBool("GloEMailUseScript"))
        return sendByScript(FileName, bAsk, bDeleteAfterZip, to, subject, body, from, ReplyTo, bZip, password);
    return sendAsDraft(FileName, Info, bAsk, bDeleteAfterZip, to, subject, body, bZip, password);
}
