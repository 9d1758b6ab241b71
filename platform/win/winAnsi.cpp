#include "platform/win/winAnsi.h"

#include <array>

namespace {

// Bytes 0x80 to 0x9F; the five bytes the code page leaves free map to the C1 control of the same value, as
// Windows does, so that any byte text survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char ansiFromChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

// Both directions write into a buffer sized once: transport files run every value through them.
QByteArray ansiFromString(const QString &text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            *out++ = '?';
            ++i;
            continue;
        }
        *out++ = ansiFromChar(c.unicode());
    }
    result.truncate(out - result.constData());
    return result;
}

QString stringFromAnsi(const QByteArray &bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = u >= 0x80 && u < 0xA0 ? QChar(kHighControls[u - 0x80]) : QChar(u);
    }
    return result;
}

bool isAnsiText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() != u'?' && ansiFromChar(c.unicode()) == '?')
            return false;
    }
    return true;
}
