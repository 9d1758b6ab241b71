// The grid's sort proxy over many rows places the first rows of a sort at once and the others when first asked
// for: every row and the place of every source row are those of the whole sort, also after the source changed
// before the other rows were placed.
#include "lib/grid/GridSortProxy.h"

#include "lib/grid/GridSortKeys.h"

#include <QAbstractTableModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One column of texts in the grid's value role; setTexts resets the model.
class TextColumn : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_texts.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == GridValueRole() ? QVariant(m_texts[size_t(index.row())]) : QVariant();
    }
    void setTexts(std::vector<QString> texts)
    {
        beginResetModel();
        m_texts = std::move(texts);
        endResetModel();
    }

private:
    std::vector<QString> m_texts;
};

// Distinct texts in a scrambled order; shift moves each text's number.
std::vector<QString> scrambled(int count, int shift)
{
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(QStringLiteral("Nr. %1").arg((i * 7919 + shift) % count, 5, 10, QLatin1Char('0')));
    return texts;
}

// The source rows in the order of their texts.
std::vector<int> sortedRows(const std::vector<QString> &texts, Qt::SortOrder order)
{
    std::vector<int> rows(texts.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? texts[size_t(a)] < texts[size_t(b)] : texts[size_t(b)] < texts[size_t(a)];
    });
    return rows;
}

std::vector<int> shownRows(const GridSortProxy &proxy)
{
    std::vector<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows.push_back(proxy.sourceRowOf(row));
    return rows;
}

TEST(GridSortProxy, aLargeSortGivesTheWholeOrderAlsoAfterTheSourceChangedBeforeTheRowsWerePlaced)
{
    constexpr int count = 3000;
    for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
        TextColumn model;
        model.setTexts(scrambled(count, 0));
        GridSortProxy proxy;
        proxy.setSourceModel(&model);
        proxy.setSortColumns({ { 0, order } });
        proxy.setSortingOn(true);
        std::vector<int> expected = sortedRows(scrambled(count, 0), order);
        ASSERT_EQ(proxy.rowCount(), count);
        // The first rows and the places of some later ones, before the others are placed.
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(proxy.sourceRowOf(row), expected[size_t(row)]);
        for (const int place : { 300, count - 1 })
            EXPECT_EQ(proxy.mapFromSource(model.index(expected[size_t(place)], 0)).row(), place);

        // Other texts come before the rows after the first were placed.
        model.setTexts(scrambled(count, 1234));
        expected = sortedRows(scrambled(count, 1234), order);
        EXPECT_EQ(proxy.mapFromSource(model.index(expected[2000], 0)).row(), 2000);
        EXPECT_EQ(shownRows(proxy), expected);
    }
}

} // namespace
