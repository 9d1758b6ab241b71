#pragma once

// Precomputed order keys of one column, one per source row, so that sorting and grouping compare keys instead of
// asking the model for every comparison. Texts order case-insensitively by the German collation (a fixed "de_DE",
// never the process locale), numbers, dates and times by value, and Null before everything else.

#include "lib/grid/GridTextPrefix.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class QAbstractItemModel;
struct TCellRead;

class GridColumnKeys {
public:
    // Reads the column's value (the model's value role; no value and an empty text are Null) of every source row. A
    // data set's fetched texts are read as it holds them: the keys are for one sort or grouping of rows that do not
    // change meanwhile.
    GridColumnKeys(const QAbstractItemModel &model, int column);

    // <0, 0, >0 as row a orders before, with or after row b.
    int compare(int a, int b) const;
    // The same order for two values.
    static int compareValues(const QVariant &a, const QVariant &b);
    // All rows in the order, equal ones in their own order (Null first, last when descending). A column of one
    // kind sorts entries that hold their key, so that a comparison mostly touches no other memory than the two
    // keys (texts go to the collator only where their prefixes leave the order open).
    std::vector<int> sortedRows(Qt::SortOrder order) const;
    // The first count rows of sortedRows(order), without ordering the others.
    std::vector<int> firstSortedRows(Qt::SortOrder order, int count) const;

private:
    enum class Kind : unsigned char { Null, Number, Integer, Text };
    struct Key {
        Kind kind = Kind::Null;
        // The index of a text (into m_prefixes, m_utf8, m_texts); equal texts share one while m_textsDistinct holds.
        int text = -1;
        union {
            qint64 integer = 0;
            double number;
        };
    };
    // The indexes of the texts while they are few: of texts read as values and of fetched texts.
    struct TextIndexes {
        QHash<QString, int> ofValue;
        QHash<QByteArray, int> ofUtf8;
    };
    static Key numericKey(const QVariant &value);
    // The key of the cell of the row (of rows in all).
    void addKey(const TCellRead &cell, int row, TextIndexes &indexes, int rows);
    // The index of a text: the one it already has while the texts are few, a new one otherwise (room made for
    // the rows left, this row included, once they are many).
    int textIndex(QString text, TextIndexes &indexes, size_t rowsLeft);
    int textIndex(QByteArrayView utf8, TextIndexes &indexes, size_t rowsLeft);
    // Whether a new text still keeps the texts few enough to index.
    bool staysDistinct(TextIndexes &indexes, size_t rowsLeft);
    const QString &textAt(int text) const;
    // Inline: the prefixes decide nearly every comparison of a sort; the collator gets the rest.
    int compareTexts(int a, int b) const
    {
        const int c = m_prefixes[size_t(a)].compare(m_prefixes[size_t(b)]);
        return c != 0 ? c : collateTexts(a, b);
    }
    int collateTexts(int a, int b) const;
    // The order of two keys unless both are texts; sets bothTexts then.
    static int compareKeys(const Key &a, const Key &b, bool &bothTexts);
    // The column's one kind besides Null; Null when the kinds are mixed or all are Null.
    Kind onlyKind() const { return m_mixed ? Kind::Null : m_kind; }
    template <class Value, class Compare>
    std::vector<int> sortedByEntries(Qt::SortOrder order, Value value, Compare compare) const;
    // A text column of many texts: entries of a text's prefix and row, split by the prefixes' bytes and compared
    // only where those leave the order open.
    std::vector<int> sortedByPrefixes(Qt::SortOrder order) const;
    // Fills entries with an entry made of each non-Null row's key (make(key, row)); the Null rows go to nulls.
    template <class Entry, class Make>
    void entriesOf(std::vector<Entry> &entries, Make make, std::vector<int> &nulls) const;
    // The rows of a sort: the non-Null rows in their order, the Null rows first when ascending, else last.
    template <class Entry>
    std::vector<int> rowsWithNulls(
        const std::vector<Entry> &sorted, const std::vector<int> &nulls, bool ascending) const;
    // An integer column of few distinct values (a typical group column) sorted without comparing rows; nullopt
    // when the values are too many.
    std::optional<std::vector<int>> sortedByBuckets(Qt::SortOrder order) const;
    // A text column of few distinct texts (a town, a state) sorted by them: the collator compares each distinct
    // text with the others only, never two rows.
    std::vector<int> sortedByTextBuckets(Qt::SortOrder order) const;

    std::vector<Key> m_keys;
    // Per text: its prefix, a fetched text's UTF-8 in the data set, and the text (a fetched one made on the
    // collator's first need; the list grows to all texts then).
    std::vector<GridTextPrefix> m_prefixes;
    std::vector<QByteArrayView> m_utf8;
    mutable std::vector<QString> m_texts;
    // True while m_texts holds each text once (as long as they are few).
    bool m_textsDistinct = true;
    Kind m_kind = Kind::Null;
    bool m_mixed = false;
};

// The value role the grid's models answer (the data-set model's field value).
int GridValueRole();
// Integer values (not booleans) sum and compare exactly.
bool GridIsIntegerValue(const QVariant &value);

// The keys of the given columns.
std::vector<GridColumnKeys> GridKeysOf(const QAbstractItemModel &model, const QList<int> &columns);
// The rows 0 .. rowCount - 1 ordered by the keys (each ascending unless its order says otherwise); rows that
// compare equal keep their order.
std::vector<int> GridSortedRows(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders);
// The first count rows of GridSortedRows, without ordering the others: a view shows the first rows of a sort first.
std::vector<int> GridFirstSortedRows(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders, int count);
// The position of the row in GridSortedRows, found by counting the rows before it.
int GridSortedPosition(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders, int row);
