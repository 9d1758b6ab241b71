/*
 * Builds the marked UTF-8 buffers the system library reads and turns its answers into QStrings.
 * Each buffer is wiped, reserved at full size and then filled in place, so a password is not left
 * behind in a block given up by growth.
 */
#include "apps/update/SysDllText.h"

#include "platform/win/winAnsi.h"

#include <QStringEncoder>

#include <cstring>

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// Appends Text as UTF-8 to Buffer without a temporary; whole characters only, so that the buffer keeps room for
// the terminating 0.
void appendUtf8(QByteArray &Buffer, QStringView Text)
{
    // With the 3 mark bytes in place, 2050 - 1 - 3 leaves 2046 bytes for text.
    qsizetype room = SysDllBufferSize - 1 - Buffer.size();
    qsizetype take = 0;
    qsizetype used = 0;
    while (take < Text.size()) {
        const char32_t first = Text[take].unicode();
        // A surrogate pair is taken as one character of 4 bytes, so the cut cannot fall between
        // its halves.
        const qsizetype units
            = QChar::isHighSurrogate(first) && take + 1 < Text.size() && Text[take + 1].isLowSurrogate() ? 2 : 1;
        const qsizetype bytes = units == 2 ? 4 : first < 0x80 ? 1 : first < 0x800 ? 2 : 3;
        if (used + bytes > room)
            break;
        used += bytes;
        take += units;
    }
    const qsizetype start = Buffer.size();
    Buffer.resize(start + used);
    QStringEncoder encoder(QStringEncoder::Utf8);
    encoder.appendToBuffer(Buffer.data() + start, Text.first(take));
}

void beginBuffer(QByteArray &Buffer)
{
    wipe(Buffer);
    Buffer.reserve(SysDllBufferSize);
    Buffer.append(Utf8Mark, 3);
}

} // namespace

void StrToAnsiBuffer(QByteArray &Buffer, const QString &Text)
{
    beginBuffer(Buffer);
    appendUtf8(Buffer, Text);
}

void CredentialsBuffer(QByteArray &Buffer, const QString &User, const QString &Password)
{
    beginBuffer(Buffer);
    appendUtf8(Buffer, u"USER=");
    appendUtf8(Buffer, User);
    appendUtf8(Buffer, u";PASSWORD=");
    appendUtf8(Buffer, Password);
}

QString SysDllAnswer(const char *Text)
{
    if (!Text)
        return QString();
    return stringFromAnsi(QByteArray(Text, qsizetype(std::strlen(Text))));
}

void wipe(QByteArray &Bytes)
{
    // The whole capacity is cleared, not just size(), because earlier, longer content may lie
    // behind the end.
    if (Bytes.isDetached() && Bytes.capacity() > 0)
        std::memset(Bytes.data(), 0, size_t(Bytes.capacity()));
    Bytes = QByteArray();
}
