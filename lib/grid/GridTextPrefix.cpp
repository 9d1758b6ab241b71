#include "lib/grid/GridTextPrefix.h"

#include "lib/grid/GridCollator.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <bit>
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

} // namespace

GridTextPrefix::GridTextPrefix(QStringView text)
{
    const RankTable &table = ranks();
    const char16_t *characters = text.utf16();
    const int length = int(std::min<qsizetype>(text.size(), Length));
    // A word at a time, gathered in a register: a sort keys every row this way.
    int packed = 0;
    for (size_t word = 0; word < m_words.size(); ++word) {
        const int start = packed;
        const int end = std::min(length, start + WordBytes);
        quint64 ranksOfWord = 0;
        for (; packed < end; ++packed) {
            const char16_t code = characters[packed];
            const quint8 rank = code < 0x100 ? table[code] : 0;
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
    const bool ended = packed == text.size();
    const int known = ended ? packed + 1 : packed;
    m_words[2] |= quint64(std::min(known, Length)) | (ended || packed == Length ? Closed : 0);
}

int GridTextPrefix::compareOpen(const GridTextPrefix &other) const
{
    const int holding = std::min(known(), other.known());
    for (size_t word = 0; word < m_words.size(); ++word) {
        const quint64 count = word == 2 ? 0xFF : 0;
        const quint64 a = m_words[word] & ~count;
        const quint64 b = other.m_words[word] & ~count;
        if (a != b) {
            const int differsAt = int(word) * WordBytes + std::countl_zero(a ^ b) / 8;
            return differsAt >= holding ? 0 : (a < b ? -1 : 1);
        }
    }
    return 0;
}
