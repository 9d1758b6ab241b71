#include "lib/foundation/qzvCipher.h"

#include "lib/foundation/HexText.h"
#include "lib/foundation/ovkCryptKey.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/crypto/ovkCrypto.h"
#include "platform/win/winAnsi.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// --- UU coding --------------------------------------------------------------------------------------------------

constexpr int uuLineBytes = 45;
constexpr int uuMaxLineChars = 63; // also the length of a full encoded line with CR LF
constexpr qint64 uuEncodeChunk = 975 * uuLineBytes; // 43,875 bytes
constexpr qint64 uuDecodeChunk = 975 * uuMaxLineChars; // 61,425 characters
const QByteArray uuEndLine = QByteArrayLiteral("`\r\n");

char uuChar(int value)
{
    return value == 0 ? '`' : char(0x20 + value);
}

int uuValue(char c)
{
    return (uchar(c) - 0x20) & 0x3F;
}

// Lines of 45 bytes; the last group of a line is filled up with zero bytes. The text is written through a pointer
// into room made once: transport files run every value through here.
qsizetype uuLinesLength(qsizetype size)
{
    const qsizetype fullLines = size / uuLineBytes;
    const qsizetype rest = size % uuLineBytes;
    return fullLines * (1 + uuLineBytes / 3 * 4 + 2) + (rest > 0 ? 1 + (rest + 2) / 3 * 4 + 2 : 0);
}

// The characters of the 64 values, "`" for zero.
constexpr char uuChars[] = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
static_assert(sizeof(uuChars) == 65);

// The two characters of each 12 bits: a group of three bytes takes two look-ups instead of four.
struct UuPairs {
    char chars[4096][2];
};

constexpr UuPairs makeUuPairs()
{
    UuPairs pairs {};
    for (int v = 0; v < 4096; ++v) {
        pairs.chars[v][0] = uuChars[v >> 6];
        pairs.chars[v][1] = uuChars[v & 63];
    }
    return pairs;
}

constexpr UuPairs uuPairs = makeUuPairs();

char *uuEncodeGroup(uchar b0, uchar b1, uchar b2, char *o)
{
    const unsigned group = unsigned(b0) << 16 | unsigned(b1) << 8 | b2;
    std::memcpy(o, uuPairs.chars[group >> 12], 2);
    std::memcpy(o + 2, uuPairs.chars[group & 0xFFF], 2);
    return o + 4;
}

// The lines into room of uuLinesLength(size) at o; returns the end of what was written.
char *uuEncodeLinesAt(const char *data, qsizetype size, char *o)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    for (qsizetype lineStart = 0; lineStart < size; lineStart += uuLineBytes) {
        const qsizetype count = std::min<qsizetype>(uuLineBytes, size - lineStart);
        const uchar *line = bytes + lineStart;
        *o++ = uuChar(int(count));
        qsizetype g = 0;
        for (; g + 3 <= count; g += 3)
            o = uuEncodeGroup(line[g], line[g + 1], line[g + 2], o);
        if (g < count)
            o = uuEncodeGroup(line[g], g + 1 < count ? line[g + 1] : 0, 0, o);
        *o++ = '\r';
        *o++ = '\n';
    }
    return o;
}

void uuEncodeLines(const char *data, qsizetype size, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + uuLinesLength(size));
    uuEncodeLinesAt(data, size, out.data() + start);
}

QByteArray uuEncodeAll(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(UUEncodedLength(bytes.size()));
    UUEncodeAppend(bytes, out);
    return out;
}

// A line's characters without the LFs in it, at most a full line's; raises on a longer line.
qsizetype uuLineWithoutLineFeeds(const char *begin, const char *end, char *line)
{
    qsizetype length = 0;
    for (const char *c = begin; c < end; ++c) {
        if (*c == '\n')
            continue;
        if (length == uuMaxLineChars)
            throw Exception(QStringLiteral("Ungültige UU-Source."));
        line[length++] = *c;
    }
    return length;
}

// The bytes of one line of UU text (its count character first) appended to out. Characters missing at the end of a
// short line read as 0, like blanks stripped by a mailer.
void uuDecodeLine(const char *line, qsizetype length, int count, QByteArray &out)
{
    auto valueAt = [&](qsizetype i) { return i < length ? uuValue(line[i]) : 0; };
    // A line's bytes go out at once; its count (at most 63) bounds them.
    char decoded[66];
    int decodedLength = 0;
    for (qsizetype i = 1; count > 0; i += 4, count -= 3) {
        const int v0 = valueAt(i), v1 = valueAt(i + 1), v2 = valueAt(i + 2), v3 = valueAt(i + 3);
        decoded[decodedLength] = char(v0 << 2 | v1 >> 4);
        decoded[decodedLength + 1] = char((v1 & 15) << 4 | v2 >> 2);
        decoded[decodedLength + 2] = char((v2 & 3) << 6 | v3);
        decodedLength += std::min(count, 3);
    }
    out.append(decoded, decodedLength);
}

// The three bytes of a group from its values paired (the first two values' 12 bits low, the last two's high).
char *uuPutGroup(quint32 pairs, char *o)
{
    const quint32 bits = (pairs & 0xFFFU) << 12 | pairs >> 16;
    o[0] = char(bits >> 16);
    o[1] = char(bits >> 8);
    o[2] = char(bits);
    return o + 3;
}

// The values of the characters of a word two by two, 12 bits in every 16.
template <typename Word> Word uuValuePairs(Word values)
{
    constexpr Word lowValues = Word(0x003F003F003F003FULL);
    return (values & lowValues) << 6 | (values >> 8 & lowValues);
}

// The line at pos decoded at out when it is a whole line: just its count character and the groups of four that
// count asks for, then its CR, and no control character. Returns the end of its bytes, or nullptr for any other
// line, having written only scratch at out. The last group is written whole, up to two bytes
// beyond. Two groups of eight characters are read at once, the last one alone: none below the blank, each lowers to
// its value without a borrow, and one below the blank shows in the same step.
char *uuDecodeWholeLineAt(const char *pos, const char *end, char *out)
{
    const int count = uuValue(pos[0]);
    const qsizetype length = 1 + (count + 2) / 3 * 4;
    if (uchar(pos[0]) < 0x20 || count == 0 || length > uuMaxLineChars || end - pos <= length || pos[length] != '\r')
        return nullptr;
    constexpr quint64 blanks = 0x2020202020202020ULL;
    constexpr quint64 topBits = 0x8080808080808080ULL;
    constexpr quint64 valueBits = 0x3F3F3F3F3F3F3F3FULL;
    char *o = out;
    quint64 control = 0;
    qsizetype i = 1;
    for (; i + 8 <= length; i += 8) {
        quint64 chars;
        std::memcpy(&chars, pos + i, sizeof chars);
        chars = qFromLittleEndian(chars);
        control |= (chars - blanks) & ~chars & topBits;
        const quint64 pairs = uuValuePairs<quint64>((chars - blanks) & valueBits);
        o = uuPutGroup(quint32(pairs), o);
        o = uuPutGroup(quint32(pairs >> 32), o);
    }
    if (i < length) {
        quint32 chars;
        std::memcpy(&chars, pos + i, sizeof chars);
        chars = qFromLittleEndian(chars);
        control |= (chars - quint32(blanks)) & ~chars & quint32(topBits);
        uuPutGroup(uuValuePairs<quint32>((chars - quint32(blanks)) & quint32(valueBits)), o);
    }
    return control ? nullptr : out + count;
}

// The whole lines at the start of the text, each with the LFs before it, written straight into out: they give at
// most three bytes for every four characters they take, so room made once holds them all; what out held from start
// on goes. Returns where they end.
const char *uuDecodeWholeLines(const char *pos, const char *end, QByteArray &out, qsizetype start)
{
    out.resize(start + (end - pos) / 4 * 3 + 3);
    char *const first = out.data();
    char *o = first + start;
    for (;;) {
        const char *line = pos;
        while (line < end && *line == '\n')
            ++line;
        char *const decoded = line < end ? uuDecodeWholeLineAt(line, end, o) : nullptr;
        if (!decoded)
            break;
        pos = line + 1 + (uuValue(line[0]) + 2) / 3 * 4 + 1;
        o = decoded;
    }
    out.resize(o - first);
    return pos;
}

// Decodes one piece of UU text up to its end line or its end into out from start on, in place of what it held there.
// Only CR ends a line; LF is skipped.
void uuDecodePiece(QByteArrayView text, QByteArray &out, qsizetype start = 0)
{
    const char *const end = text.data() + text.size();
    // The common lines go without a search for their end.
    const char *pos = uuDecodeWholeLines(text.data(), end, out, start);
    char copy[uuMaxLineChars];
    while (pos < end) {
        // The LF of the line before, skipped like any other.
        while (pos < end && *pos == '\n')
            ++pos;
        if (pos == end)
            break;
        // The end line, as the search below would read it.
        if (uuValue(*pos) == 0 && end - pos > 1 && pos[1] == '\r')
            return;
        if (const char *after = uuDecodeWholeLines(pos, end, out, out.size()); after != pos) {
            pos = after;
            continue;
        }
        const auto *cr = static_cast<const char *>(std::memchr(pos, '\r', size_t(end - pos)));
        const char *lineEnd = cr ? cr : end;
        // A line as the file holds it is decoded in place; only one with LFs in it is copied without them.
        const char *line = pos;
        qsizetype length = lineEnd - pos;
        if (length > uuMaxLineChars || std::memchr(pos, '\n', size_t(length))) {
            length = uuLineWithoutLineFeeds(pos, lineEnd, copy);
            line = copy;
        }
        pos = cr ? cr + 1 : end;
        if (length == 0)
            continue; // an empty line carries nothing
        const int count = uuValue(line[0]);
        if (count == 0)
            return;
        uuDecodeLine(line, length, count, out);
    }
}

QByteArray readExactly(QIODevice &source, qint64 count)
{
    QByteArray buffer = source.read(count);
    if (buffer.size() < count)
        throw Exception(QStringLiteral("Fehler beim Lesen aus Source-Stream"));
    return buffer;
}

// A destination that takes less (a full disk) would leave a shorter text that reads as a whole one.
void writeExactly(QIODevice &dest, const QByteArray &bytes)
{
    if (dest.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Fehler beim Schreiben in Dest-Stream"));
}

QByteArray textBytes(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : ansiFromString(text);
}

QString bytesText(const QByteArray &bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : stringFromAnsi(bytes);
}

} // namespace

// --- Cipher and digests -----------------------------------------------------------------------------------------

QString DecryptStr(const QString &ACipherHex, const QString &AKey)
{
    if (IsEmptyText(ACipherHex))
        return QString();
    const QString hex = strTrim(ACipherHex);
    if (!IsHexText(hex) || hex.size() <= 7)
        return QString();

    QString passPhrase = AKey;
    DefaultIfEmpty(passPhrase, CryptKeyText());
    QByteArray phraseBytes = ansiFromString(passPhrase);
    QByteArray key = ovkCrypto::sha1(phraseBytes);
    QByteArray plain = ovkCrypto::rc4(key, ovkCrypto::base64Decode(hexPairsToBytes(hex)));
    const QString result = stringFromAnsi(plain);
    ovkCrypto::wipe(key);
    ovkCrypto::wipe(phraseBytes);
    ovkCrypto::wipe(plain);
    return result;
}

QString EncryptStr(const QString &APlain, const QString &AKey)
{
    if (APlain.isEmpty())
        return QString();
    QString passPhrase = AKey;
    DefaultIfEmpty(passPhrase, CryptKeyText());
    QByteArray phraseBytes = ansiFromString(passPhrase);
    QByteArray key = ovkCrypto::sha1(phraseBytes);
    QByteArray plain = ansiFromString(APlain);
    const QString result = QString::fromLatin1(ovkCrypto::rc4(key, plain).toBase64().toHex().toUpper());
    ovkCrypto::wipe(key);
    ovkCrypto::wipe(phraseBytes);
    ovkCrypto::wipe(plain);
    return result;
}

QString MD5String(const QString &AText)
{
    return upperHex(ovkCrypto::md5(ansiFromString(AText)));
}

QString MD5File(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Datei \"%1\" kann nicht geöffnet werden. %2").arg(AFileName, file.errorString()));
    ovkCrypto::Md5Context md5;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    // Read up to the end rather than the reported size: /proc files and pipes report none, and a read error must
    // not pass off the digest of a part as the file's.
    qint64 read = 0;
    while ((read = file.read(buffer.data(), buffer.size())) > 0)
        md5.addData(buffer.constData(), read);
    if (read < 0)
        throw EFOpenError(
            QStringLiteral("Datei \"%1\" kann nicht gelesen werden. %2").arg(AFileName, file.errorString()));
    return upperHex(md5.result());
}

QString PasswordHash(const QString &AText)
{
    if (IsEmptyText(AText))
        return QString();
    return MD5String(strUpperSys(strTrim(AText)));
}

// --- UU coding --------------------------------------------------------------------------------------------------

void UUEncodeStream(QIODevice &ASource, QIODevice &ADest)
{
    // The size of the whole source counts, whatever its position (callers pass it at its start).
    qint64 remaining = ASource.size();
    if (remaining <= 0) {
        writeExactly(ADest, uuEndLine);
        return;
    }
    while (remaining > 0) {
        const qint64 chunkSize = std::min(remaining, uuEncodeChunk);
        const QByteArray chunk = readExactly(ASource, chunkSize);
        remaining -= chunkSize;
        QByteArray encoded;
        encoded.reserve(chunkSize / uuLineBytes * uuMaxLineChars + uuMaxLineChars + uuEndLine.size());
        uuEncodeLines(chunk.constData(), chunk.size(), encoded);
        if (remaining == 0)
            encoded.append(uuEndLine);
        writeExactly(ADest, encoded);
    }
}

void UUDecodeStream(QIODevice &ASource, QIODevice &ADest, qint64 ACount)
{
    qint64 remaining = ACount;
    while (remaining > 0) {
        const qint64 chunkSize = std::min(remaining, uuDecodeChunk);
        QByteArray chunk = readExactly(ASource, chunkSize);
        remaining -= chunkSize;
        // A chunk of whole lines ends without an end line of its own.
        if (chunk.size() % uuMaxLineChars == 0)
            chunk.append('`');
        QByteArray decoded;
        uuDecodePiece(chunk, decoded);
        writeExactly(ADest, decoded);
    }
}

QString UUEncodeString(const QString &AText, bool AUTF8)
{
    return QString::fromLatin1(uuEncodeAll(textBytes(AText, AUTF8)));
}

qsizetype UUEncodedLength(qsizetype ASize)
{
    return uuLinesLength(ASize) + uuEndLine.size();
}

void UUEncodeAppend(QByteArrayView ABytes, QByteArray &ADest)
{
    // Lines and end line into room made once: every value of a transport file passes here.
    const qsizetype start = ADest.size();
    ADest.resize(start + UUEncodedLength(ABytes.size()));
    char *end = uuEncodeLinesAt(ABytes.data(), ABytes.size(), ADest.data() + start);
    std::memcpy(end, uuEndLine.constData(), size_t(uuEndLine.size()));
}

QString UUDecodeString(const QString &AText, bool AUTF8)
{
    return bytesText(UUDecodeBytes(AText), AUTF8);
}

QByteArray UUDecodeBytes(const QString &AText)
{
    return UUDecodeBytes(QByteArrayView(ansiFromString(AText)));
}

QByteArray UUDecodeBytes(QByteArrayView AText)
{
    QByteArray decoded;
    uuDecodePiece(AText, decoded);
    return decoded;
}

void UUDecodeBytesInto(QByteArrayView AText, QByteArray &ADecoded)
{
    uuDecodePiece(AText, ADecoded);
}

void UUDecodeBytesAppend(QByteArrayView AText, QByteArray &ADest)
{
    uuDecodePiece(AText, ADest, ADest.size());
}

QString UUEncodeStr(const QString &AText, bool AUTF8)
{
    return UUEncodeString(AText, AUTF8);
}

QString UUDecodeStr(const QString &AText, bool AUTF8)
{
    return UUDecodeString(AText, AUTF8);
}
