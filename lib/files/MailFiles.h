#pragma once

// Sending a file by e-mail: as a draft in the user's mail program (this system's stand-in for the Outlook
// automation), or through the configured mail script fed with an XML mail file (MailXml.h). Nothing is sent
// without the user: the mail program gets a draft, which the user sends.

#include <QString>

#include <functional>

// Asks for the password that protects a zipped attachment: the log-in dialog in its mode "E" with the caption
// "Passwort für EMail-Anlage", preset with the user's name. False when the user cancels. The dialogs layer
// installs it; until one is installed no password is asked and attachments are zipped without one.
using TMailPasswordPrompt = std::function<bool(const QString &Caption, const QString &UserName, QString &Password)>;
void setMailPasswordPrompt(const TMailPasswordPrompt &Prompt);

// One mail as a draft in the mail program (xdg-email), or, without one, as an .eml file opened with the
// desktop's opener. bSend cannot be honoured: the user sends the draft. After a failure the user may try again.
bool SendMailOutlook(
    const QString &To, const QString &Subject, const QString &Body, const QString &Attachment, bool bSend);

// Sends FileName (zipped with bZip) by the configured way: the mail script when GloEMailUseScript is on, else a
// draft in the mail program. The caller's To and From replace the configured addresses only when
// GloEMailAllowEMailTo is on.
bool SendFileAsEMail(const QString &FileName, const QString &Info, bool bAsk, bool bDeleteAfterZip, const QString &To,
    const QString &Subject, const QString &Body, const QString &From, const QString &ReplyTo, bool bZip);
