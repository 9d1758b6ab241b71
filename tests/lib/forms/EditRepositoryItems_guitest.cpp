// The edit repository's cells: how the data forms' grids show an amount.
#include "lib/forms/EditRepositoryItems.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/support/QtPrinters.h"

#include <QLineEdit>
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

// An empty cell whose editor is left as it opened stays NULL and its row unedited, instead of the editor's empty
// text going into the field; a text typed in is taken.
TEST(EditRepositoryItems, anEmptyCellLeftAsItOpenedLeavesItsRowUnedited)
{
    const TovkEditRepositoryDateTimeItem dateTime;
    const TovkEditRepositoryCurrencyItem currency;
    const TovkEditRepositoryMemoButtonItem memo;
    const struct {
        const char *name;
        const QStyledItemDelegate *item;
        TFieldType type;
        const char *typed; // nullptr: left as it opened
    } cases[] = {
        { "date-time", &dateTime, TFieldType::ftDateTime, nullptr },
        { "currency", &currency, TFieldType::ftCurrency, nullptr },
        { "memo", &memo, TFieldType::ftWideMemo, nullptr },
        { "memo typed", &memo, TFieldType::ftWideMemo, "Notiz" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDataSet data;
        data.FieldDefs().Add(QStringLiteral("WERT"), c.type);
        data.CreateDataSet();
        data.Append();
        data.Post();
        TDataSource source;
        source.setDataSet(&data);
        DataSetTableModel model(&source);
        model.setEditable(true);
        const QModelIndex cell = model.index(0, 0);
        QWidget view;
        QWidget *editor = c.item->createEditor(&view, QStyleOptionViewItem(), cell);
        c.item->setEditorData(editor, cell);
        if (c.typed) {
            auto *line = qobject_cast<QLineEdit *>(editor);
            ASSERT_NE(line, nullptr);
            line->setText(QString::fromLatin1(c.typed));
            line->setModified(true);
        }
        c.item->setModelData(editor, &model, cell);
        const TField *field = data.FieldByName(QStringLiteral("WERT"));
        EXPECT_EQ(field->AsString(), QString::fromLatin1(c.typed ? c.typed : ""));
        EXPECT_EQ(field->IsNull(), !c.typed);
        EXPECT_EQ(data.State() == TDataSetState::dsEdit, c.typed != nullptr);
    }
}

} // namespace
