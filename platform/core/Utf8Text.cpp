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

// At least one byte, every one ASCII; overlapping as isAsciiOnly() reads: the characters written twice are the same.
QString asciiText(const char *bytes, qsizetype length)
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
