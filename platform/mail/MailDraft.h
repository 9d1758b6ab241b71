#pragma once

// The e-mail client: a mail is never sent from here, it is handed to the user's mail program as a draft that the
// user sends (xdg-email), or written as an .eml file (EmlFile.h) where no such program is installed.

#include <QString>
#include <QStringList>

struct MailDraft {
    QString from;
    QString replyTo;
    QStringList to;
    QString subject;
    QString body;
    // Files by their names; each is attached as it is.
    QStringList attachments;
};

// The program that opens drafts (xdg-email); empty when none is installed. Tests put a recording script in its
// place; an empty text restores the installed program.
QString mailProgram();
void setMailProgram(const QString &program);

// The mail program's arguments for the draft: every address as the value of an option, so that it stays an
// address whatever it holds. False with the reason for an address that looks like an option or holds an
// apostrophe or a backslash (either may end the address in Thunderbird's draft), and for an attachment whose name
// holds one; attachments are passed by their absolute names, so that none is taken for an option either.
bool mailDraftArguments(const MailDraft &draft, QStringList &arguments, QString &error);

// Opens the draft in the user's mail program and waits for the program to hand it on, handling the
// application's events meanwhile; false with the reason when it cannot be started or fails.
bool openMailDraft(const MailDraft &draft, QString &error);
