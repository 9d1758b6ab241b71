#include "lib/grid/GridTextPrefix.h"

#include "lib/grid/GridCollator.h"

#include <QCollator>
#include <QString>

#include <algorithm>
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
    const int length = int(std::min<qsizetype>(text.size(), Length));
    for (int i = 0; i < length; ++i) {
        const char16_t code = text.at(i).unicode();
        const quint8 rank = code < 0x100 ? table[code] : 0;
        if (rank == 0)
            return;
        m_words[size_t(i / WordBytes)] |= quint64(rank) << (8 * (WordBytes - 1 - i % WordBytes));
        m_known = i + 1;
    }
    if (text.size() < Length)
        m_known = int(text.size()) + 1;
}

int GridTextPrefix::compare(const GridTextPrefix &other) const
{
    const int known = std::min(m_known, other.m_known);
    for (int word = 0; word * WordBytes < known; ++word) {
        const int bytes = std::min(known - word * WordBytes, WordBytes);
        const quint64 mask = bytes == WordBytes ? ~quint64(0) : ~(~quint64(0) >> (8 * bytes));
        const quint64 a = m_words[size_t(word)] & mask;
        const quint64 b = other.m_words[size_t(word)] & mask;
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}
