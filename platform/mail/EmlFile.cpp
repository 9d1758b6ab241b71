/*
 * Turns a mail draft into the bytes of a MIME message and saves them as one file. writeEmlFile
 * reads the attachments into memory first, then has emlText build the whole text, and only then
 * writes. emlText puts the headers first, the body as the first part and the attachments behind it
 * in their order. Header values pass through oneLine on their way, so a value cannot break out of
 * its line.
 */
#include "platform/mail/EmlFile.h"

#include "platform/core/LineBreak.h"
#include "platform/core/WholeFileSave.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray CrLf = CRLF.toLatin1();

// CR and LF each become a blank of their own, so a CR LF pair inside the text leaves two.
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line.trimmed();
}

// Control characters such as a tab count as not plain, an empty text as plain.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// An encoded word (RFC 2047) where the text needs one.
QByteArray headerText(const QString &text)
{
    const QString line = oneLine(text);
    if (isPlainAscii(line))
        return line.toLatin1();
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

QByteArray header(const char *name, const QString &value)
{
    return QByteArray(name) + ": " + headerText(value) + CrLf;
}

bool isQuoted(const QString &name)
{
    return name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"');
}

// A display name with a comma, colon or the like must be quoted, or a mail program reads two addresses or none.
QByteArray asciiDisplayName(const QString &name)
{
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    if (isQuoted(name) || std::none_of(name.begin(), name.end(), [](QChar c) { return specials.contains(c); }))
        return name.toLatin1();
    // Backslashes are doubled before the quotes get theirs; the other way round, the backslash
    // just put before a quote would be doubled too.
    QString quoted = name;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

// Only the display name of "Name <address>" becomes an encoded word: a mail program reads no address inside one.
QByteArray addressText(const QString &address)
{
    const QString line = oneLine(address);
    // The last "<" counts, since the display name may hold one itself. Without one (-1), or with
    // nothing before it (0), there is no name to treat separately.
    const qsizetype open = line.lastIndexOf(u'<');
    if (open <= 0 || !line.endsWith(u'>'))
        return headerText(line);
    QString name = line.left(open).trimmed();
    if (isPlainAscii(line)) {
        const QByteArray displayName = asciiDisplayName(name);
        // When quoting changed nothing, the line stays as typed, blanks included.
        return displayName == name.toLatin1() ? line.toLatin1() : displayName + ' ' + line.mid(open).toLatin1();
    }
    // Inside an encoded word the quotes would be shown as part of the name.
    if (isQuoted(name))
        name = name.mid(1, name.size() - 2);
    return headerText(name) + ' ' + headerText(line.mid(open));
}

QByteArray addressHeader(const char *name, const QStringList &addresses)
{
    QByteArrayList texts;
    for (const QString &address : addresses)
        texts.append(addressText(address));
    return QByteArray(name) + ": " + texts.join(", ") + CrLf;
}

// MIME allows 76 characters in an encoded line: 100 bytes give 136 characters, so lines of 76 and
// 60.
QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + CrLf;
    return lines;
}

// RFC 2231 form for a file name outside ASCII.
QByteArray fileNameParameter(const QString &name)
{
    const QString line = oneLine(name);
    // A quote or backslash would end or escape the quoted form, so such names take the percent
    // form as well: "ä.txt" becomes filename*=UTF-8''%C3%A4.txt.
    if (isPlainAscii(line) && !line.contains(u'"') && !line.contains(u'\\'))
        return "filename=\"" + line.toLatin1() + '"';
    return "filename*=UTF-8''" + line.toUtf8().toPercentEncoding();
}

// The headers passed in must end with CR LF, as another header follows directly. The second CrLf
// after it makes the blank line that ends the headers.
QByteArray part(const QByteArray &boundary, const QByteArray &headers, const QByteArray &bytes)
{
    return "--" + boundary + CrLf + headers + "Content-Transfer-Encoding: base64" + CrLf + CrLf + base64Lines(bytes);
}

QByteArray dateText(const QDateTime &date)
{
    // RFC 5322 wants English names whatever the user's language.
    const int minutes = date.offsetFromUtc() / 60;
    // The sign is set apart from the digits, as -30 minutes has the hour 0 and would lose it: -30
    // gives "-0030", -210 gives "-0330".
    const QString zone
        = QString::asprintf("%c%02d%02d", minutes < 0 ? '-' : '+', qAbs(minutes) / 60, qAbs(minutes) % 60);
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + zone.toLatin1();
}

} // namespace

QByteArray emlText(
    const MailDraft &draft, const QList<EmlAttachment> &attachments, const QDateTime &date, const QByteArray &boundary)
{
    QByteArray text = "Date: " + dateText(date) + CrLf;
    if (!draft.from.trimmed().isEmpty())
        text += addressHeader("From", { draft.from });
    if (!draft.replyTo.trimmed().isEmpty())
        text += addressHeader("Reply-To", { draft.replyTo });
    text += addressHeader("To", draft.to);
    text += header("Subject", draft.subject);
    text += "MIME-Version: 1.0" + CrLf + "X-Unsent: 1" + CrLf;
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + CrLf + CrLf;
    text += part(boundary, "Content-Type: text/plain; charset=UTF-8" + CrLf, draft.body.toUtf8());
    for (const EmlAttachment &attachment : attachments) {
        text += part(boundary,
            "Content-Type: application/octet-stream" + CrLf + "Content-Disposition: attachment; "
                + fileNameParameter(attachment.fileName) + CrLf,
            attachment.bytes);
    }
    // The two hyphens after the boundary mark the end of the last part.
    return text + "--" + boundary + "--" + CrLf;
}

bool writeEmlFile(const MailDraft &draft, const QString &fileName, QString &error)
{
    QList<EmlAttachment> attachments;
    for (const QString &attachment : draft.attachments) {
        QFile file(attachment);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString() + QStringLiteral(": ") + attachment;
            return false;
        }
        // Only the name goes into the mail, not the folder.
        attachments.append({ QFileInfo(attachment).fileName(), file.readAll() });
    }
    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray text = emlText(draft, attachments, QDateTime::currentDateTime(), boundary);
    if (!saveWholeFile(fileName, text, &error)) {
        error += QStringLiteral(": ") + fileName;
        return false;
    }
    return true;
}
