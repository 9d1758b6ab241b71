// The filter row over a master grid, offscreen: attaching it and its refusals, the rows becoming filter items of the
// master data source, an unreadable cell, the row commands, showing the items again, the columns following the
// master both ways, the height, check-box columns, and a tree list as master through its interface.
#include "lib/grid/FilterGridLib.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/FilterRowTreeMaster.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString NAME = QStringLiteral("NAME");
const QString BETRAG = QStringLiteral("BETRAG");
const QString DELETED = QStringLiteral("DELETED");
const QString DATUM = QStringLiteral("DATUM");

// A tree list as the filter row sees it: its columns by position, the link and lock it keeps.
class FakeTree : public QObject, public IovkFilterRowTree {
public:
    // Tests set these before attaching and read them afterwards to see what the filter row wrote
    // back.
    QList<FilterRowColumn> columns;
    TovkDBGrid *filterGrid = nullptr;
    int lock = 0;
    bool fit = false;

    void setFilterGrid(TovkDBGrid *Grid) override { filterGrid = Grid; }
    // Hands out a reference, so the filter row counts up and down on the tree's own member and a
    // test can check that it ends at zero.
    int &adjustLock() override { return lock; }
    QList<FilterRowColumn> filterRowColumns() const override { return columns; }
    // Matches by field name, not by position. The check-box flag stays as the tree set it, and a
    // column with an unknown field name changes nothing.
    void setFilterRowColumn(const FilterRowColumn &Column) override
    {
        for (FilterRowColumn &c : columns)
            if (c.FieldName == Column.FieldName)
                c = { c.FieldName, Column.Caption, Column.Width, Column.Visible, c.CheckBox };
    }
    bool fitColumns() const override { return fit; }
    void setFitColumns(bool Fit) override { fit = Fit; }
};

// Holds two chains: masterData, masterSource and the master grid on one side, rows, rowsSource and
// the filter grid on the other. attach() joins them. From then on a change in rows should show up
// as a filter item in masterSource and so narrow the records that masterIds() returns.
class FilterGrid : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests rely on these values: only Schulz has DELETED set to 1, only O'Brien has a
        // quote in the name and the amount 10, and Meier is the one with 1.5.
        masterData = makeDataSet({
            { 1, QStringLiteral("Meier"), 0, 1.5, QDateTime(QDate(2020, 12, 31), QTime(15, 0)) },
            { 2, QStringLiteral("Schulz"), 1, 2.0, QDateTime(QDate(2021, 1, 1), QTime(0, 0)) },
            { 3, QStringLiteral("O'Brien"), 0, 10.0, QDateTime(QDate(2020, 6, 15), QTime(12, 0)) },
        });
        masterSource.setDataSet(masterData.get());
        masterSource.ovkStandardFieldParams()->setEnabled(false);
        master.setDataSource(&masterSource);
        rowsSource.setDataSet(&rows);
        filter.setDataSource(&rowsSource);
    }
    // Not part of SetUp, because several tests first change the master's columns or delegates,
    // which attaching takes over, and others need grids that are not attached.
    void attach() { filter.InitAsFilterGrid(&master, &masterSource); }
    // Cuts each warning at the first double blank and at " . (", so that only the message itself
    // is compared. A text without these marks stays whole.
    QStringList warnings() const
    {
        QStringList texts;
        for (const QString &text : io.texts(QStringLiteral("IntWarn")))
            texts << text.section(QStringLiteral("  "), 0, 0).section(QStringLiteral(" . ("), 0, 0);
        return texts;
    }
    DataSetTableModel *rowsModel() const { return filter.dataModel(); }
    // Types into the filter row's cell of the field in the current row, as the cell editor hands it over.
    void type(const QString &field, const QString &text)
    {
        // The ASSERTs in here leave this helper only; the calling test goes on after a failure.
        const int column = filter.FindColumnByFieldName(field, true);
        ASSERT_GE(column, 0);
        ASSERT_TRUE(rowsModel()->setData(rowsModel()->index(rows.currentViewIndex(), column), text))
            << rowsModel()->lastError().toStdString();
    }
    QString rowId() const { return rows.FieldByName(FILTER_GRID_ID)->AsString(); }
    QList<TovkFilterItem *> rowItems() const
    {
        TovkStringList list;
        // Restricted to items that came from a filter row, so a filter added in another way, such
        // as "ID < 3", does not appear here though it still affects masterIds().
        masterSource.GetFilterItems(&list, { fo_FilterZeile }, false, false);
        QList<TovkFilterItem *> items;
        for (int i = 0; i < list.Count(); ++i)
            items << qobject_cast<TovkFilterItem *>(list.Objects(i));
        return items;
    }
    QList<int> masterIds() const { return viewIds(*masterData); }
    int expectedHeight(int rowCount) const
    {
        // The rows take 0.4 of a row more than their number. With a row height of 30, two rows
        // need 30 * 2.4 = 72, to which the frame, the header and a visible horizontal scroll bar
        // are added.
        const QTableView *view = filter.view();
        return 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height()
            + qRound(view->verticalHeader()->defaultSectionSize() * (rowCount + 0.4))
            + (view->horizontalScrollBar()->isVisible() ? view->horizontalScrollBar()->sizeHint().height() : 0);
    }

    // The order of these members matters. They are destroyed from the bottom up, so the grids go
    // before their data sources, those before the data sets, and the host and the scripted dialogs
    // last.
    ScopedHost host;
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    std::unique_ptr<TDataSet> masterData;
    TovkDatasource masterSource;
    TovkClientDataSet rows;
    TDataSource rowsSource;
    // Parent of the widgets below, which are members and not on the heap. It has to be declared
    // before them: a parent destroyed first would delete its children, and their own destructors
    // would then run a second time.
    QWidget form;
    TovkDBGrid master { &form };
    // The filter grid's container, whose height has to follow the number of filter rows.
    QWidget panel { &form };
    TovkDBGrid filter { &panel };
};

} // namespace

TEST_F(FilterGrid, SetFilterGridRefusesWhatItCannotServe)
{
    // Each object from here on lacks one thing: this grid has no data source, the next a data
    // source without a data set, plainGrid a data set of another type, and inactive has no data
    // set and so cannot be active.
    TovkDBGrid unbound;
    TDataSource empty;
    TovkDBGrid noDataSet;
    noDataSet.setDataSource(&empty);
    auto plain = makeNumbered(1);
    TDataSource plainSource;
    plainSource.setDataSet(plain.get());
    TovkDBGrid plainGrid;
    plainGrid.setDataSource(&plainSource);
    TovkDatasource inactive;
    QWidget stranger;
    // Every case breaks one requirement and keeps the others met, so the code returned can be
    // traced to a single check.
    const struct {
        QObject *master;
        TovkDBGrid *grid;
        TovkDatasource *source;
        int code;
        QString warning;
    } cases[] {
        { &master, &unbound, &masterSource, -1,
            QStringLiteral("TovkDBGrid.SetFilterGrid : die DataSource des Filtergrids muss gesetzt sein") },
        { &master, &noDataSet, &masterSource, -2,
            QStringLiteral("TovkDBGrid.SetFilterGrid : das DataSet des Filtergrids muss gesetzt sein") },
        { &master, &plainGrid, &masterSource, -4,
            QStringLiteral(
                "TovkDBGrid.SetFilterGrid : das DataSet des Filtergrids muss vom Typ TovkClientDataSet sein") },
        { &master, &filter, &inactive, -5,
            QStringLiteral("TovkDBGrid.SetFilterGrid : die DataSource dsMaster muss aktiv sein") },
        { &stranger, &filter, &masterSource, -6,
            QStringLiteral("SetFilterGrid : ungueltige Klasse fuer Master-Control : QWidget") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Drops the warnings of the case before, as warnings() returns all that have been
        // collected.
        io.clear();
        EXPECT_EQ(SetFilterGrid(c.master, c.grid, c.source), c.code);
        EXPECT_EQ(warnings(), QStringList { c.warning });
    }
    // A refusal must leave no link behind in the master.
    EXPECT_FALSE(master.HasFilterGrid());
}

TEST_F(FilterGrid, InitAsFilterGridBuildsTheRowsForTheMaster)
{
    // Width, visibility and caption are changed before attaching, since the test is about the
    // state that attaching copies.
    master.view()->setColumnWidth(master.FindColumnByFieldName(NAME, true), 140);
    master.view()->setColumnHidden(master.FindColumnByFieldName(BETRAG, true), true);
    masterData->FieldByName(NAME)->setDisplayLabel(QStringLiteral("Name"));
    attach();
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_TRUE(filter.isFilterGrid());
    EXPECT_TRUE(master.HasFilterGrid());
    EXPECT_EQ(master.FilterGrid, &filter);
    EXPECT_EQ(filter.ovkGridModus(), ovkEditGrid);
    EXPECT_EQ(filter.ovkGridOptions(), ovkFilterRowGridOptions);
    // Written as name and size in field order. The identity comes first with 32 characters, and
    // all other fields get 250, even ID, BETRAG and DATUM, because a cell holds a typed search
    // text and not a value of the master's type.
    QStringList fields;
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << rows.Fields(i)->FieldName() + u':' + QString::number(rows.Fields(i)->Size());
    EXPECT_EQ(
        fields.join(u' '), QStringLiteral("OVK_FILTER_GRID_ID:32 ID:250 NAME:250 DELETED:250 BETRAG:250 DATUM:250"));
    EXPECT_EQ(rows.FieldByName(NAME)->DataType(), TFieldType::ftWideString);
    // One column per master column, the identity hidden.
    EXPECT_EQ(filter.columncount(), master.columncount());
    // A negative index means that the grid has no such column, although the field exists in the
    // data set.
    EXPECT_LT(filter.FindColumnByFieldName(FILTER_GRID_ID, false), 0);
    const int name = filter.FindColumnByFieldName(NAME, true);
    EXPECT_EQ(rowsModel()->headerData(name, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(filter.view()->columnWidth(name), 140);
    EXPECT_TRUE(filter.view()->isColumnHidden(filter.FindColumnByFieldName(BETRAG, true)));
    EXPECT_EQ(filter.view()->verticalHeader()->isVisible(), master.view()->verticalHeader()->isVisible());
    // One empty row, posted, with its identity.
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.State(), TDataSetState::dsBrowse);
    // 32 upper-case hexadecimal digits, which just fill the identity field.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(rowId()).hasMatch())
        << rowId().toStdString();
    EXPECT_TRUE(filter.bFilterPopMenuOk);
}

TEST_F(FilterGrid, aRowBecomesTheFilterItemOfTheMasterSource)
{
    attach();
    // Taken before typing, to show that the filter item carries the identity of its row.
    const QString id = rowId();
    type(NAME, QStringLiteral("O'Brien"));
    ASSERT_EQ(rowItems().size(), 1);
    const TovkFilterItem *item = rowItems().first();
    EXPECT_EQ(item->ID, id);
    EXPECT_EQ(item->Bezeichnung, QStringLiteral("Filterzeile"));
    EXPECT_FALSE(item->IsSQLFilter);
    // The quote in the name is doubled for the filter expression and % is appended, so the cell
    // finds names that begin with the text.
    EXPECT_EQ(item->Filterstring, QStringLiteral("(NAME like 'O''Brien%'  )"));
    EXPECT_EQ(masterIds(), QList<int> { 3 });
    type(BETRAG, QStringLiteral("10"));
    ASSERT_EQ(rowItems().size(), 1);
    // Both cells of a row go into one item. Its two lists run in parallel, the text at a position
    // belonging to the field at the same position.
    EXPECT_EQ(rowItems().first()->slSuchFelder, (QStringList { NAME, BETRAG }));
    EXPECT_EQ(rowItems().first()->slSuchTexte, (QStringList { QStringLiteral("O'Brien"), QStringLiteral("10") }));
    EXPECT_EQ(masterIds(), QList<int> { 3 });
    type(NAME, QString());
    // A blank counts as empty. With NAME cleared before, no cell has content any more, so the item
    // goes and all three records return.
    type(BETRAG, QStringLiteral(" "));
    EXPECT_TRUE(rowItems().isEmpty());
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2, 3 }));
}

TEST_F(FilterGrid, theEventsAroundADataChangeCanStopIt)
{
    attach();
    QStringList calls;
    // Setting done stops the change. It is true only while calls has one entry, that is for the
    // first change, which therefore creates no filter item and never reaches the event after it.
    // The second change runs through.
    filter.BeforeFilterGridDataChange = [&](QObject *, bool &done) {
        calls << QStringLiteral("before");
        done = calls.size() == 1;
    };
    filter.AfterFilterGridDataChange = [&](QObject *, bool &) { calls << QStringLiteral("after"); };
    type(NAME, QStringLiteral("Meier"));
    EXPECT_TRUE(rowItems().isEmpty());
    // The same text again, yet it still counts as a change and brings the filter that was held
    // back before.
    type(NAME, QStringLiteral("Meier"));
    EXPECT_EQ(rowItems().size(), 1);
    EXPECT_EQ(calls, (QStringList { QStringLiteral("before"), QStringLiteral("before"), QStringLiteral("after") }));
}

TEST_F(FilterGrid, anUnreadableCellRemovesTheRowsFilterAndMarksTheCell)
{
    attach();
    type(NAME, QStringLiteral("Meier"));
    // A year alone is a valid date entry and fits Meier's 31.12.2020. The amount below is typed
    // with a decimal comma and matches his 1.5.
    type(DATUM, QStringLiteral(".2020"));
    type(BETRAG, QStringLiteral("1,5"));
    EXPECT_EQ(masterIds(), QList<int> { 1 });
    // Puts the focus on another column first, so that finding it on BETRAG at the end proves it
    // was moved there.
    filter.SetFocusedColumn(filter.FindColumnByFieldName(NAME, true));
    // Not the date cell to its right alone: the row filters nothing.
    type(BETRAG, QStringLiteral("abc"));
    // The name and the date are still readable, but one bad cell takes the filter of the whole row
    // away, so all records show.
    EXPECT_TRUE(rowItems().isEmpty());
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Falsches Zahlenformat:\r\n>=9999\r\n<=9999\r\n>9999\r\n<9999\r\n9999") });
    // Lets pending events run first, so a focus move that is posted and not made at once is seen
    // too.
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.GetFocusedColumnIdx(), filter.FindColumnByFieldName(BETRAG, true));
}

TEST_F(FilterGrid, rowsComeAndGoWithTheirFilterItems)
{
    attach();
    type(NAME, QStringLiteral("Meier"));
    const QString first = rowId();
    // The new row stays in insert state with an identity of its own, and the height already allows
    // for it before it is posted.
    filter.FilterGridInsert();
    EXPECT_EQ(rows.State(), TDataSetState::dsInsert);
    EXPECT_NE(rowId(), first);
    EXPECT_EQ(filter.height(), expectedHeight(2));
    type(NAME, QStringLiteral("Schulz"));
    rows.Post();
    EXPECT_EQ(rowItems().size(), 2);
    // Rows are alternatives: the records of Meier and of Schulz both appear, whereas the cells
    // within one row must all match.
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2 }));
    // A posted empty row goes unless it is the only one.
    filter.FilterGridInsert();
    // Nothing was typed, so posting removes the row again and both the count and the height return
    // to two.
    rows.Post();
    EXPECT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(filter.height(), expectedHeight(2));
    // Takes the row's filter item away with the row: the one for Schulz goes and record 1 is left.
    filter.FilterGridDelete();
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rowItems().size(), 1);
    EXPECT_EQ(masterIds(), QList<int> { 1 });
    // Deleting the last row leaves an empty one.
    filter.FilterGridDelete();
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_TRUE(rows.FieldByName(NAME)->AsString().isEmpty());
    EXPECT_TRUE(rowItems().isEmpty());
    EXPECT_EQ(rows.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2, 3 }));
}

TEST_F(FilterGrid, deleteAllKeepsTheOtherFiltersOfTheMaster)
{
    attach();
    // A filter that no row stands for. It is joined with AND to the rows, so it must survive when
    // they are cleared.
    masterSource.AddFilter(QStringLiteral("ID < 3"));
    type(NAME, QStringLiteral("Meier"));
    filter.FilterGridInsert();
    type(NAME, QStringLiteral("Schulz"));
    rows.Post();
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2 }));
    // Called on the master, which passes it on to its filter row; one empty row remains there.
    master.ClearFilterGrid();
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_TRUE(rowItems().isEmpty());
    EXPECT_EQ(masterSource.getFilterOfOrigin({}, QStringLiteral(" AND ")), QStringLiteral("ID < 3"));
    // The same records as before, but for another reason: now "ID < 3" alone keeps O'Brien out.
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2 }));
}

TEST_F(FilterGrid, ShowFilterZeilenFilterRebuildsTheRowsFromTheItems)
{
    // A grid without a filter row only warns.
    TovkDBGrid lonely;
    lonely.ShowFilterZeilenFilter();
    EXPECT_EQ(warnings(), QStringList { QStringLiteral("TovkDBGrid.ShowFilterZeilenFilter : FilterGrid ist nil") });
    io.clear();
    attach();
    type(NAME, QStringLiteral("Meier"));
    const QString id = rowId();
    // The data set of the rows has no field GONE, as if the filter had been made when the master
    // still had that column.
    const QStringList fields { NAME, QStringLiteral("GONE") };
    const QStringList texts { QStringLiteral("Sch*"), QStringLiteral("x") };
    const QStringList oneText { QStringLiteral("y") };
    // Fields and texts match in number, so this item can be shown. GONE gives a warning, and NAME
    // still gets its text.
    masterSource.AddFilter(QStringLiteral("NAME like 'Sch%'"), true, QString(), false, fo_FilterZeile, QString(),
        QString(), &fields, &texts, QStringLiteral("B"));
    // Two fields but one text: the pairs cannot be formed, so the item is reported with "2 <> 1"
    // and none of its values are shown.
    masterSource.AddFilter(QStringLiteral("ID = 2"), true, QString(), false, fo_FilterZeile, QString(), QString(),
        &fields, &oneText, QStringLiteral("C"));
    master.ShowFilterZeilenFilter();
    EXPECT_EQ(warnings(),
        (QStringList {
            QStringLiteral("Fehler beim Sichtbarmachen des Filters, Feld nicht (mehr) gefunden: GONE"),
            QStringLiteral(
                "TovkDBGrid.ShowFilterZeilenFilter: Eintraege in SuchFeld- und Suchtext-Liste inkonsistent: 2 <> 1"),
        }));
    QStringList shown;
    const TField *idField = rows.FieldByName(FILTER_GRID_ID);
    const TField *nameField = rows.FieldByName(NAME);
    // Joins the first character of the identity and the name, which is enough to tell the rows
    // apart: "B=Sch*" is the row of the item with the identity B.
    for (int i = 0; i < rows.viewCount(); ++i)
        shown << rows.fieldText(i, idField).left(1) + u'=' + rows.fieldText(i, nameField);
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), (QStringList { id.left(1) + QStringLiteral("=Meier"), QStringLiteral("B=Sch*") }));
    rows.Last();
    // The third row is a fresh empty one and not that of the item C, as its identity has 32
    // characters and not one.
    EXPECT_EQ(rowId().size(), 32);
    EXPECT_TRUE(rows.FieldByName(NAME)->AsString().isEmpty());
    // The rebuild changed no filter.
    EXPECT_EQ(rowItems().size(), 3);
}

TEST_F(FilterGrid, columnsFollowTheMasterAndTheMasterFollowsThem)
{
    attach();
    const int name = master.FindColumnByFieldName(NAME, true);
    // The header signals a changed width, so the filter row follows without any further call.
    master.view()->setColumnWidth(name, 177);
    EXPECT_EQ(filter.view()->columnWidth(filter.FindColumnByFieldName(NAME, true)), 177);
    // A column moved in the master moves in the filter row with its field.
    master.view()->horizontalHeader()->moveSection(master.view()->horizontalHeader()->visualIndex(name), 0);
    EXPECT_EQ(filter.view()->horizontalHeader()->logicalIndex(0), filter.FindColumnByFieldName(NAME, true));
    // The other direction: a width changed in the filter row reaches the master's column of the
    // same field.
    filter.view()->setColumnWidth(filter.FindColumnByFieldName(BETRAG, true), 66);
    EXPECT_EQ(master.view()->columnWidth(master.FindColumnByFieldName(BETRAG, true)), 66);
    // Changes the header does not signal reach the filter row through AdjustFilterGrid.
    master.view()->setColumnHidden(master.FindColumnByFieldName(DELETED, true), true);
    master.SetovkGridOptions(master.ovkGridOptions() | ovkFitColumnsInGridActive);
    master.AdjustFilterGrid(adjReas_ColWidthChanged);
    EXPECT_TRUE(filter.view()->isColumnHidden(filter.FindColumnByFieldName(DELETED, true)));
    EXPECT_TRUE(filter.ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
    // Each grid adjusts the other, with a counter on either side. Both must be back at zero, or a
    // lock taken on the way was not released.
    EXPECT_EQ(filter.iAdjustLock, 0);
    EXPECT_EQ(master.iAdjustLock, 0);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(FilterGrid, theHeightFollowsTheRows)
{
    attach();
    EXPECT_EQ(filter.height(), expectedHeight(1));
    // The surrounding panel takes the same height, so no gap opens between the filter row and what
    // lies below it.
    EXPECT_EQ(panel.height(), expectedHeight(1));
    type(NAME, QStringLiteral("Meier"));
    filter.FilterGridInsert();
    type(NAME, QStringLiteral("Schulz"));
    rows.Post();
    EXPECT_EQ(filter.height(), expectedHeight(2));
}

TEST_F(FilterGrid, aCheckBoxColumnOfTheMasterIsTriStateInTheFilterRow)
{
    // Has to happen before attaching, because the filter row learns there which columns of the
    // master show check boxes.
    master.view()->setItemDelegateForColumn(
        master.FindColumnByFieldName(DELETED, true), new TovkCheckBoxColumn(&master));
    attach();
    const int deleted = filter.FindColumnByFieldName(DELETED, true);
    ASSERT_TRUE(IsCheckBoxColumn(&filter, deleted));
    const auto *column = qobject_cast<TovkCheckBoxColumn *>(filter.view()->itemDelegateForColumn(deleted));
    EXPECT_TRUE(column->AllowGrayed);
    EXPECT_TRUE(column->ImmediatePost);
    // An empty cell shows as grayed, meaning that the field does not filter.
    EXPECT_EQ(column->stateOf(QString()), Qt::PartiallyChecked);
    // A click steps from 0 to 1, on to 2 and back to 0.
    EXPECT_EQ(column->nextText(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(column->nextText(QStringLiteral("1")), QStringLiteral("2"));
    EXPECT_EQ(column->nextText(QStringLiteral("2")), QStringLiteral("0"));
    type(DELETED, QStringLiteral("1"));
    EXPECT_EQ(masterIds(), QList<int> { 2 });
    // 2 stands for the grayed state and adds no condition, so the row has no filter item and all
    // records return.
    type(DELETED, QStringLiteral("2"));
    EXPECT_TRUE(rowItems().isEmpty());
    EXPECT_EQ(masterIds(), (QList<int> { 1, 2, 3 }));
    EXPECT_FALSE(IsCheckBoxColumn(&filter, filter.FindColumnByFieldName(NAME, true)));
}

TEST_F(FilterGrid, aTreeListMasterIsReachedThroughItsInterface)
{
    FakeTree tree;
    // BETRAG stands before NAME, unlike in the master data set, so the order found in the filter
    // row can only come from the tree.
    tree.columns
        = { { BETRAG, QStringLiteral("Betrag"), 80, true, false }, { NAME, QStringLiteral("Name"), 120, true, false } };
    filter.InitAsFilterGrid(&tree, &masterSource);
    EXPECT_EQ(tree.filterGrid, &filter);
    EXPECT_EQ(filter.columncount(), 2);
    EXPECT_FALSE(filter.view()->verticalHeader()->isVisible());
    // Reads the filter grid's columns back in the form the tree delivers them, so order, width and
    // caption can be compared directly.
    const QList<FilterRowColumn> shown = gridColumns(&filter);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).FieldName, BETRAG);
    EXPECT_EQ(shown.at(0).Width, 80);
    EXPECT_EQ(shown.at(1).Caption, QStringLiteral("Name"));
    filter.view()->setColumnWidth(filter.FindColumnByFieldName(NAME, true), 150);
    // The new width has arrived in the tree through setFilterRowColumn.
    EXPECT_EQ(tree.columns.at(1).Width, 150);
    EXPECT_EQ(tree.lock, 0);
    // A plain QObject does not implement the tree interface. The call must notice that and give a
    // warning instead of using it.
    QObject notATree;
    ResizeFilterColsToTree(&filter, &notATree, false);
    EXPECT_EQ(warnings(), QStringList { QStringLiteral("ResizeFilterColsToTree : ungueltiges Objekt") });
}

TEST_F(FilterGrid, downGoesToTheMasterUntilTheRowFiltersThenAppendsOnTheLastRow)
{
    attach();
    form.show();
    filter.view()->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(filter.view(), &down);
    // Asks the form and not the application, since a form knows its focus child even when its
    // window is not active. The row is still empty, so Down leaves it and adds none.
    EXPECT_EQ(form.focusWidget(), master.view());
    EXPECT_EQ(rows.viewCount(), 1);
    type(NAME, QStringLiteral("Meier"));
    QCoreApplication::sendEvent(filter.view(), &down);
    // The row filters now and is the last one, so the same key appends a row. That row is empty
    // and adds no filter item, which leaves one.
    EXPECT_EQ(rows.State(), TDataSetState::dsInsert);
    EXPECT_EQ(rows.viewCount(), 2);
    EXPECT_EQ(rowItems().size(), 1);
}

// Each key on the focused control, as a person types: the first opens the cell's editor, the rest go to it.
void typeOnFocused(const QString &Text)
{
    for (const QChar c : Text) {
        // The focused widget is looked up anew for each key, because the first key moves the focus
        // from the grid to the editor it opens. toLatin1 limits the texts to Latin-1 characters.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCoreApplication::processEvents();
    }
}

TEST_F(FilterGrid, aShownFilterRowTakesASecondRowByItsCommandAndByDownAndFiltersByBoth)
{
    // Both ways must lead to the same result, so the loop below runs the same steps for each.
    const struct {
        const char *how;
        std::function<void()> addRow;
    } ways[] = {
        { "Zeile einfügen", [this] { filter.gridAction(QStringLiteral("actovkFilterGridInsert"))->trigger(); } },
        { "Down on the last row", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); } },
    };
    attach();
    form.show();
    // The keys go to the application's focus widget, which is null as long as no window is active,
    // hence the waiting for the window first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTableView *view = filter.view();
    const int name = filter.FindColumnByFieldName(NAME, true);
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // Brings the filter row back to one empty row, so that the second way does not start with
        // the rows of the first.
        filter.FilterGridDeleteAll();
        QCoreApplication::processEvents();
        view->setFocus(Qt::MouseFocusReason);
        view->setCurrentIndex(view->model()->index(0, name));
        typeOnFocused(QStringLiteral("Meier"));
        // Return closes the editor and hands the text over, after which the master shows Meier
        // alone.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(masterIds(), QList<int> { 1 });

        way.addRow();
        QCoreApplication::processEvents();
        // An ASSERT, because the steps below address the second row and make no sense without it.
        ASSERT_EQ(rows.viewCount(), 2) << "the new row stays";
        EXPECT_EQ(rows.State(), TDataSetState::dsInsert);
        EXPECT_EQ(view->currentIndex().row(), 1);
        // The filter row edits the cell it moves to, so the typing goes on in the new row.
        EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()));
        // Clicks into NAME of the new row, as the text has to go into that column wherever the
        // insertion left the cursor. The click goes to the viewport, which is what receives the
        // mouse in an item view.
        const QPoint cell = view->visualRect(view->model()->index(1, name)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        typeOnFocused(QStringLiteral("Schulz"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows.viewCount(), 2);
        EXPECT_EQ(rowItems().size(), 2);
        EXPECT_EQ(masterIds(), (QList<int> { 1, 2 })) << "Meier or Schulz";
    }
}

TEST_F(FilterGrid, aClickOnTheCheckBoxStepsItAndPostsAtOnce)
{
    master.view()->setItemDelegateForColumn(
        master.FindColumnByFieldName(DELETED, true), new TovkCheckBoxColumn(&master));
    attach();
    const QModelIndex cell = rowsModel()->index(0, filter.FindColumnByFieldName(DELETED, true));
    QAbstractItemDelegate *box = filter.view()->itemDelegateForColumn(cell.column());
    // Handed straight to the delegate, which needs no window. The release of the button is the
    // event that makes a step.
    QMouseEvent click(
        QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Null shows grayed, so the first click unchecks.
    EXPECT_TRUE(box->editorEvent(&click, rowsModel(), QStyleOptionViewItem(), cell));
    EXPECT_EQ(rows.FieldByName(DELETED)->AsString(), QStringLiteral("0"));
    // Back in browse state without a Post from the test, so the click alone has posted the row and
    // set the filter. 0 leaves Meier and O'Brien, and the next click, 1, leaves Schulz.
    EXPECT_EQ(rows.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(masterIds(), (QList<int> { 1, 3 }));
    EXPECT_TRUE(box->editorEvent(&click, rowsModel(), QStyleOptionViewItem(), cell));
    EXPECT_EQ(masterIds(), QList<int> { 2 });
}

TEST_F(FilterGrid, theRowsOutlivingTheirGridCallNothing)
{
    TovkClientDataSet ownRows;
    TDataSource ownSource;
    ownSource.setDataSet(&ownRows);
    // On the heap, so that it can be destroyed while its data set lives on; the fixture's filter
    // grid goes before its rows only at the end of the test.
    auto grid = std::make_unique<TovkDBGrid>();
    grid->setDataSource(&ownSource);
    grid->InitAsFilterGrid(&master, &masterSource);
    grid.reset();
    // From here the data set works on its own. An event still bound to the destroyed grid would be
    // called by one of these three steps.
    ownRows.Append();
    ownRows.FieldByName(NAME)->setAsString(QStringLiteral("Meier"));
    ownRows.Post();
    // The empty row from attaching and the new one. With the grid alive the name would have become
    // a filter item, but now the master has none.
    EXPECT_EQ(ownRows.RecordCount(), 2);
    EXPECT_TRUE(rowItems().isEmpty());
}
