// The sort keys of a text column of many texts: sorts one after another, of more rows and of fewer (the sort keeps
// its buffers between sorts while they are not large), each give the collator's order with Null first and equal
// texts in their rows' order.
#include "lib/grid/GridSortKeys.h"

#include "lib/grid/GridCollator.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractTableModel>
#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One column of values in the grid's value role.
class ValueColumn : public QAbstractTableModel {
public:
    explicit ValueColumn(std::vector<QVariant> values)
        : m_values(std::move(values))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_values.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == GridValueRole() ? m_values[size_t(index.row())] : QVariant();
    }

private:
    std::vector<QVariant> m_values;
};

// Numbered texts in a scrambled order, every seventh row Null and every tenth a repeat of an earlier one in
// other case.
std::vector<QVariant> numberedTexts(int count)
{
    std::vector<QVariant> values;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 3)
            values.emplace_back();
        else if (i % 10 == 9)
            values.emplace_back(values[size_t(i / 2)].toString().toUpper());
        else
            values.emplace_back(QStringLiteral("Betrieb Nr. %1 Müller").arg((qint64(i) * 7919) % (count + 11)));
    }
    return values;
}

// The rows are all rows once, Null first (last when descending), each text not after the next one in the order,
// equal ones in their rows' order.
void expectCollatorOrder(const std::vector<QVariant> &values, const std::vector<int> &rows, Qt::SortOrder order)
{
    ASSERT_EQ(rows.size(), values.size());
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], int(i));
    const QCollator &collator = GermanGridCollator();
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    for (size_t i = 1; i < rows.size(); ++i) {
        const QVariant &a = values[size_t(rows[i - 1])];
        const QVariant &b = values[size_t(rows[i])];
        if (a.isNull() || b.isNull()) {
            ASSERT_TRUE(order == Qt::AscendingOrder ? a.isNull() : b.isNull()) << i;
            continue;
        }
        const int c = direction * collator.compare(a.toString(), b.toString());
        ASSERT_LE(c, 0) << a.toString().toStdString() << " before " << b.toString().toStdString();
        if (c == 0) {
            ASSERT_LT(rows[i - 1], rows[i]) << a.toString().toStdString();
        }
    }
}

TEST(GridSortKeys, textSortsOfMoreAndFewerRowsOneAfterAnotherGiveTheCollatorsOrder)
{
    for (const int count : { 3000, 150000, 2000, 4000 }) {
        SCOPED_TRACE(count);
        const std::vector<QVariant> values = numberedTexts(count);
        const ValueColumn model(values);
        const GridColumnKeys keys(model, 0);
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
            expectCollatorOrder(values, keys.sortedRows(order), order);
        }
    }
}

} // namespace
