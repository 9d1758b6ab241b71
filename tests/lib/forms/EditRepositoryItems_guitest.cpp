// The edit repository's cells: how the data forms' grids show an amount.
#include "lib/forms/EditRepositoryItems.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// An amount is rounded half away from zero at its 15 significant digits, as the currency edit and a numeric column
// round it, not by the double just below it (2.675 showed as 2,67).
TEST(EditRepositoryItems, theCurrencyCellRoundsAnAmountAsTheCurrencyEditDoes)
{
    const struct {
        double amount;
        const char *shown;
    } cases[] = {
        { 2.675, "2,68" },
        { 1.005, "1,01" },
        { -1234.565, "-1.234,57" },
        { 1234567.5, "1.234.567,50" },
        { 99.995, "100,00" },
        { -0.004, "0,00" },
        { 10, "10,00" },
    };
    const TovkEditRepositoryCurrencyItem item;
    for (const auto &c : cases)
        EXPECT_EQ(item.displayText(c.amount, QLocale::c()), QString::fromLatin1(c.shown)) << c.amount;
}

// The text a grid cell shows through the currency item.
class CurrencyCell : public TovkEditRepositoryCurrencyItem {
public:
    QString shown(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

// A data grid's model gives a field's text as the display role ("1234,5") and its value in a role of its own: the
// cell shows the value as an amount, as it shows whole numbers, instead of the field's text as it is.
TEST(EditRepositoryItems, theCurrencyCellOfADataGridShowsTheFieldsAmount)
{
    const struct {
        QVariant stored;
        const char *shown;
    } cases[] = {
        { 2.675, "2,68" },
        { 1234.5, "1.234,50" },
        { -1234.565, "-1.234,57" },
        { 10.0, "10,00" },
        { QVariant(), "" },
    };
    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("BETRAG"), TFieldType::ftCurrency);
    data.CreateDataSet();
    for (const auto &c : cases) {
        data.Append();
        data.FieldByName(QStringLiteral("BETRAG"))->setValue(c.stored);
        data.Post();
    }
    TDataSource source;
    source.setDataSet(&data);
    const DataSetTableModel model(&source);
    const CurrencyCell item;
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(item.shown(model.index(row, 0)), QString::fromLatin1(cases[row].shown))
            << cases[row].stored.toDouble();
}

} // namespace
