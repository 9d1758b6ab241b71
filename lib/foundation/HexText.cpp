/*
 * Converts between hex digits, numbers and bytes. Both text conversions go through bytes: strToHex
 * hands the low bytes to upperHex, and HexToStr asks IsHexText before hexPairsToBytes cuts the
 * pairs, because HexToInt itself rejects no character.
 */
#include "lib/foundation/HexText.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/win/winAnsi.h"

#include <algorithm>

namespace {

int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

} // namespace

QString upperHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray hexPairsToBytes(const QString &hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // A last digit without a partner is dropped: "A1B" gives the single byte A1.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(char(HexToInt(hex.mid(i, 2))));
    return bytes;
}

bool isHexDigit(QChar c)
{
    return hexDigitValue(c) >= 0;
}

bool IsHexText(const QString &Text)
{
    const QString text = strTrim(Text);
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), isHexDigit);
}

int HexToInt(const QString &Text)
{
    // Wraps around like the 32-bit integer it stands for.
    quint32 value = 0;
    // The -1 of a character that is no digit is raised to 0, so "1G2" gives 1 * 256 + 0 * 16 + 2 =
    // 258.
    for (const QChar c : Text)
        value = value * 16 + quint32(std::max(hexDigitValue(c), 0));
    return int(value);
}

QString strToHex(const QString &Text)
{
    QByteArray lowBytes;
    lowBytes.reserve(Text.size());
    for (const QChar c : Text)
        lowBytes.append(char(c.unicode() & 0xFF));
    return upperHex(lowBytes);
}

QString HexToStr(const QString &Text)
{
    if (IsEmptyText(Text) || !IsHexText(Text))
        return QString();
    return stringFromAnsi(hexPairsToBytes(strTrim(Text)));
}
