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

// Lines of 45 bytes; the last group of a line is filled up with zero bytes.
void uuEncodeLines(const char *data, qsizetype size, QByteArray &out)
{
    for (qsizetype lineStart = 0; lineStart < size; lineStart += uuLineBytes) {
        const qsizetype count = std::min<qsizetype>(uuLineBytes, size - lineStart);
        out.append(uuChar(int(count)));
        for (qsizetype g = 0; g < count; g += 3) {
            const uchar b0 = uchar(data[lineStart + g]);
            const uchar b1 = g + 1 < count ? uchar(data[lineStart + g + 1]) : 0;
            const uchar b2 = g + 2 < count ? uchar(data[lineStart + g + 2]) : 0;
            out.append(uuChar(b0 >> 2));
            out.append(uuChar((b0 & 3) << 4 | b1 >> 4));
            out.append(uuChar((b1 & 15) << 2 | b2 >> 6));
            out.append(uuChar(b2 & 63));
        }
        out.append("\r\n");
    }
}

QByteArray uuEncodeAll(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() / uuLineBytes * uuMaxLineChars + uuMaxLineChars + uuEndLine.size());
    uuEncodeLines(bytes.constData(), bytes.size(), out);
    out.append(uuEndLine);
    return out;
}

// Decodes one piece of UU text up to its end line or its end. Only CR ends a line; LF is skipped.
void uuDecodePiece(QByteArrayView text, QByteArray &out)
{
    const qsizetype size = text.size();
    out.reserve(out.size() + size / 4 * 3 + 3);
    qsizetype pos = 0;
    char line[uuMaxLineChars];
    while (pos < size) {
        int length = 0;
        for (; pos < size && text.at(pos) != '\r'; ++pos) {
            if (text.at(pos) == '\n')
                continue;
            if (length == uuMaxLineChars)
                throw Exception(QStringLiteral("Ungültige UU-Source."));
            line[length++] = text.at(pos);
        }
        if (pos < size)
            ++pos; // the CR
        if (length == 0)
            continue; // an empty line carries nothing
        int count = uuValue(line[0]);
        if (count == 0)
            return;
        // Characters missing at the end of a short line read as 0, like blanks stripped by a mailer.
        auto valueAt = [&](int i) { return i < length ? uuValue(line[i]) : 0; };
        // A line's bytes go out at once; its count (at most 63) bounds them.
        char decoded[66];
        int decodedLength = 0;
        for (int i = 1; count > 0; i += 4, count -= 3) {
            const int v0 = valueAt(i), v1 = valueAt(i + 1), v2 = valueAt(i + 2), v3 = valueAt(i + 3);
            const char group[3] = { char(v0 << 2 | v1 >> 4), char((v1 & 15) << 4 | v2 >> 2), char((v2 & 3) << 6 | v3) };
            std::memcpy(decoded + decodedLength, group, std::min(count, 3));
            decodedLength += std::min(count, 3);
        }
        out.append(decoded, decodedLength);
    }
}

QByteArray readExactly(QIODevice &source, qint64 count)
{
    QByteArray buffer = source.read(count);
    if (buffer.size() < count)
        throw Exception(QStringLiteral("Fehler beim Lesen aus Source-Stream"));
    return buffer;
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
        ADest.write(uuEndLine);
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
        ADest.write(encoded);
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
        ADest.write(decoded);
    }
}

QString UUEncodeString(const QString &AText, bool AUTF8)
{
    return QString::fromLatin1(uuEncodeAll(textBytes(AText, AUTF8)));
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

QString UUEncodeStr(const QString &AText, bool AUTF8)
{
    return UUEncodeString(AText, AUTF8);
}

QString UUDecodeStr(const QString &AText, bool AUTF8)
{
    return UUDecodeString(AText, AUTF8);
}
