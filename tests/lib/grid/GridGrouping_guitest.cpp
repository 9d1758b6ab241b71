// Grouping and summaries of the data grid over an in-memory data set: group rows with counts and sums, expand
// and collapse, the footer, and the focus on a record inside a collapsed group.
#include "tests/lib/grid/GridViewFixture.h"

#include "tests/support/ScopedDebugMode.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Binds six records to a grid, groups them and compares the rows shown in the view with texts
// worked out by hand. Records are 3 for Nord and 3 for Süd, each split again by DELETED, so the
// fully open view has 2 + 4 + 6 = 12 rows. Tests address rows by view position, which shifts
// whenever a group above opens or closes. The data set's order, 1 to 6, differs from the grouped
// order 4, 6, 2, 1, 5, 3, so mixing up the two shows in the results.
class Grouping : public GridOverDataSet {
protected:
    const GridSummaryItem COUNT { NAME, GridSummaryKind::Count, QStringLiteral("0 Einträge") };
    const GridSummaryItem SUM { BETRAG, GridSummaryKind::Sum, QStringLiteral("0.00") };

    void SetUp() override
    {
        // Nord sums to 10.0 + 0.1 + 0.2 = 10.30 and Süd to 1.25 + 2.5 = 3.75. Record 5 has no
        // BETRAG: it is counted, but adds nothing to the sum and is no part of the average.
        bind(
            {
                { 1, "Süd", 0, 1.25, QVariant() },
                { 2, "Nord", 1, 10.0, QVariant() },
                { 3, "Süd", 1, 2.5, QVariant() },
                { 4, "Nord", 0, 0.1, QVariant() },
                { 5, "Süd", 0, QVariant(), QVariant() },
                { 6, "Nord", 0, 0.2, QVariant() },
            },
            ovkGroupable | ovkLoadAllRecords);
    }
    // Two levels: NAME with count and sum, DELETED with sum only.
    void groupByNameAndDeleted()
    {
        grid.setGroupColumns({ NAME, DELETED });
        // Summary items belong to the column grouped by, so the second level shows no count unless
        // it is given one.
        grid.setGroupSummaryItems(NAME, { COUNT, SUM });
        grid.setGroupSummaryItems(DELETED, { SUM });
    }
    // In the ID column a record shows its number and a group row its whole caption, so one list
    // tells both apart.
    QStringList rowTexts() const { return shown(ID); }
};

TEST_F(Grouping, groupRowsCountOnlyOnTheFirstLevelAndSumPerGroup)
{
    groupByNameAndDeleted();
    EXPECT_EQ(grid.GroupColumnCount(), 2);
    EXPECT_EQ(rowTexts(), (QStringList { "NAME : Nord (3 Einträge, 10,30)", "NAME : Süd (3 Einträge, 3,75)" }));
    grid.fullExpand();
    EXPECT_EQ(rowTexts(),
        (QStringList { "NAME : Nord (3 Einträge, 10,30)", "    DELETED : 0 (0,30)", "4", "6", "    DELETED : 1 (10,00)",
            "2", "NAME : Süd (3 Einträge, 3,75)", "    DELETED : 0 (1,25)", "1", "5", "    DELETED : 1 (2,50)", "3" }));
    EXPECT_EQ(grid.groupRowLevel(1), 1);
    // The value comes back as a number, without the format's "Einträge".
    EXPECT_EQ(grid.groupSummaryValue(0, 0), QVariant(3));
}

// Texts that differ only in case form one group, shown with its first row's text; Null forms the first group.
TEST_F(Grouping, textsEqualButForCaseFormOneGroup)
{
    bind(
        {
            { 1, "süd", 0, 1.0, QVariant() },
            { 2, "Nord", 0, 2.0, QVariant() },
            { 3, QVariant(), 0, 4.0, QVariant() },
            { 4, "SÜD", 0, 8.0, QVariant() },
            { 5, "Süd", 0, 16.0, QVariant() },
        },
        ovkGroupable | ovkLoadAllRecords);
    grid.setGroupColumns({ NAME });
    // 1 + 8 + 16 = 25 for the three spellings; the caption is "süd" because record 1 comes first.
    grid.setGroupSummaryItems(NAME, { SUM });
    grid.fullExpand();
    EXPECT_EQ(rowTexts(),
        (QStringList { "NAME :  (4,00)", "3", "NAME : Nord (2,00)", "2", "NAME : süd (25,00)", "1", "4", "5" }));
}

TEST_F(Grouping, theRowsOfAGroupAlignTheirNumbersRight)
{
    grid.setGroupColumns({ NAME });
    grid.fullExpand();
    const QAbstractItemModel *shownRows = grid.view()->model();
    const auto horizontal = [&](int row, int column) {
        return Qt::Alignment(shownRows->index(row, column).data(Qt::TextAlignmentRole).toInt())
            & Qt::AlignHorizontal_Mask;
    };
    // Makes sure that row 1 is a record, the first one under Nord, before its alignment is read.
    ASSERT_EQ(shownRows->index(1, ID).data().toString(), "2");
    EXPECT_EQ(horizontal(1, ID), Qt::AlignRight);
    EXPECT_EQ(horizontal(1, BETRAG), Qt::AlignRight);
    EXPECT_EQ(horizontal(1, NAME), Qt::AlignLeft);
}

TEST_F(Grouping, groupMinimaAndMaximaFollowTheGridsOrder)
{
    grid.setGroupColumns({ DELETED });
    // The average of group 0 is (1.25 + 0.1 + 0.2) / 3 = 0.52; dividing by all four records would
    // give 0.39. In group 1 the maximum is 10, not 2.5, so numbers are compared by value and not
    // as text. An empty format shows the value as it is.
    grid.setGroupSummaryItems(DELETED,
        { { BETRAG, GridSummaryKind::Min, QString() }, { BETRAG, GridSummaryKind::Max, QString() },
            { NAME, GridSummaryKind::Min, QString() }, { NAME, GridSummaryKind::Max, QString() },
            { BETRAG, GridSummaryKind::Average, QStringLiteral("0.00") } });
    EXPECT_EQ(rowTexts(),
        (QStringList { "DELETED : 0 (0,1, 1,25, Nord, Süd, 0,52)", "DELETED : 1 (2,5, 10, Nord, Süd, 6,25)" }));
}

TEST_F(Grouping, collapseAndExpandOneGroupOrAll)
{
    groupByNameAndDeleted();
    int nestingSeen = 0;
    // Reads the nesting counter while the rows are being inserted: it is 1 inside the operation
    // and back to 0 afterwards.
    QObject::connect(grid.view()->model(), &QAbstractItemModel::rowsInserted, &grid,
        [&] { nestingSeen = grid.iExpandCollapsCount; });
    grid.setGroupExpanded(1, true);
    EXPECT_EQ(nestingSeen, 1);
    EXPECT_FALSE(grid.IsInExpandCollapse());
    EXPECT_EQ(rowTexts(),
        (QStringList { "NAME : Nord (3 Einträge, 10,30)", "NAME : Süd (3 Einträge, 3,75)", "    DELETED : 0 (1,25)",
            "    DELETED : 1 (2,50)" }));
    // Row 2 is now the DELETED 0 group of Süd with records 1 and 5, so 4 rows become 6.
    grid.setGroupExpanded(2, true);
    EXPECT_EQ(grid.view()->model()->rowCount(), 6);
    grid.setGroupExpanded(1, false);
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
    // The group keeps its inner state when opened again.
    grid.setGroupExpanded(1, true);
    EXPECT_EQ(grid.view()->model()->rowCount(), 6);
    grid.fullExpand();
    EXPECT_EQ(grid.view()->model()->rowCount(), 12);
    grid.fullCollapse();
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
    EXPECT_FALSE(grid.IsInExpandCollapse());
}

TEST_F(Grouping, keysOpenAndCloseTheFocusedGroup)
{
    groupByNameAndDeleted();
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, ID));
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the view and handled before the call returns, so the checks can follow
        // at once.
        QCoreApplication::sendEvent(grid.view(), &event);
    };
    press(Qt::Key_Right);
    EXPECT_TRUE(grid.isGroupExpanded(1));
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);
    press(Qt::Key_Minus);
    EXPECT_FALSE(grid.isGroupExpanded(1));
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
}

// A group row stands for no record: the commands on the current record leave alone the one the data set still
// stands on, which the clerk does not see marked.
TEST_F(Grouping, recordCommandsOnAGroupRowActOnNoRecord)
{
    groupByNameAndDeleted();
    QStringList calls;
    // The handlers log the record the data set stands on, so a command that got through on the
    // group row would leave an entry.
    grid.OnBeforeEditEntry = [&](QObject *, bool &done) {
        done = true;
        calls << QStringLiteral("edit %1").arg(currentId(*ds));
    };
    grid.OnBeforeDelEntry = [&](QObject *, bool &done) {
        done = true;
        calls << QStringLiteral("del %1").arg(currentId(*ds));
    };
    grid.SetFocusedRow(3);
    grid.EditEntry();
    // Moves the view's mark to the first group row; the two commands after it must add nothing to
    // the log.
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, ID));
    ASSERT_TRUE(grid.isGroupRow(grid.view()->currentIndex().row()));
    grid.EditEntry();
    grid.DelEntry();
    EXPECT_EQ(calls, QStringList { QStringLiteral("edit 3") });
}

TEST_F(Grouping, focusingARecordOpensItsGroups)
{
    groupByNameAndDeleted();
    // SetFocusedRow counts records from 1, viewRowOf from 0: both mean the record with ID 3. Its
    // two groups were closed and must open for it to have a view row.
    grid.SetFocusedRow(3);
    const int row = grid.viewRowOf(2);
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid.view()->currentIndex().row(), row);
    EXPECT_EQ(grid.view()->model()->index(row, ID).data().toString(), QStringLiteral("3"));
    // Records count in view order without the group rows.
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("6/6 Sätze"));
    grid.gotoFirst();
    EXPECT_EQ(currentId(*ds), 4);
}

TEST_F(Grouping, groupingNeedsAllRecordsLoaded)
{
    groupByNameAndDeleted();
    // The group columns are kept while the option is off: the last check finds two group rows
    // without setting them again.
    grid.SetovkGridOptions(ovkGroupable);
    EXPECT_EQ(rowTexts(), (QStringList { "1", "2", "3", "4", "5", "6" }));
    grid.SetovkGridOptions(ovkGroupable | ovkLoadAllRecords);
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
}

TEST_F(Grouping, theFooterShowsWhileItHasItems)
{
    grid.show();
    EXPECT_FALSE(grid.isFooterVisible());
    // Five of the six records have a BETRAG: the sum is 14.05 and the average 14.05 / 5 = 2.81.
    // The count stands on ID and gives 6.
    grid.setFooterSummaryItems({ SUM, { BETRAG, GridSummaryKind::Average, QStringLiteral("0.00") },
        { BETRAG, GridSummaryKind::Max, QString() }, { ID, GridSummaryKind::Count, QString() } });
    EXPECT_TRUE(grid.isFooterVisible());
    EXPECT_EQ(grid.footerSummaryText(0), QStringLiteral("14,05"));
    EXPECT_EQ(grid.footerSummaryText(1), QStringLiteral("2,81"));
    EXPECT_EQ(grid.footerSummaryText(2), QStringLiteral("10"));
    EXPECT_EQ(grid.footerSummaryText(3), QStringLiteral("6"));
    grid.SetovkGridOptions(ovkGroupable);
    EXPECT_FALSE(grid.isFooterVisible());
}

TEST_F(Grouping, theGroupPanelShowsOnlyWithGroupable)
{
    grid.show();
    grid.setShowGroupPanel(true);
    EXPECT_TRUE(grid.ShowGroupPanel());
    // Every change of the options applies the default view options, which hide it.
    grid.SetovkGridOptions(grid.ovkGridOptions());
    EXPECT_FALSE(grid.ShowGroupPanel());
    // Without ovkGroupable the request to show the panel has no effect.
    grid.SetovkGridOptions(ovkLoadAllRecords);
    grid.setShowGroupPanel(true);
    EXPECT_FALSE(grid.ShowGroupPanel());
}

TEST(GridViewUnbound, viewOperationsOfAnUnboundGridWarn)
{
    const ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    TovkDBGrid grid;
    EXPECT_EQ(grid.GroupColumnCount(), 0);
    EXPECT_FALSE(grid.IsBanded());
    EXPECT_FALSE(grid.ShowGroupPanel());
    grid.setShowGroupPanel(true);
    QStringList warnings;
    for (const QString &text : io.texts(QStringLiteral("IntWarn")))
        warnings << text.section(QStringLiteral("  "), 0, 0);
    // The getters still return 0 or false, and the setter warns under its own name. Warnings are
    // compared in the order of the calls.
    EXPECT_EQ(warnings,
        (QStringList { QStringLiteral("TovkDBGrid.GroupColumnCount : grid not ok"),
            QStringLiteral("TovkDBGrid.IsBanded : grid not ok"),
            QStringLiteral("TovkDBGrid.getShowGroupPanel : grid not ok"),
            QStringLiteral("TovkDBGrid.setShowGroupPanel : grid not ok") }));
}

} // namespace
