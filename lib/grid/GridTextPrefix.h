#pragma once

// The base-letter order of a text's first characters under the grid's collator, packed into three words. Texts
// mostly differ there already, so a sort compares these prefixes and asks the collator only where they leave the
// order open. Known are the printable ASCII characters and the Latin-1 letters that are an ASCII letter with an
// accent; the prefix ends before the first other character (such as "ß", which the collator reads as "ss").

#include <QStringView>
#include <QtGlobal>

#include <array>

class GridTextPrefix {
public:
    explicit GridTextPrefix(QStringView text);

    // <0 or >0 when the prefixes alone decide the order of their texts, 0 when only the collator can: the texts
    // differ only in accents or after the prefix, or are equal.
    int compare(const GridTextPrefix &other) const;

private:
    static constexpr int WordBytes = 8;
    // The characters a prefix holds; the last byte of the last word counts the bytes that hold.
    static constexpr int Length = 3 * WordBytes - 1;

    // The leading bytes that hold: the characters packed, plus the end when the text ended within the prefix.
    int known() const { return int(m_words[2] & 0xFF); }

    // One byte per character, its rank among the base letters; 0 after the end of the text.
    std::array<quint64, 3> m_words {};
};
