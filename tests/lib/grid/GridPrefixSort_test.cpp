// Sorting texts by their prefixes a byte at a time gives exactly the order of comparing them: over texts with long
// common beginnings, characters the prefixes do not know, texts equal but for case or accents, and repeats.
#include "lib/grid/GridPrefixSort.h"

#include "platform/core/GermanCollator.h"
#include "tests/support/QtPrinters.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Entry {
    GridTextPrefix prefix;
    int row;
};

std::vector<QString> awkwardTexts(int count)
{
    const QStringList starts = { "", "Landratsamt Musterkreis, Abteilung ", "Betrieb Nr. ", "Straße ", "Strasse ",
        "MÜLLER ", "Müller ", "muller ", "Łódź ", "Ärger", "a\tb ", "Œuvre " };
    const QString tails = QStringLiteral("aAäÄbBß0129 .-Łé");
    std::mt19937 random(7);
    std::uniform_int_distribution<qsizetype> start(0, starts.size() - 1);
    std::uniform_int_distribution<qsizetype> tail(0, tails.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i) {
        QString text = starts.at(start(random));
        for (int n = length(random); n > 0; --n)
            text += tails.at(tail(random));
        texts.push_back(i % 10 == 9 ? texts[size_t(i / 2)] : text);
    }
    return texts;
}

void expectOrderOfComparing(const std::vector<QString> &texts)
{
    const QCollator &collator = GermanCollator();
    for (const bool ascending : { true, false }) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        const auto less = [&](const Entry &a, const Entry &b) {
            int c = a.prefix.compare(b.prefix);
            if (c == 0)
                c = collator.compare(texts[size_t(a.row)], texts[size_t(b.row)]);
            if (c != 0)
                return ascending ? c < 0 : c > 0;
            return a.row < b.row;
        };
        std::vector<Entry> entries;
        for (size_t row = 0; row < texts.size(); ++row)
            entries.push_back({ GridTextPrefix(texts[row]), int(row) });
        std::vector<Entry> compared = entries;
        std::sort(compared.begin(), compared.end(), less);
        GridSortByPrefixes(
            entries, ascending, [](const Entry &entry) -> const GridTextPrefix & { return entry.prefix; }, less);
        ASSERT_EQ(entries.size(), compared.size());
        for (size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(entries[i].row, compared[i].row)
                << i << ": " << texts[size_t(entries[i].row)].toStdString() << " instead of "
                << texts[size_t(compared[i].row)].toStdString();
    }
}

TEST(GridPrefixSort, GivesTheOrderOfComparingTheTexts)
{
    expectOrderOfComparing(awkwardTexts(20000));
}

// Texts that differ only in a number: runs split again at every digit, down to single entries, so that results
// come back from both buffers of the sort.
TEST(GridPrefixSort, GivesTheOrderOfNumberedTexts)
{
    std::vector<QString> texts;
    for (int number = 1; number <= 30000; ++number)
        texts.push_back(QStringLiteral("Betrieb Nr. %1 Müller").arg((number * 7919) % 30011));
    expectOrderOfComparing(texts);
}

} // namespace
