#include "platform/core/Utf8Text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <typename Word> Word wordAt(const char *at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Four and eight bytes widened into as many characters.
void widenFour(char16_t *to, const char *from)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_cvtsi32_si128(wordAt<int>(from));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (int i = 0; i < 4; ++i)
        to[i] = char16_t(uchar(from[i]));
#endif
}

void widenEight(char16_t *to, const char *from)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (int i = 0; i < 8; ++i)
        to[i] = char16_t(uchar(from[i]));
#endif
}

// Whether every byte is below 0x80, a word at a time: the last word overlaps what was read already, so that no
// byte after the text is read.
bool isAsciiOnly(const char *bytes, qsizetype length)
{
    quint64 any = 0;
    if (length >= 8) {
        for (qsizetype i = 0; i + 8 < length; i += 8)
            any |= wordAt<quint64>(bytes + i);
        any |= wordAt<quint64>(bytes + length - 8);
    } else if (length >= 4) {
        any = wordAt<quint32>(bytes) | wordAt<quint32>(bytes + length - 4);
    } else {
        for (qsizetype i = 0; i < length; ++i)
            any |= uchar(bytes[i]);
    }
    return (any & 0x8080808080808080) == 0;
}

// Marks the bytes of a word that are below 0x0e (both line breaks are); none are marked in a word without one.
template <typename Word> Word controlBytes(Word word)
{
    constexpr Word ones = Word(~Word(0)) / 0xFF;
    return (word - ones * 0x0E) & ~word & (ones * 0x80);
}

// isAsciiOnly(), and whether a byte is below 0x0e (of any bytes, ASCII or not), in one pass that reads as isAsciiOnly()
// does. A text of up to 16 bytes, most of a table's, is read as two words without a loop.
bool isAsciiOnly(const char *bytes, qsizetype length, bool &control)
{
    quint64 any = 0, below = 0;
    if (length >= 8) {
        const auto first = wordAt<quint64>(bytes), last = wordAt<quint64>(bytes + length - 8);
        any = first | last;
        below = controlBytes(first) | controlBytes(last);
        for (qsizetype i = 8; i + 8 < length; i += 8) {
            const auto word = wordAt<quint64>(bytes + i);
            any |= word;
            below |= controlBytes(word);
        }
    } else if (length >= 4) {
        const auto first = wordAt<quint32>(bytes), last = wordAt<quint32>(bytes + length - 4);
        any = first | last;
        below = controlBytes(first) | controlBytes(last);
    } else {
        for (qsizetype i = 0; i < length; ++i) {
            any |= uchar(bytes[i]);
            below |= uchar(bytes[i]) < 0x0E;
        }
    }
    control = below != 0;
    return (any & 0x8080808080808080) == 0;
}

// At least one byte, every one ASCII; overlapping as isAsciiOnly() reads: the characters written twice are the same.
// Inlined into each caller: a call more per cell costs as much as the widening of a short text.
Q_ALWAYS_INLINE QString asciiText(const char *bytes, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    if (length >= 8) {
        for (qsizetype i = 0; i + 8 < length; i += 8)
            widenEight(out + i, bytes + i);
        widenEight(out + length - 8, bytes + length - 8);
    } else if (length >= 4) {
        widenFour(out, bytes);
        widenFour(out + length - 4, bytes + length - 4);
    } else {
        for (qsizetype i = 0; i < length; ++i)
            out[i] = char16_t(uchar(bytes[i]));
    }
    return text;
}

// How many bytes of a word continue a sequence (10xxxxxx): each is one byte more than its text has characters.
int continuationBytes(quint64 word)
{
    constexpr quint64 highBits = 0x8080808080808080;
    const quint64 marks = (word & ~(word << 1) & highBits) >> 7;
    // Each byte 0 or 1: the multiplication sums them into the highest byte.
    return int((marks * 0x0101010101010101) >> 56);
}

// The characters of bytes that are ASCII and two-byte sequences: the text is made at its size, not cut after. Read
// a word at a time, the bytes after the last whole word as the high bytes of the last eight.
qsizetype twoByteTextSize(const char *bytes, qsizetype length)
{
    qsizetype continuations = 0;
    if (length >= 8) {
        qsizetype i = 0;
        for (; i + 8 <= length; i += 8)
            continuations += continuationBytes(wordAt<quint64>(bytes + i));
        if (i < length)
            continuations += continuationBytes(wordAt<quint64>(bytes + length - 8) >> (8 * (8 - (length - i))));
    } else if (length >= 4) {
        continuations = continuationBytes(wordAt<quint32>(bytes))
            + continuationBytes(quint64(wordAt<quint32>(bytes + length - 4)) >> (8 * (8 - length)));
    } else {
        for (qsizetype i = 0; i < length; ++i)
            continuations += (uchar(bytes[i]) & 0xC0) == 0x80;
    }
    return length - continuations;
}

// Bytes of ASCII and two-byte sequences (U+0080 to U+07FF: umlauts, "ß" and most other letters of European
// texts), decoded in one pass with runs of ASCII widened eight at a time; null at the first byte of another kind (a
// longer sequence, a stray or cut one), for Qt's decoder.
QString twoByteText(const char *bytes, qsizetype length)
{
    QString text(twoByteTextSize(bytes, length), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype i = 0;
    while (true) {
        // A run of ASCII: whole words, then byte by byte up to the first byte beyond it.
        while (i + 8 <= length && (wordAt<quint64>(bytes + i) & 0x8080808080808080) == 0) {
            widenEight(out, bytes + i);
            i += 8;
            out += 8;
        }
        while (i < length && uchar(bytes[i]) < 0x80)
            *out++ = uchar(bytes[i++]);
        if (i == length)
            return text;
        const uchar lead = uchar(bytes[i]);
        // C0 and C1 would start a sequence of a character that has a shorter one, which is no character.
        if (lead < 0xC2 || lead > 0xDF || i + 1 == length || (uchar(bytes[i + 1]) & 0xC0) != 0x80)
            return QString();
        *out++ = char16_t((lead & 0x1F) << 6 | (uchar(bytes[i + 1]) & 0x3F));
        i += 2;
    }
}

// Bytes that are not all ASCII, at least one.
QString nonAsciiText(const char *bytes, qsizetype length)
{
    QString text = twoByteText(bytes, length);
    if (text.isNull())
        return QString::fromUtf8(bytes, length);
    return text;
}

} // namespace

QString textFromAscii(const char *bytes, qsizetype length)
{
    return asciiText(bytes, length);
}

QString textFromUtf8(const char *bytes, qsizetype length)
{
    // Qt tells a null text from an empty one: those keep its answer.
    if (length <= 0)
        return QString::fromUtf8(bytes, length);
    return isAsciiOnly(bytes, length) ? asciiText(bytes, length) : nonAsciiText(bytes, length);
}

QString textFromUtf8(const char *bytes, qsizetype length, bool &mayHoldBreak)
{
    // A byte below 0x0e is that character in UTF-8, never part of another one's sequence: the marks hold for
    // texts of other characters as well.
    mayHoldBreak = false;
    if (length <= 0)
        return QString::fromUtf8(bytes, length);
    return isAsciiOnly(bytes, length, mayHoldBreak) ? asciiText(bytes, length) : nonAsciiText(bytes, length);
}
