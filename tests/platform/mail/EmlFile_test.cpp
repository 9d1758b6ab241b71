// Drafts written as .eml files.
#include "platform/mail/EmlFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The fixed moment and zone make the expected text independent of the clock and time zone of the
// machine. 5 March lies before the change to summer time, which gives the offset +0100, and the
// one-digit day, hour, minute and second show that each is padded to two digits.
const QDateTime Date(QDate(2026, 3, 5), QTime(9, 7, 1), QTimeZone("Europe/Berlin"));

// Compares the whole message byte for byte, so the order of the headers, the CRLF line ends, the
// blank line before each body and the closing boundary are all part of the contract.
TEST(EmlFile, HeadersTextAndAttachmentsInMimeParts)
{
    // The draft's own attachment list stays empty: emlText takes names and contents as its second
    // argument, while reading files from paths is left to writeEmlFile.
    const MailDraft draft { "von@example.org", "antwort@example.org", { "an@example.org", "zwei@example.org" },
        "Export", "anbei...", {} };
    // The caller passes the boundary in, which keeps the output predictable. The four attachment
    // bytes become eight base64 characters, two of them padding: UEsDBA==.
    const QByteArray text = emlText(draft, { { "a.zip", "PK\x03\x04" } }, Date, "=_B");
    EXPECT_EQ(text,
        QByteArray("Date: Thu, 05 Mar 2026 09:07:01 +0100\r\n"
                   "From: von@example.org\r\n"
                   "Reply-To: antwort@example.org\r\n"
                   "To: an@example.org, zwei@example.org\r\n"
                   "Subject: Export\r\n"
                   "MIME-Version: 1.0\r\n"
                   "X-Unsent: 1\r\n"
                   "Content-Type: multipart/mixed; boundary=\"=_B\"\r\n"
                   "\r\n"
                   "--=_B\r\n"
                   "Content-Type: text/plain; charset=UTF-8\r\n"
                   "Content-Transfer-Encoding: base64\r\n"
                   "\r\n"
                   "YW5iZWkuLi4=\r\n"
                   "--=_B\r\n"
                   "Content-Type: application/octet-stream\r\n"
                   "Content-Disposition: attachment; filename=\"a.zip\"\r\n"
                   "Content-Transfer-Encoding: base64\r\n"
                   "\r\n"
                   "UEsDBA==\r\n"
                   "--=_B--\r\n"));
}

TEST(EmlFile, HeaderTextsStayOneLineAndUmlautsAreEncoded)
{
    // Each CR and each LF turns into one blank, so a "\r\n" inside an address or subject leaves
    // two blanks. Sender and reply address are empty here.
    const MailDraft draft { {}, {}, { "an@example.org\r\nBcc: fremd@example.org" }, "Prüfung\r\nBcc: x@example.org", "",
        {} };
    const QByteArray text = emlText(draft, { { "Bericht März.pdf", "x" } }, Date, "=_B");
    EXPECT_TRUE(text.contains("To: an@example.org  Bcc: fremd@example.org\r\n")) << text.constData();
    // The breaks are replaced before the encoding. Encoded first, they would be hidden in the
    // base64 text and come back when a reader decodes it.
    const QByteArray subject = QString("Prüfung  Bcc: x@example.org").toUtf8().toBase64();
    EXPECT_TRUE(text.contains(QByteArray("Subject: =?UTF-8?B?" + subject + "?=\r\n")));
    // The words "Bcc:" may remain inside the To line; what must not happen is that they begin a
    // line, where they would count as a header.
    EXPECT_FALSE(text.contains("\nBcc:"));
    EXPECT_TRUE(text.contains("filename*=UTF-8''Bericht%20M%C3%A4rz.pdf\r\n"));
}

TEST(EmlFile, OnlyTheDisplayNameOfAnAddressIsEncoded)
{
    const auto word
        = [](const char *text) { return QByteArray("=?UTF-8?B?" + QString(text).toUtf8().toBase64() + "?="); };
    // Covers a plain name, a quoted name whose quotes are dropped before encoding, a bare address
    // and a name with no address at all, which is encoded whole. The angle brackets and the commas
    // between recipients must stay readable.
    const MailDraft draft { "Amt Süd <amt@example.org>", "\"Müller, Hans\" <hm@example.org>",
        { "Jörg <j@example.org>", "an@example.org", "Zoë" }, "S", "", {} };
    const QByteArray text = emlText(draft, {}, Date, "=_B");
    EXPECT_TRUE(text.contains(QByteArray("From: " + word("Amt Süd") + " <amt@example.org>\r\n"))) << text.constData();
    EXPECT_TRUE(text.contains(QByteArray("Reply-To: " + word("Müller, Hans") + " <hm@example.org>\r\n")))
        << text.constData();
    EXPECT_TRUE(
        text.contains(QByteArray("To: " + word("Jörg") + " <j@example.org>, an@example.org, " + word("Zoë") + "\r\n")))
        << text.constData();
}

// Unquoted, a comma in a display name would split the address in two ("Mueller" and "Hans <...>").
TEST(EmlFile, AnAsciiDisplayNameWithSpecialCharactersStaysOneAddress)
{
    // A comma, a full stop or a colon in the name calls for quotes. A name that already has them
    // gets no second pair, and plain words with blanks, or a bare address, stay as they are.
    const struct {
        const char *address;
        const char *header;
    } cases[] = {
        { "Mueller, Hans <hm@example.org>", "\"Mueller, Hans\" <hm@example.org>" },
        { "Dr. Hans Mueller <hm@example.org>", "\"Dr. Hans Mueller\" <hm@example.org>" },
        { "Amt: Kiel <amt@example.org>", "\"Amt: Kiel\" <amt@example.org>" },
        { "\"Mueller, Hans\" <hm@example.org>", "\"Mueller, Hans\" <hm@example.org>" },
        { "Amt Nord <amt@example.org>", "Amt Nord <amt@example.org>" },
        { "an@example.org", "an@example.org" },
    };
    for (const auto &c : cases) {
        // The same address serves as sender and recipient, so one pass checks both headers.
        const QByteArray text = emlText(MailDraft { c.address, {}, { c.address }, "S", "", {} }, {}, Date, "=_B");
        EXPECT_TRUE(text.contains(QByteArray(QByteArray("From: ") + c.header + "\r\n"))) << text.constData();
        EXPECT_TRUE(text.contains(QByteArray(QByteArray("To: ") + c.header + "\r\n"))) << text.constData();
    }
}

TEST(EmlFile, LongAttachmentsAreWrappedAt76)
{
    // 100 bytes give 136 base64 characters, hence one line of 76 and one of 60. The empty draft
    // shows that emlText needs neither sender nor recipient.
    const QByteArray text = emlText(MailDraft {}, { { "a.bin", QByteArray(100, 'x') } }, Date, "=_B");
    const QByteArray encoded = QByteArray(100, 'x').toBase64();
    EXPECT_TRUE(text.contains(QByteArray(encoded.left(76) + "\r\n" + encoded.mid(76) + "\r\n--=_B--\r\n")));
}

TEST(EmlFile, TheFileHoldsTheAttachedFiles)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), "Inhalt");
    QString error;
    // Here the attachment is a path. The header must carry only "a.txt", not the temporary
    // directory in front of it.
    const MailDraft draft { {}, {}, { "an@example.org" }, "S", "B", { dir.filePath("a.txt") } };
    ASSERT_TRUE(writeEmlFile(draft, dir.filePath("m.eml"), error)) << error.toStdString();
    const QByteArray text = readFile(dir.filePath("m.eml"));
    EXPECT_TRUE(text.contains(QByteArray(
        "filename=\"a.txt\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + QByteArray("Inhalt").toBase64() + "\r\n")));

    // An attachment that cannot be read fails the whole call: the error names the file, and no
    // message without its attachment is left on disk.
    const MailDraft missing { {}, {}, {}, {}, {}, { dir.filePath("fehlt.txt") } };
    EXPECT_FALSE(writeEmlFile(missing, dir.filePath("n.eml"), error));
    EXPECT_TRUE(error.contains("fehlt.txt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("n.eml")));
}

} // namespace
