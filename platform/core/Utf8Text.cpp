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

} // namespace

QString textFromAscii(const char *bytes, qsizetype length)
{
    return asciiText(bytes, length);
}

QString textFromUtf8(const char *bytes, qsizetype length)
{
    // Qt tells a null text from an empty one: those keep its answer.
    return length > 0 && isAsciiOnly(bytes, length) ? asciiText(bytes, length) : QString::fromUtf8(bytes, length);
}

QString textFromUtf8(const char *bytes, qsizetype length, bool &mayHoldBreak)
{
    // A byte below 0x0e is that character in UTF-8, never part of another one's sequence: the marks hold for
    // texts of other characters as well.
    bool control = false;
    const bool ascii = length > 0 && isAsciiOnly(bytes, length, control);
    mayHoldBreak = control;
    return ascii ? asciiText(bytes, length) : QString::fromUtf8(bytes, length);
}
