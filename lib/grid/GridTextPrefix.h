#pragma once

// The base-letter order of a text's first characters under the grid's collator, packed into three words. Texts
// mostly differ there already, so a sort compares these prefixes and asks the collator only where they leave the
// order open. Known are the printable ASCII characters and the Latin-1 letters that are an ASCII letter with an
// accent; the prefix ends before the first other character (such as "ß", which the collator reads as "ss").

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <bit>

class GridTextPrefix {
public:
    // The characters a prefix holds.
    static constexpr int Length = 23;

    explicit GridTextPrefix(QStringView text);
    // The same prefix from the text's UTF-8 bytes, without making the text.
    static GridTextPrefix fromUtf8(QByteArrayView text);

    // <0 or >0 when the prefixes alone decide the order of their texts, 0 when only the collator can: the texts
    // differ only in accents or after the prefix, or are equal. Inline, as a sort calls it for nearly every pair.
    int compare(const GridTextPrefix &other) const
    {
        return closed() && other.closed() ? compareWords(other) : compareOpen(other);
    }

    // Where two prefixes hold the bytes before position alike, their bytes at position order them when both hold
    // it (the byte of a closed prefix past its end is 0).
    bool holds(int position) const { return closed() || known() > position; }
    quint8 byteAt(int position) const
    {
        return quint8(m_words[size_t(position / WordBytes)] >> (8 * (WordBytes - 1 - position % WordBytes)));
    }
    // The first byte where the two differ; Length where none does.
    int firstDifference(const GridTextPrefix &other) const
    {
        for (size_t word = 0; word < m_words.size(); ++word) {
            const quint64 differ = (m_words[word] ^ other.m_words[word]) & (word == 2 ? ~quint64(0xFF) : ~quint64(0));
            if (differ != 0)
                return int(word) * WordBytes + std::countl_zero(differ) / 8;
        }
        return Length;
    }
    bool operator==(const GridTextPrefix &) const = default;

private:
    static constexpr int WordBytes = 8;
    // The last byte of the last word counts the bytes that hold.
    static_assert(Length == 3 * WordBytes - 1);
    // Marks, in the count byte, a prefix that holds its whole text or all it has room for.
    static constexpr quint64 Closed = 0x80;

    // The leading bytes that hold: the characters packed, plus the end when the text ended within the prefix.
    int known() const { return int(m_words[2] & (Closed - 1)); }
    // No character the prefix does not know cut it short. Two such prefixes differ only where they hold, so
    // their words order them alone.
    bool closed() const { return (m_words[2] & Closed) != 0; }
    int compareWords(const GridTextPrefix &other) const
    {
        for (size_t word = 0; word < 2; ++word)
            if (m_words[word] != other.m_words[word])
                return m_words[word] < other.m_words[word] ? -1 : 1;
        const quint64 a = m_words[2] >> 8;
        const quint64 b = other.m_words[2] >> 8;
        return a == b ? 0 : (a < b ? -1 : 1);
    }
    // The order where a prefix ends at a character it does not know: it decides only within the bytes both hold.
    int compareOpen(const GridTextPrefix &other) const;
    GridTextPrefix() = default;
    // The ranks of the characters a prefix packs, one byte each in their order; 0 past the last one.
    using PackedRanks = std::array<quint8, 3 * WordBytes>;
    // The prefix of packed characters, followed by the end of the text when ended.
    static GridTextPrefix ofRanks(const PackedRanks &ranksOfCharacters, int packed, bool ended);

    // One byte per character, its rank among the base letters; 0 after the end of the text.
    std::array<quint64, 3> m_words {};
};
