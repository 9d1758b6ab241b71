#pragma once

// Precomputed order keys of one column, one per source row, so that sorting and grouping compare keys instead of
// asking the model for every comparison. Texts order case-insensitively by the German collation (a fixed "de_DE",
// never the process locale), numbers, dates and times by value, and Null before everything else.

#include <QCollatorSortKey>
#include <QList>
#include <QVariant>

#include <optional>
#include <vector>

class QAbstractItemModel;
class QCollator;

// The collator of the grid's order: German, case-insensitive.
const QCollator &GermanGridCollator();

class GridColumnKeys {
public:
    // Reads the column's value (the model's value role; no value is Null) of every source row.
    GridColumnKeys(const QAbstractItemModel &model, int column);

    // <0, 0, >0 as row a orders before, with or after row b.
    int compare(int a, int b) const;

private:
    enum class Kind : unsigned char { Null, Number, Integer, Text };
    struct Key {
        Kind kind = Kind::Null;
        qint64 integer = 0;
        double number = 0;
    };
    static Key numericKey(const QVariant &value);

    std::vector<Key> m_keys;
    // Only rows of kind Text have one.
    std::vector<std::optional<QCollatorSortKey>> m_texts;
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
