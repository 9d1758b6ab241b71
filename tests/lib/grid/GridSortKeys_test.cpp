// The sort keys of a text column of many texts: sorts one after another, of more rows and of fewer (the sort keeps
// its buffers between sorts while they are not large), each give the collator's order with Null first and equal
// texts in their rows' order. Number columns sort and group by value, NaN after every number.
#include "lib/grid/GridSortKeys.h"

#include "platform/core/GermanCollator.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractTableModel>
#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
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

// The rows are all rows once, Null and empty texts first (last when descending), each text not after the next one in
// the order, equal ones in their rows' order.
void expectCollatorOrder(const std::vector<QVariant> &values, const std::vector<int> &rows, Qt::SortOrder order)
{
    ASSERT_EQ(rows.size(), values.size());
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], int(i));
    const QCollator &collator = GermanCollator();
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    for (size_t i = 1; i < rows.size(); ++i) {
        const QVariant &a = values[size_t(rows[i - 1])];
        const QVariant &b = values[size_t(rows[i])];
        // An empty text is Null to the grid.
        const auto blank = [](const QVariant &value) { return value.toString().isEmpty(); };
        if (blank(a) || blank(b)) {
            ASSERT_TRUE(order == Qt::AscendingOrder ? blank(a) : blank(b)) << i;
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

// The plain order of numbers: Null first, integers exactly, NaN after every number and equal only to NaN.
int numberOrder(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const bool ints = a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong;
    if (ints)
        return a.toLongLong() < b.toLongLong() ? -1 : (b.toLongLong() < a.toLongLong() ? 1 : 0);
    const double x = a.toDouble();
    const double y = b.toDouble();
    if (std::isnan(x) || std::isnan(y))
        return int(std::isnan(x)) - int(std::isnan(y));
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Integers past 2^53, and doubles with -0.0, infinities and NaN (the server's float NaN), few and many of them,
// sort as a stable sort by value does, and the rows a grouping takes as one are those of equal values.
TEST(GridSortKeys, randomNumbersSortAndGroupByTheirValues)
{
    std::mt19937 random(11);
    const double specials[] = { -0.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1.5, -1.5, 1e300 };
    for (const int kind : { 0, 1, 2 }) {
        for (const int count : { 10, 100, 3000, 30000 }) {
            SCOPED_TRACE(testing::Message() << kind << " " << count);
            std::vector<QVariant> values;
            for (int i = 0; i < count; ++i) {
                const int r = int(random() % 20);
                if (r == 0)
                    values.emplace_back();
                else if (kind == 0)
                    values.emplace_back(qlonglong((qint64(1) << 53) + qint64(random() % (count / 5 + 3)) - 3));
                else if (kind == 1 && r < 5)
                    values.emplace_back(specials[random() % std::size(specials)]);
                else if (kind == 1)
                    values.emplace_back(double(random() % (count + 1)) / 4);
                else
                    values.emplace_back(qlonglong(qint64(random()) * 1000003 - (qint64(1) << 60)));
            }
            const ValueColumn model(values);
            const GridColumnKeys keys(model, 0);
            for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
                std::vector<int> rows(values.size());
                std::iota(rows.begin(), rows.end(), 0);
                std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                    const int c = numberOrder(values[size_t(a)], values[size_t(b)]);
                    return order == Qt::AscendingOrder ? c < 0 : c > 0;
                });
                ASSERT_EQ(keys.sortedRows(order), rows) << int(order);
                for (size_t i = 1; i < rows.size(); ++i)
                    ASSERT_EQ(keys.compare(rows[i - 1], rows[i]) == 0,
                        numberOrder(values[size_t(rows[i - 1])], values[size_t(rows[i])]) == 0)
                        << values[size_t(rows[i - 1])].toString().toStdString() << " | "
                        << values[size_t(rows[i])].toString().toStdString();
            }
        }
    }
}

// The first rows of a sort and the place of any row in it, found without sorting all rows, are those of the whole
// sort: texts with Null, blanks, case twins, umlauts and sharp s; numbers with NaN; equal integers; mixed kinds;
// two columns; no value at all.
TEST(GridSortKeys, theFirstRowsAndThePlaceOfARowAreThoseOfTheWholeSort)
{
    const auto repeated = [](const std::vector<QVariant> &some, int count) {
        std::vector<QVariant> values;
        for (int i = 0; i < count; ++i)
            values.push_back(some[size_t((i * 7) % int(some.size()))]);
        return values;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        std::vector<QVariant> first;
        std::vector<QVariant> second; // empty: one column
    };
    const std::vector<QVariant> texts
        = repeated({ QVariant(), QString(), QStringLiteral("Öl"), QStringLiteral("ober"), QStringLiteral("Straße"),
                       QStringLiteral("Strasse"), QStringLiteral("OBER"), QStringLiteral("Apfel") },
            300);
    // Many texts that only the collator orders: alike in their prefixes, apart in case, accents or after them.
    std::vector<QVariant> alike;
    for (const QVariant &text : numberedTexts(600))
        alike.push_back(
            text.isNull() ? text : QVariant(QStringLiteral("Betrieb Nr. 1 Müller und Söhne ") + text.toString()));
    const std::vector<Case> cases = {
        { "many texts", numberedTexts(600), {} },
        { "many texts alike in their prefixes", alike, {} },
        { "few texts", texts, {} },
        { "numbers", repeated({ 2.5, nan, QVariant(), -0.0, 0.0, 1e300, -1.5 }, 200), {} },
        { "integers", repeated({ qlonglong(3), QVariant(), qlonglong(-1), qlonglong(3), qlonglong(7) }, 200), {} },
        { "mixed kinds", repeated({ qlonglong(3), QStringLiteral("b"), 1.5, QVariant(), QStringLiteral("A") }, 200),
            {} },
        { "two columns", repeated({ qlonglong(1), qlonglong(2), QVariant() }, 300), texts },
        { "all Null", std::vector<QVariant>(50), {} },
        { "no rows", {}, {} },
    };
    for (const Case &c : cases) {
        const ValueColumn first(c.first);
        const ValueColumn second(c.second);
        std::vector<GridColumnKeys> keys;
        keys.emplace_back(first, 0);
        if (!c.second.empty())
            keys.emplace_back(second, 0);
        const int count = int(c.first.size());
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            SCOPED_TRACE(testing::Message() << c.name << (order == Qt::AscendingOrder ? " ascending" : " descending"));
            const QList<Qt::SortOrder> orders = { order, Qt::DescendingOrder };
            const std::vector<int> all = GridSortedRows(count, keys, orders);
            for (const int shown : { 0, 1, 7, count / 2, count, count + 5 }) {
                const std::vector<int> expected(all.begin(), all.begin() + std::min(shown, count));
                ASSERT_EQ(GridFirstSortedRows(count, keys, orders, shown), expected) << shown;
            }
            for (int place = 0; place < count; ++place)
                ASSERT_EQ(GridSortedPosition(count, keys, orders, all[size_t(place)]), place);
        }
    }
}

} // namespace
