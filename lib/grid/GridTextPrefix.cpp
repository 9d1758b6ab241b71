#include "lib/grid/GridTextPrefix.h"

#include "lib/grid/GridCollator.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using RankTable = std::array<quint8, 256>;

// An ASCII letter with an accent: its canonical decomposition is the letter and one combining mark, which the
// collator weighs only after all base letters.
bool isAccentedAsciiLetter(QChar c)
{
    if (c.decompositionTag() != QChar::Canonical)
        return false;
    const QString parts = c.decomposition();
    return parts.size() == 2 && parts.at(0).unicode() < 0x80 && parts.at(0).isLetter() && parts.at(1).isMark();
}

// Equal at the base-letter level: whatever the accent or case, the following character decides.
bool sameBaseLetter(const QCollator &collator, QChar a, QChar b)
{
    return collator.compare(QString(a) + u'b', QString(b) + u'a') > 0
        && collator.compare(QString(b) + u'b', QString(a) + u'a') > 0;
}

// The characters the collator weighs as one base letter each (no ignorable ones), ranked from 1 in its order.
// Asked of the collator itself, so that its version's order holds; 0 marks a character a prefix stops at.
RankTable buildRanks()
{
    const QCollator &collator = GermanGridCollator();
    std::vector<QChar> known;
    for (char16_t code = 0x20; code < 0x100; ++code) {
        const QChar c(code);
        const bool candidate = code < 0x7F || isAccentedAsciiLetter(c);
        if (candidate && collator.compare(QStringLiteral("a") + c, QStringLiteral("a")) != 0)
            known.push_back(c);
    }
    std::stable_sort(
        known.begin(), known.end(), [&](QChar a, QChar b) { return collator.compare(QString(a), QString(b)) < 0; });
    RankTable ranks {};
    int rank = 0;
    for (size_t i = 0; i < known.size(); ++i) {
        if (i == 0 || !sameBaseLetter(collator, known[i - 1], known[i]))
            ++rank;
        if (rank > 0xFF)
            break;
        ranks[known[i].unicode()] = quint8(rank);
    }
    // An accented letter whose base level is not its plain letter's is not known.
    for (const QChar c : known)
        if (c.unicode() >= 0x80 && ranks[c.unicode()] != ranks[c.decomposition().at(0).unicode()])
            ranks[c.unicode()] = 0;
    return ranks;
}

const RankTable &ranks()
{
    static const RankTable table = buildRanks();
    return table;
}

constexpr quint64 everyByte = 0x0101010101010101;

bool allAscii(const unsigned char *eightBytes)
{
    quint64 word = 0;
    std::memcpy(&word, eightBytes, sizeof word);
    return (word & 0x80 * everyByte) == 0;
}

bool hasZeroByte(quint64 word)
{
    return ((word - everyByte) & ~word & 0x80 * everyByte) != 0;
}

} // namespace

template <class Next, class WholeWord> void GridTextPrefix::pack(Next next, WholeWord wholeWord)
{
    const RankTable &table = ranks();
    // A word at a time, gathered in a register: a sort keys every row this way.
    int packed = 0;
    bool ended = false;
    for (size_t word = 0; word < m_words.size() && !ended; ++word) {
        const int start = packed;
        const int end = std::min(Length, start + WordBytes);
        if (end - start == WordBytes && wholeWord(table, m_words[word])) {
            packed = end;
            continue;
        }
        quint64 ranksOfWord = 0;
        for (; packed < end; ++packed) {
            const int code = next();
            ended = code < 0;
            const quint8 rank = code >= 0 && code < 0x100 ? table[size_t(code)] : 0;
            if (rank == 0)
                break;
            ranksOfWord = ranksOfWord << 8 | rank;
        }
        if (packed > start)
            m_words[word] = ranksOfWord << (8 * (WordBytes - (packed - start)));
        if (packed < start + WordBytes)
            break;
    }
    // The end of the text orders before every character, where a byte is left for it.
    const int known = ended ? packed + 1 : packed;
    m_words[2] |= quint64(std::min(known, Length)) | (ended || packed == Length ? Closed : 0);
}

GridTextPrefix::GridTextPrefix(QStringView text)
{
    const char16_t *characters = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = 0;
    pack([&]() -> int { return at < size ? int(characters[at++]) : -1; },
        [](const RankTable &, quint64 &) { return false; });
}

GridTextPrefix GridTextPrefix::fromUtf8(QByteArrayView text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = text.size();
    qsizetype at = 0;
    GridTextPrefix prefix;
    // Eight ASCII characters the prefix knows fill a word at once: most texts start that way.
    const auto wholeWord = [&](const RankTable &table, quint64 &word) {
        if (size - at < WordBytes || !allAscii(bytes + at))
            return false;
        quint64 ranksOfWord = 0;
        for (int i = 0; i < WordBytes; ++i)
            ranksOfWord = ranksOfWord << 8 | table[bytes[at + i]];
        if (hasZeroByte(ranksOfWord))
            return false;
        word = ranksOfWord;
        at += WordBytes;
        return true;
    };
    // Only ASCII and the two-byte forms of U+0080 .. U+00FF can be known; any other sequence (invalid ones
    // included, which QString reads as a replacement character) stops the prefix as an unknown character does.
    prefix.pack(
        [&]() -> int {
            if (at == size)
                return -1;
            const unsigned char lead = bytes[at++];
            if (lead < 0x80)
                return lead;
            if ((lead == 0xC2 || lead == 0xC3) && at < size && (bytes[at] & 0xC0) == 0x80)
                return (lead & 0x1F) << 6 | (bytes[at++] & 0x3F);
            return 0x100;
        },
        wholeWord);
    return prefix;
}

int GridTextPrefix::compareOpen(const GridTextPrefix &other) const
{
    const int differsAt = firstDifference(other);
    if (differsAt >= std::min(known(), other.known()))
        return 0;
    return byteAt(differsAt) < other.byteAt(differsAt) ? -1 : 1;
}
