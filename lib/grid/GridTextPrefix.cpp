#include "lib/grid/GridTextPrefix.h"

#include "platform/core/GermanCollator.h"

#include <QCollator>
#include <QString>
#include <QtEndian>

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
    const QCollator &collator = GermanCollator();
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

bool hasZeroByte(quint64 word)
{
    return ((word - everyByte) & ~word & 0x80 * everyByte) != 0;
}

} // namespace

GridTextPrefix GridTextPrefix::ofRanks(const PackedRanks &ranksOfCharacters, int packed, bool ended)
{
    GridTextPrefix prefix;
    for (size_t word = 0; word < prefix.m_words.size(); ++word)
        prefix.m_words[word] = qFromBigEndian<quint64>(ranksOfCharacters.data() + word * WordBytes);
    // The end of the text orders before every character, where a byte is left for it.
    const int known = ended ? packed + 1 : packed;
    prefix.m_words[2] |= quint64(std::min(known, Length)) | (ended || packed == Length ? Closed : 0);
    return prefix;
}

GridTextPrefix::GridTextPrefix(QStringView text)
{
    const RankTable &table = ranks();
    PackedRanks packedRanks {};
    int packed = 0;
    bool ended = false;
    for (qsizetype at = 0; packed < Length; ++at) {
        if (at == text.size()) {
            ended = true;
            break;
        }
        const char16_t code = text.utf16()[at];
        const quint8 rank = code < 0x100 ? table[code] : 0;
        if (rank == 0)
            break;
        packedRanks[size_t(packed++)] = rank;
    }
    *this = ofRanks(packedRanks, packed, ended);
}

GridTextPrefix GridTextPrefix::fromUtf8(QByteArrayView text)
{
    const RankTable &table = ranks();
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = text.size();
    PackedRanks packedRanks {};
    int packed = 0;
    bool ended = false;
    qsizetype at = 0;
    // One pass over the bytes, without a call per character: a sort keys every row this way.
    while (packed < Length) {
        // Eight known ASCII characters at once where a word of them is left: most texts start that way.
        if (packed <= Length - WordBytes && size - at >= WordBytes) {
            quint64 word = 0;
            std::memcpy(&word, bytes + at, sizeof word);
            if ((word & 0x80 * everyByte) == 0) {
                quint64 ranksOfWord = 0;
                for (int i = 0; i < WordBytes; ++i)
                    ranksOfWord = ranksOfWord << 8 | table[bytes[at + i]];
                if (!hasZeroByte(ranksOfWord)) {
                    qToBigEndian(ranksOfWord, packedRanks.data() + packed);
                    packed += WordBytes;
                    at += WordBytes;
                    continue;
                }
            }
        }
        if (at == size) {
            ended = true;
            break;
        }
        // Only ASCII and the two-byte forms of U+0080 .. U+00FF can be known; any other sequence (invalid ones
        // included, which QString reads as a replacement character) stops the prefix as an unknown character does.
        const unsigned lead = bytes[at];
        unsigned code = lead;
        if (lead >= 0x80) {
            if ((lead != 0xC2 && lead != 0xC3) || size - at < 2 || (bytes[at + 1] & 0xC0) != 0x80)
                break;
            code = (lead & 0x1F) << 6 | (bytes[at + 1] & 0x3F);
            ++at;
        }
        ++at;
        const quint8 rank = table[code];
        if (rank == 0)
            break;
        packedRanks[size_t(packed++)] = rank;
    }
    return ofRanks(packedRanks, packed, ended);
}

int GridTextPrefix::compareOpen(const GridTextPrefix &other) const
{
    const int differsAt = firstDifference(other);
    if (differsAt >= std::min(known(), other.known()))
        return 0;
    return byteAt(differsAt) < other.byteAt(differsAt) ? -1 : 1;
}
