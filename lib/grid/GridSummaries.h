#pragma once

// Footer and group summaries of the grid: count, sum, minimum, maximum and average of a column over a set of
// rows, and their text by a number format in the class library's style ("0.00", "#,##0.00", "0 Einträge") with
// a decimal comma. Count counts rows; the others take the non-null values and give Null without any.

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class QAbstractItemModel;

enum class GridSummaryKind { Count, Sum, Min, Max, Average };

struct GridSummaryItem {
    // The model column summed (any column for a count).
    int column = 0;
    GridSummaryKind kind = GridSummaryKind::Count;
    // Empty: the value's plain German text.
    QString format;
    bool operator==(const GridSummaryItem &) const = default;
};

// Takes the values of one column row by row and gives any kind of summary over them.
class GridSummaryAccumulator {
public:
    explicit GridSummaryAccumulator(GridSummaryKind kind = GridSummaryKind::Count)
        : m_kind(kind)
    {
    }
    void add(const QVariant &value);
    QVariant result() const;

private:
    GridSummaryKind m_kind;
    int m_rows = 0;
    int m_numbers = 0;
    // Exact while all numbers are integers; doubles add up in long double so that many cents stay right.
    qint64 m_integerSum = 0;
    long double m_sum = 0;
    bool m_onlyIntegers = true;
    QVariant m_min;
    QVariant m_max;
};

// The summary over the given rows of the model.
QVariant GridSummaryValue(const QAbstractItemModel &model, const GridSummaryItem &item, const std::vector<int> &rows);
// The value formatted by the item's format.
QString GridSummaryText(const GridSummaryItem &item, const QVariant &value);
// A number by a format of the class library: literal text around one number pattern of "#", "0", "," and "."
// (a "," asks for thousands separators); quoted parts are literal. German separators.
QString FormatGermanFloat(const QString &format, double value);
