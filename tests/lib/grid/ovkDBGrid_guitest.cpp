// The data grid over an in-memory data set: the unbound grid, options and modes mapped to the view, enabling with
// the framework's colours, the entry protocol and the record counter.
#include "lib/grid/ovkDBGrid.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "tests/lib/grid/GridFixture.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The three bytes differ within each value and between the two, so a colour with channels swapped
// on one side, or background taken for text, fails the comparisons in the enable test.
constexpr TColor DISABLE_BACK = 0x123456;
constexpr TColor DISABLE_TEXT = 0x654321;

using Grid = GridFixture;

// Without a data source the grid reports status -1, and the data calls below fall back to a fixed
// answer plus one warning that names the method. StatusIntern and CtrlEnabled can be asked without
// leaving a warning.
TEST_F(Grid, anUnboundGridWarnsAndDoesNothing)
{
    EXPECT_EQ(grid.StatusIntern(), -1);
    EXPECT_EQ(grid.Count(), 0);
    EXPECT_EQ(warnings(), QStringList { QStringLiteral("TovkDBGrid.Count : grid not ok") });
    // Drops the warning from Count, so the list compared at the end holds just the three calls
    // that follow, in call order.
    io.clear();
    grid.gotoFirst();
    grid.enable(false);
    // The refused enable(false) must not touch the flag, so the grid still counts as enabled.
    EXPECT_TRUE(grid.CtrlEnabled());
    // Without data eof answers true, which ends a loop that runs until eof at once.
    EXPECT_TRUE(grid.eof());
    EXPECT_EQ(warnings(),
        (QStringList { QStringLiteral("TovkDBGrid.gotoFirst : grid not ok"),
            QStringLiteral("TovkDBGrid.enable : grid not ok"), QStringLiteral("TovkDBGrid.eof : grid not ok") }));
}

TEST_F(Grid, readsTheDataSetThroughItsModel)
{
    bind(10);
    EXPECT_EQ(grid.StatusIntern(), 0);
    EXPECT_EQ(grid.Count(), 10);
    EXPECT_EQ(grid.DataSource(), &source);
    EXPECT_EQ(grid.dataModel()->dataSet(), ds.get());
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(Grid, recordCounterAndNavigation)
{
    bind(10);
    grid.gotoFirst();
    EXPECT_TRUE(grid.bof());
    // Two steps from record 1 lead to record 3. The counter text and GetFocusedRow count from 1,
    // while the view's index counts from 0, hence 3 and 3 against row 2.
    grid.gotoNext();
    grid.gotoNext();
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("3/10 Sätze"));
    EXPECT_EQ(grid.GetFocusedRow(), 3);
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    grid.gotoLast();
    EXPECT_TRUE(grid.eof());
    // The grid moves the data set's own cursor, so RecNo follows; stepping back from 10 then gives
    // 9 in the counter.
    EXPECT_EQ(ds->RecNo(), 10);
    grid.gotoPrev();
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("9/10 Sätze"));
    // SetFocusedRow takes the same 1-based number that GetFocusedRow returns: 4 is row 3 of the
    // view.
    grid.SetFocusedRow(4);
    EXPECT_EQ(grid.view()->currentIndex().row(), 3);
}

// Being bound to no records differs from being unbound: the status is fine, so navigation stays
// silent, and the counter is an empty text instead of one with zeros.
TEST_F(Grid, navigationWithoutRecordsDoesNothing)
{
    bind(0);
    grid.gotoFirst();
    grid.gotoLast();
    EXPECT_EQ(grid.strRecnoCount(), QString());
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(Grid, modesAndOptionsMapToTheView)
{
    struct Case {
        const char *name;
        TOvkGridOptions start;
        TovkGridModus modus;
        TOvkGridOptions result;
        bool editable;
        QAbstractItemView::SelectionMode selection;
        QHeaderView::ResizeMode columns;
    };
    const TOvkGridOptions none;
    // The start options are set first and the mode then changes them. ovkShowGrid turns an empty
    // set into five options; ovkEditGrid takes ovkReadOnly away, adds ovkCanModify and
    // ovkEditModeable and leaves ovkMultiSelect alone; the last two modes change nothing.
    const QList<Case> cases = {
        { "show on empty", none, ovkShowGrid,
            ovkSortable | ovkIncSearchable | ovkFilterable | ovkGroupable | ovkReadOnly, false,
            QAbstractItemView::SingleSelection, QHeaderView::Interactive },
        { "edit lifts read-only", ovkReadOnly | ovkMultiSelect, ovkEditGrid,
            ovkMultiSelect | ovkCanModify | ovkEditModeable, true, QAbstractItemView::ExtendedSelection,
            QHeaderView::Interactive },
        { "unspecified keeps the set", ovkCanModify | ovkFitColumnsInGridActive, ovkUnspecified,
            ovkCanModify | ovkFitColumnsInGridActive, true, QAbstractItemView::SingleSelection, QHeaderView::Stretch },
        { "dx default keeps read-only", ovkCanModify | ovkReadOnly, ovkDxDefault, ovkCanModify | ovkReadOnly, false,
            QAbstractItemView::SingleSelection, QHeaderView::Interactive },
    };
    bind(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same grid serves all cases, so setting the options must replace the earlier set:
        // ovkMultiSelect from the second case may not turn up in the third result.
        grid.SetovkGridOptions(c.start);
        grid.SetovkGridModus(c.modus);
        EXPECT_EQ(grid.ovkGridOptions(), c.result);
        auto *model = grid.dataModel();
        // ovkCanModify alone is not enough, since ovkReadOnly outranks it: the last case has both
        // and is not editable. The model and the view's edit triggers have to agree on this.
        EXPECT_EQ(model->isEditable(), c.editable);
        EXPECT_EQ(grid.view()->editTriggers() != QAbstractItemView::NoEditTriggers, c.editable);
        EXPECT_EQ(grid.view()->selectionMode(), c.selection);
        EXPECT_EQ(grid.view()->horizontalHeader()->sectionResizeMode(0), c.columns);
        EXPECT_TRUE(grid.view()->verticalHeader()->isVisible() || !grid.isVisible());
        EXPECT_EQ(grid.view()->verticalHeader()->maximumWidth(), 12);
    }
}

// Row numbers up to four digits would want a wider header than the indicator's fixed width: whenever the rows
// come, in either row-height mode, it stays a narrow strip before the cells.
TEST_F(Grid, theIndicatorStaysNarrowWhateverTheRows)
{
    grid.resize(400, 300);
    // The checks below read real geometry, which is settled only once the window is shown and laid
    // out; hence the ASSERT on the exposure.
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (const bool autoHeight : { false, true }) {
        SCOPED_TRACE(autoHeight);
        // Unbinding first makes the 1000 rows arrive anew in each run, the second time at a grid
        // whose indicator already had rows.
        grid.setDataSource(nullptr);
        bind(1000);
        // Both branches are wrapped in TOvkGridOptions because the conditional operator needs one
        // common type for a single option and an empty set.
        grid.SetovkGridOptions(autoHeight ? TOvkGridOptions(ovkAutoHeight) : TOvkGridOptions());
        // Layout work that is still queued has to run before widths and positions are measured.
        QCoreApplication::processEvents();
        const QHeaderView *indicator = grid.view()->verticalHeader();
        EXPECT_EQ(indicator->width(), 12);
        EXPECT_EQ(indicator->sizeHint().width(), 12);
        // The cells begin exactly where the 12 pixels of the indicator end, so a header that is
        // narrow itself but reserves more room would fail here.
        EXPECT_EQ(grid.view()->viewport()->x(), indicator->x() + 12);
    }
}

// The rows of the indicator take the grid's row-height mode, the rows that come after the mode was set as those
// that were there, as the mode goes to fitting the contents and back.
TEST_F(Grid, theIndicatorsRowsTakeTheRowHeightModeWhateverTheRows)
{
    struct Step {
        const char *name;
        int rows;
        bool autoHeight;
        QHeaderView::ResizeMode mode;
    };
    // The steps build on each other: the mode left by one step is in force when the rows of the
    // next arrive. The 20 rows of the fourth step, for example, come while the heights still fit
    // the contents.
    const Step steps[] = {
        { "a few rows", 3, false, QHeaderView::Interactive },
        { "more rows come", 1000, false, QHeaderView::Interactive },
        { "heights fit the contents", 1000, true, QHeaderView::ResizeToContents },
        { "other rows come", 20, true, QHeaderView::ResizeToContents },
        { "heights free again", 20, false, QHeaderView::Interactive },
        { "many rows come", 2000, false, QHeaderView::Interactive },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Rows are exchanged only when their number changes. The third and fifth steps therefore
        // switch the mode over rows already there, while the others bring new rows before the
        // options are set again.
        if (grid.Count() != step.rows) {
            grid.setDataSource(nullptr);
            bind(step.rows);
        }
        grid.SetovkGridOptions(step.autoHeight ? TOvkGridOptions(ovkAutoHeight) : TOvkGridOptions());
        const QHeaderView *indicator = grid.view()->verticalHeader();
        // The rows probed below are computed from step.rows, so a wrong count has to end the test
        // first.
        ASSERT_EQ(indicator->count(), step.rows);
        // First, middle and last row stand for all of them, which for 20 rows means 0, 10 and 19.
        for (const int row : { 0, step.rows / 2, step.rows - 1 })
            EXPECT_EQ(indicator->sectionResizeMode(row), step.mode) << row;
    }
}

TEST_F(Grid, aModeThatIsNoneRaises)
{
    bind(1);
    // The cast forces a value outside the named modes. It is rejected with an exception before it
    // is stored, so the mode read afterwards is still ovkUnspecified.
    EXPECT_EQ(failure([&] { grid.SetovkGridModus(TovkGridModus(7)); }),
        QStringLiteral("TovkDBGrid.SetovkGridModus : _ovkGridModus ungueltig"));
    EXPECT_EQ(grid.ovkGridModus(), ovkUnspecified);
}

TEST_F(Grid, enableKeepsTheDesignedReadOnlyState)
{
    ScopedHost host;
    // The colours are handed over as decimal text, 0x123456 as "1193046". They must be in place
    // before enable(false) applies them.
    host->setGloParam(QStringLiteral("GloColor_Ctrl_Disable_Back"), QString::number(DISABLE_BACK));
    host->setGloParam(QStringLiteral("GloColor_Ctrl_Disable_Text"), QString::number(DISABLE_TEXT));
    bind(2);
    // Each run uses a grid of its own, so the read-only state remembered by one cannot leak into
    // the next.
    for (const bool designedReadOnly : { false, true }) {
        SCOPED_TRACE(designedReadOnly);
        TovkDBGrid other;
        other.setDataSource(&source);
        other.SetovkGridOptions(
            designedReadOnly ? TOvkGridOptions(ovkCanModify | ovkReadOnly) : TOvkGridOptions(ovkCanModify));
        // Kept from before the disabling, as the colour that enabling has to bring back.
        const TColor enabledBack = qColorToColor(other.view()->palette().color(QPalette::Base));
        auto *model = other.dataModel();

        // Disabling adds ovkReadOnly to the options even where the grid was designed as editable,
        // so the option alone does not tell the designed state while the grid is disabled.
        other.enable(false);
        EXPECT_FALSE(other.CtrlEnabled());
        EXPECT_TRUE(other.ovkGridOptions().testFlag(ovkReadOnly));
        EXPECT_FALSE(model->isEditable());
        EXPECT_EQ(qColorToColor(other.view()->palette().color(QPalette::Base)), DISABLE_BACK);
        EXPECT_EQ(qColorToColor(other.view()->palette().color(QPalette::Text)), DISABLE_TEXT);
        // With ClickFocus the Tab key skips the disabled view, but a click still reaches it;
        // StrongFocus below accepts both again.
        EXPECT_EQ(other.view()->focusPolicy(), Qt::ClickFocus);

        other.enable(true);
        EXPECT_TRUE(other.CtrlEnabled());
        // Enabling restores what was designed instead of just clearing ovkReadOnly: in the second
        // run the grid is enabled again and yet stays read-only.
        EXPECT_EQ(other.ovkGridOptions().testFlag(ovkReadOnly), designedReadOnly);
        EXPECT_EQ(model->isEditable(), !designedReadOnly);
        EXPECT_EQ(qColorToColor(other.view()->palette().color(QPalette::Base)), enabledBack);
        EXPECT_EQ(other.view()->focusPolicy(), Qt::StrongFocus);
    }
}

TEST_F(Grid, entryEventsRunAroundTheOperation)
{
    bind(3);
    QStringList calls;
    bool modeDuringEvent = false;
    // This handler leaves done at false, so the grid inserts the record itself, 3 becoming 4, and
    // the after event receives false, written as 0. bNewMode is already set when the before event
    // runs and is cleared once NewEntry returns.
    grid.OnBeforeNewEntry = [&](QObject *, bool &) {
        calls << QStringLiteral("before");
        modeDuringEvent = grid.bNewMode;
    };
    grid.OnAfterNewEntry = [&](QObject *, bool &done) { calls << QStringLiteral("after %1").arg(done); };
    grid.NewEntry();
    EXPECT_EQ(calls, (QStringList { QStringLiteral("before"), QStringLiteral("after 0") }));
    EXPECT_TRUE(modeDuringEvent);
    EXPECT_FALSE(grid.bNewMode);
    EXPECT_EQ(grid.Count(), 4);

    calls.clear();
    // Setting done tells the grid that the handler did the work: no record is added, the count
    // stays 4, yet the after event still runs and sees 1. The new handler replaces the first, so
    // "before" is not noted again.
    grid.OnBeforeNewEntry = [&](QObject *, bool &done) { done = true; };
    grid.NewEntry();
    EXPECT_EQ(calls, QStringList { QStringLiteral("after 1") });
    EXPECT_EQ(grid.Count(), 4);

    calls.clear();
    // Deleting follows the same protocol, with bDeleteMode as its flag. As done is set, the after
    // event is told so.
    grid.OnBeforeDelEntry = [&](QObject *, bool &done) {
        done = true;
        calls << QStringLiteral("del %1").arg(grid.bDeleteMode);
    };
    grid.OnAfterDelEntry = [&](QObject *, bool &done) { calls << QStringLiteral("after del %1").arg(done); };
    grid.DelEntry();
    EXPECT_EQ(calls, (QStringList { QStringLiteral("del 1"), QStringLiteral("after del 1") }));
    EXPECT_FALSE(grid.bDeleteMode);
}

TEST_F(Grid, delEntryAsksAndNoKeepsTheRow)
{
    bind(3);
    grid.SetovkGridOptions(ovkDeleteAskUser);
    bool deleteAsked = false;
    // The after event runs even when the user says no, and bDeleteMode is still set at that
    // moment; it is cleared only afterwards.
    grid.OnAfterDelEntry = [&](QObject *, bool &) { deleteAsked = grid.bDeleteMode; };
    // The answer has to be laid ready beforehand, because the question is asked inside DelEntry.
    io.answer(ovkIO_AnswerNo);
    grid.DelEntry();
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().first().text, QStringLiteral("Wollen Sie den aktuellen Eintrag wirklich löschen?"));
    EXPECT_TRUE(deleteAsked);
    EXPECT_FALSE(grid.bDeleteMode);
    EXPECT_EQ(grid.Count(), 3);
}

TEST_F(Grid, userActionsStopWhenDone)
{
    // Overriding the action's own step makes it countable. The first call has no handler and runs
    // it; in the second the handler sets done, the step is left out and the count stays at 1.
    struct Counting : TovkDBGrid {
        int runs = 0;
        void DoUserAction2() override { ++runs; }
    } counting;
    counting.UserAction2();
    counting.OnUserAction2 = [](QObject *, bool &done) { done = true; };
    counting.UserAction2();
    EXPECT_EQ(counting.runs, 1);
}

TEST_F(Grid, refreshColumnsCutsWideColumns)
{
    struct Case {
        int gridWidth;
        int columns;
        int expected;
    };
    // A column 1200 wide is cut to 1000 in a grid of 1500 and to 500 in one of 700. A column that
    // is the only one visible is left at 1200, although it is wider than its grid.
    for (const Case &c : { Case { 1500, 5, 1000 }, Case { 700, 5, 500 }, Case { 700, 1, 1200 } }) {
        SCOPED_TRACE(c.gridWidth);
        const std::unique_ptr<TDataSet> data = makeNumbered(2);
        // Hiding the fields from index c.columns on leaves that many visible, which is what
        // separates the last two cases.
        for (int f = c.columns; f < data->FieldCount(); ++f)
            data->Fields(f)->setVisible(false);
        data->Open();
        // Declared after the data set and before the grid: locals are destroyed in reverse order,
        // so the grid goes before its source and the source before its data.
        TDataSource columnsSource;
        columnsSource.setDataSet(data.get());
        TovkDBGrid sized;
        sized.setDataSource(&columnsSource);
        sized.resize(c.gridWidth, 300);
        sized.view()->setColumnWidth(0, 1200);
        sized.refreshColumns();
        EXPECT_EQ(sized.view()->columnWidth(0), c.expected);
    }
}

TEST_F(Grid, columnAccess)
{
    bind(3);
    // Before a cell is focused the column index is -2, there is no field and the copied text is
    // empty. None of this counts as an error, as the empty warning list further down shows.
    EXPECT_EQ(grid.GetFocusedColumnIdx(), -2);
    EXPECT_EQ(grid.focusedField(), nullptr);
    EXPECT_EQ(grid.CopySelectedCellContent(false), QString());
    grid.gotoFirst();
    grid.gotoNext();
    grid.SetFocusedColumn(1);
    EXPECT_EQ(grid.GetFocusedColumnIdx(), 1);
    EXPECT_EQ(grid.focusedField()->FieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(grid.CopySelectedCellContent(false), QStringLiteral("B"));
    // Field names are found regardless of case: "name" gives the index of NAME.
    EXPECT_EQ(grid.GetFieldIndex(QStringLiteral("name")), 1);
    EXPECT_TRUE(warnings().isEmpty());

    EXPECT_EQ(grid.FindColumnByFieldName(QStringLiteral("FEHLT"), true), -1);
    // An index beyond the columns is refused with a warning and leaves the focus where it was, on
    // column 1.
    grid.SetFocusedColumn(9);
    EXPECT_EQ(warnings(),
        (QStringList { QStringLiteral("TovkDBGrid.FindColumnByFieldName : Feld nicht gefunden : FEHLT"),
            QStringLiteral("TovkDBGrid.SetFocusedColumn : ColumnIdx nicht gueltig : 9") }));
    EXPECT_EQ(grid.GetFocusedColumnIdx(), 1);
}

TEST_F(Grid, doubleClickEditsOnlyWhileEnabled)
{
    bind(2);
    int edits = 0;
    grid.OnBeforeEditEntry = [&](QObject *, bool &) { ++edits; };
    EXPECT_EQ(grid.InitAfterLoaded(), 0);
    // A second initialisation must not connect the double click again; otherwise the single signal
    // below would count two edits.
    grid.InitAfterLoaded();
    const QModelIndex cell = grid.view()->model()->index(0, 0);
    Q_EMIT grid.view()->doubleClicked(cell);
    EXPECT_EQ(edits, 1);
    grid.enable(false);
    // The view's signal still arrives while the grid is disabled, so it is the grid that has to
    // ignore it.
    Q_EMIT grid.view()->doubleClicked(cell);
    EXPECT_EQ(edits, 1);
}

// A form that handles the double click of the grid's view itself, before or after the grid was initialised, gets
// it alone: the grid's edit does not run as well.
TEST_F(Grid, aDoubleClickTheFormHandlesItselfEditsNothing)
{
    // Says when the form connects its own handler. The last value matters because a grid that
    // decided at initialisation could not know of a handler added later; the decision must fall
    // when the click comes.
    enum class Own { None, BeforeInit, AfterInit };
    const struct {
        const char *name;
        Own own;
        int handled;
        int edits;
    } cases[] = {
        { "the form handles none", Own::None, 0, 1 },
        { "handled before the grid was initialised", Own::BeforeInit, 1, 0 },
        { "handled after the grid was initialised", Own::AfterInit, 1, 0 },
    };
    bind(2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TovkDBGrid formGrid;
        formGrid.setDataSource(&source);
        int handled = 0;
        int edits = 0;
        formGrid.OnBeforeEditEntry = [&](QObject *, bool &) { ++edits; };
        const auto handle = [&] {
            // With formGrid as the context object the connection ends with the grid, before the
            // counters it refers to, which are declared later, could be used again.
            QObject::connect(formGrid.view(), &QAbstractItemView::doubleClicked, &formGrid, [&] { ++handled; });
        };
        if (c.own == Own::BeforeInit)
            handle();
        formGrid.InitAfterLoaded();
        if (c.own == Own::AfterInit)
            handle();
        Q_EMIT formGrid.view()->doubleClicked(formGrid.view()->model()->index(0, 0));
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(edits, c.edits);
    }
}

TEST_F(Grid, anExceptionInTheDoubleClickStaysInside)
{
    bind(2);
    grid.InitAfterLoaded();
    // An exception must not travel through Qt's signal delivery. The grid catches it and reports
    // it as a message; if it escaped, the emit below would throw out of the test.
    grid.OnBeforeEditEntry = [](QObject *, bool &) { throw Exception(QStringLiteral("kaputt")); };
    Q_EMIT grid.view()->doubleClicked(grid.view()->model()->index(0, 0));
    EXPECT_FALSE(io.messages().isEmpty());
}

TEST_F(Grid, mousePressesAreNoted)
{
    bind(2);
    const auto send = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, modifiers);
        // An item view receives its mouse events at the viewport, not at the view itself.
        // sendEvent delivers at once, so the flags can be read directly afterwards.
        QCoreApplication::sendEvent(grid.view()->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::ShiftModifier);
    EXPECT_TRUE(grid.bMouseDown);
    EXPECT_TRUE(grid.ovkShiftdown);
    // ovkShiftdown follows the modifiers of the latest mouse event, not the button: a release with
    // Shift keeps it set, one without clears it.
    send(QEvent::MouseButtonRelease, Qt::ShiftModifier);
    EXPECT_TRUE(grid.ovkShiftdown);
    send(QEvent::MouseButtonRelease, Qt::NoModifier);
    EXPECT_FALSE(grid.ovkShiftdown);
}

TEST_F(Grid, valueListsOfSelectedAndAllRecords)
{
    bind(4);
    grid.setMultiselectOn();
    grid.SetFocusedRow(2);
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("B"));
    auto *selection = grid.view()->selectionModel();
    grid.ClearSelection();
    // With nothing selected the list falls back to the focused record, so the result is again B.
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("B"));
    // Enabling the controls again resets the model, and the view selects the focused record anew.
    grid.ClearSelection();
    selection->select(grid.view()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(grid.view()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.SelectedCount(), 2);
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("A,C"));
    grid.SetovkGridOptions(grid.ovkGridOptions() | ovkLoadAllRecords);
    grid.ClearSelection();
    selection->select(grid.view()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(grid.view()->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("A,C"));
    // All records are listed although only two rows are selected.
    EXPECT_EQ(grid.getAllAsList(QStringLiteral("ID"), QStringLiteral(";")), QStringLiteral("1;2;3;4"));
    EXPECT_TRUE(warnings().isEmpty());

    // An unknown field gives an empty text, and the warning carries the name getSelectedAsList
    // here too.
    EXPECT_EQ(grid.getAllAsList(QStringLiteral("FEHLT"), QStringLiteral(";")), QString());
    EXPECT_EQ(warnings(),
        QStringList { QStringLiteral("TovkDBGrid.getSelectedAsList : Field-Spalte nicht gefunden : FEHLT") });
}

TEST_F(Grid, aSelectedRecordWithoutBookmarkIsCountedAsNotProcessed)
{
    bind(3);
    grid.setMultiselectOn();
    grid.selectAll();
    // The frozen model still shows the deleted last record as selected.
    ds->DisableControls();
    ds->Last();
    ds->Delete();
    // Three rows are selected but only two records remain: A and B are delivered, and the third is
    // skipped with a warning and counted in the error, 1 of 3.
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("A,B"));
    ds->EnableControls();
    EXPECT_EQ(warnings(), QStringList { QStringLiteral("TovkDBGrid.getSelectedAsList : Bookmark not valid") });
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { QStringLiteral("1 von 3 wurden nicht verarbeitet.") });
}

} // namespace
