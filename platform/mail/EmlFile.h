#pragma once

// A mail draft as an .eml file (MIME, RFC 5322): the text and every attachment in Base64, header texts outside
// ASCII as encoded words. Line breaks in header texts become blanks, so that no text can add a header of its own.

#include "platform/mail/MailDraft.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

struct EmlAttachment {
    QString fileName;
    QByteArray bytes;
};

// The file's bytes; Boundary separates the parts and must not occur in them (Base64 never holds "=_").
QByteArray emlText(
    const MailDraft &draft, const QList<EmlAttachment> &attachments, const QDateTime &date, const QByteArray &boundary);

// Writes the draft with the current time; false with the reason when an attachment cannot be read or the file
// cannot be written.
bool writeEmlFile(const MailDraft &draft, const QString &fileName, QString &error);
