// The column auto filter and the band header of the data grid.
#include "lib/grid/GridAutoFilterMenu.h"

#include "tests/lib/grid/GridViewFixture.h"

#include <QHeaderView>
#include <QMenu>

namespace {

// The rows hold Süd twice but not side by side, one NAME without a value, and DELETED 0 in the
// first record only.
class AutoFilter : public GridOverDataSet {
protected:
    void SetUp() override
    {
        bind(
            {
                { 1, "Süd", 0, QVariant(), QVariant() },
                { 2, QVariant(), 1, QVariant(), QVariant() },
                { 3, "Nord", 1, QVariant(), QVariant() },
                { 4, "Süd", 1, QVariant(), QVariant() },
            },
            ovkFilterable | ovkLoadAllRecords);
        // A change of the grid options can switch the drop-downs off, so they are turned on after
        // bind has received the options.
        grid.setAutoFilterOn(true);
    }
    QStringList shownIds() const { return shown(ID); }
};

TEST_F(AutoFilter, columnsFilterByTheirAllowedTexts)
{
    // The texts of one column are alternatives, while several columns must all match. In the case
    // with two columns NAME leaves 1 and 4, DELETED leaves 2, 3 and 4, so only 4 is shown.
    struct Case {
        const char *name;
        QMap<int, QStringList> filters;
        QStringList shown;
    };
    const QList<Case> cases = {
        { "one value", { { NAME, { "Süd" } } }, { "1", "4" } },
        { "blank cells", { { NAME, { "" } } }, { "2" } },
        { "two values", { { NAME, { "Nord", "" } } }, { "2", "3" } },
        { "two columns", { { NAME, { "Süd" } }, { DELETED, { "1" } } }, { "4" } },
        { "no value matches", { { NAME, { "West" } } }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // setColumnFilter touches only its own column, so a criterion on a column that the next
        // case does not name would stay in force.
        grid.clearAutoFilter();
        for (auto it = c.filters.cbegin(); it != c.filters.cend(); ++it)
            grid.setColumnFilter(it.key(), it.value());
        EXPECT_TRUE(grid.isAutoFilterActive());
        EXPECT_EQ(shownIds(), c.shown);
    }
    grid.clearAutoFilter();
    EXPECT_EQ(shownIds(), (QStringList { "1", "2", "3", "4" }));
}

TEST_F(AutoFilter, navigationAndCounterSeeOnlyTheFilteredRecords)
{
    grid.setColumnFilter(NAME, { QStringLiteral("Süd") });
    // Moving steps over hidden rows: from 4 straight to 1, which is the first shown record and
    // therefore bof. The counter uses positions among the shown rows, hence 2/2 for the fourth
    // record.
    grid.gotoLast();
    EXPECT_EQ(currentId(*ds), 4);
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("2/2 Sätze"));
    grid.gotoPrev();
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_TRUE(grid.bof());
    // Count stays the data set's record count.
    EXPECT_EQ(grid.Count(), 4);
}

TEST_F(AutoFilter, theCursorLeavesARecordTheFilterHides)
{
    // Row 3 holds Nord, which the filter for Süd hides; the cursor ends on record 1, which is
    // still shown.
    grid.SetFocusedRow(3);
    grid.setColumnFilter(NAME, { QStringLiteral("Süd") });
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("1/2 Sätze"));
    // A record being edited stays where it is.
    grid.SetFocusedRow(4);
    // Record 4 is Süd and hidden by the filter for Nord, yet the open edit keeps the cursor on it.
    ds->Edit();
    grid.setColumnFilter(NAME, { QStringLiteral("Nord") });
    EXPECT_EQ(currentId(*ds), 4);
    ds->Cancel();
}

TEST_F(AutoFilter, theFilterNeedsAllRecordsLoaded)
{
    grid.setColumnFilter(NAME, { QStringLiteral("Nord") });
    grid.SetovkGridOptions(ovkFilterable);
    EXPECT_EQ(shownIds(), (QStringList { "1", "2", "3", "4" }));
    // The default view options switch the drop-downs off; the criteria stay.
    EXPECT_FALSE(grid.isAutoFilterOn());
    grid.SetovkGridOptions(ovkFilterable | ovkLoadAllRecords);
    EXPECT_EQ(shownIds(), QStringList { "3" });
}

TEST_F(AutoFilter, theDropDownOffersTheColumnsValues)
{
    const GridAutoFilterMenu menus(&grid);
    // A repeated value is offered once. The menu puts "(Alle)" before the choices and labels the
    // blank one "(Leer)", so Nord is entry 2.
    EXPECT_EQ(grid.columnFilterChoices(NAME), (QStringList { "", "Nord", "Süd" }));
    std::unique_ptr<QMenu> menu(menus.menuFor(NAME, nullptr));
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList { "(Alle)", "(Leer)", "Nord", "Süd" }));
    menu->actions().at(2)->trigger();
    EXPECT_EQ(shownIds(), QStringList { "3" });
    std::unique_ptr<QMenu> again(menus.menuFor(NAME, nullptr));
    EXPECT_TRUE(again->actions().at(2)->isChecked());
    again->actions().at(0)->trigger();
    EXPECT_EQ(shownIds(), (QStringList { "1", "2", "3", "4" }));
}

// Numbers and dates are offered in the order of their values, as a sort of the column puts them, not of their texts
// ("10" after "1" and before "9").
TEST_F(AutoFilter, theDropDownOrdersNumbersAndDatesByTheirValues)
{
    // As texts the IDs would come as 1, 10, 2, 9; by value they come as 1, 2, 9, 10.
    bind(
        {
            { 10, "b", 0, 10.25, QDateTime(QDate(2026, 2, 1), QTime(0, 0)) },
            { 9, "a", 0, 9.5, QDateTime(QDate(2026, 10, 1), QTime(0, 0)) },
            { 1, QVariant(), 0, -1.0, QVariant() },
            { 2, "c", 0, QVariant(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)) },
        },
        ovkFilterable | ovkLoadAllRecords);
    grid.setAutoFilterOn(true);
    const struct {
        const char *name;
        int column;
    } cases[] = { { "whole numbers", ID }, { "amounts", BETRAG }, { "dates", DATUM } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetSortOrder(c.column, Qt::AscendingOrder, false);
        // The grid's own sorted column is the reference, so the test need not know how a value is
        // written or where blanks go.
        QStringList sorted = shown(c.column);
        sorted.removeDuplicates();
        EXPECT_EQ(grid.columnFilterChoices(c.column), sorted);
    }
}

// A value's ampersand is no mnemonic: the entry shows the value as it is and chooses it.
TEST_F(AutoFilter, theDropDownShowsValuesWithAmpersandsAsTheyAre)
{
    const QStringList values = { "Müller & Söhne", "Meier &Co", "R&&D", "&" };
    for (int row = 0; row < values.size(); ++row) {
        grid.SetFocusedRow(row + 1);
        ds->Edit();
        ds->FieldByName(QStringLiteral("NAME"))->setAsString(values.at(row));
        ds->Post();
    }
    const GridAutoFilterMenu menus(&grid);
    for (int row = 0; row < values.size(); ++row) {
        SCOPED_TRACE(values.at(row).toStdString());
        std::unique_ptr<QMenu> menu(menus.menuFor(NAME, nullptr));
        QAction *chosen = nullptr;
        // QAction derives iconText from the text with the mnemonic ampersands removed, so it
        // equals the value only if the menu text doubles them: "Meier &Co" has to be entered as
        // "Meier &&Co".
        for (QAction *action : menu->actions())
            if (action->iconText() == values.at(row))
                chosen = action;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        // From the second round on, the value was hidden by the choice before it. The menu still
        // offers it, and choosing it replaces the earlier choice.
        EXPECT_EQ(shownIds(), QStringList { QString::number(row + 1) });
    }
}

TEST_F(AutoFilter, bandsSpanTheirColumnsOverTheHeader)
{
    grid.resize(600, 300);
    grid.show();
    EXPECT_FALSE(grid.IsBanded());
    grid.setBands({ { QStringLiteral("Kopf"), { ID, NAME } }, { QStringLiteral("Rest"), { DELETED } } });
    EXPECT_TRUE(grid.IsBanded());
    const auto *header = grid.findChild<GridBandHeader *>();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isVisible());
    const QRect kopf = header->bandRect(0);
    const QHeaderView *columns = grid.view()->horizontalHeader();
    EXPECT_EQ(kopf.width(), columns->sectionSize(ID) + columns->sectionSize(NAME));
    // QRect::right() is the last pixel column inside the rectangle, so the adjoining band starts
    // one further.
    EXPECT_EQ(header->bandRect(1).left(), kopf.right() + 1);
    grid.setBands({});
    EXPECT_FALSE(grid.IsBanded());
}

} // namespace
