// The data grid over a data source of the real cluster: a new entry is stamped, deleting flags the stored row as
// deleted, deleting hard removes it, ExecForAll finds the selected rows by their key, and cells passed through
// without typing stay as stored.
#include "lib/grid/ovkDBGrid.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

const char *Schema = "CREATE TABLE t_grid (id varchar(32), txt varchar(20), deleted integer, del_user integer,"
                     " del_date timestamp(0));"
                     "CREATE TABLE t_grid_werte (id varchar(32) PRIMARY KEY, txt varchar(20), memo text,"
                     " betrag double precision, menge integer);";
const char *Rows = "DELETE FROM t_grid;"
                   "INSERT INTO t_grid (id, txt, deleted) VALUES ('A', 'eins', 0), ('B', 'zwei', 0), ('C', 'drei', 0);";

} // namespace

class GridDatabase : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(Schema); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QString::fromLatin1(Rows));
        setGlo("GloUserSID", QStringLiteral("42"));
        ds.setName(QStringLiteral("dsGrid"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(
                      conn.get(), &ds, QStringLiteral("select * from t_grid order by id"), QString(), QString(), true),
            0);
        grid.setDataSource(&ds);
        grid.setKeyField(QStringLiteral("ID"));
    }
    void save() { ASSERT_EQ(apply_updates(conn.get(), &ds, QStringLiteral("J"), 0), 0); }
    QString stored() const
    {
        return db->scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted || ':' || coalesce(del_user, 0),"
                                         " ',' ORDER BY id) FROM t_grid"));
    }

    // An editing grid on the one row of t_grid_werte that Values gives; with MemoEditors its memo cells edit in
    // several lines.
    void openWerte(const QString &Values, bool MemoEditors = true)
    {
        db->exec(QStringLiteral("DELETE FROM t_grid_werte; INSERT INTO t_grid_werte VALUES ") + Values);
        werte.setConnection(conn.get());
        werte.SetDataMode(dm_Default);
        ASSERT_EQ(
            data_request(conn.get(), &werte, QStringLiteral("select * from t_grid_werte"), QString(), QString(), true),
            0);
        editGrid.setDataSource(&werte);
        editGrid.SetovkGridModus(ovkEditGrid);
        if (MemoEditors)
            editGrid.setGridColumnMemoProperties();
        editGrid.show();
    }
    void saveWerte()
    {
        ASSERT_EQ(apply_updates(conn.get(), &werte, QStringLiteral("J"), 0), 0);
        conn->commit();
    }

    TovkDatasource ds;
    TovkDBGrid grid;
    TovkDatasource werte;
    TovkDBGrid editGrid;
};

TEST_F(GridDatabase, deletingFlagsTheStoredRowAndHardDeletingRemovesIt)
{
    grid.SetFocusedRow(2);
    grid.DelEntry();
    save();
    EXPECT_EQ(stored(), QStringLiteral("A:0:0,B:-2:42,C:0:0"));

    grid.SetFocusedRow(3);
    grid.DoDelEntry(true);
    save();
    EXPECT_EQ(stored(), QStringLiteral("A:0:0,B:-2:42"));
}

TEST_F(GridDatabase, execForAllChangesTheSelectedRowsFoundByKey)
{
    grid.setMultiselectOn();
    for (const int row : { 0, 2 })
        grid.view()->selectionModel()->select(
            grid.view()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.ExecForAll(true, [](TovkDatasource *source, const QModelIndex &, const QVariant &key, bool &) {
        source->asString(QStringLiteral("txt"), QStringLiteral("gewählt ") + key.toString());
        source->post();
    });
    save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(txt, ',' ORDER BY id) FROM t_grid")),
        QStringLiteral("gewählt A,zwei,gewählt C"));
}

TEST_F(GridDatabase, aNewEntryIsStoredWithAStampedKeyAndNotDeleted)
{
    grid.NewEntry();
    save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_grid WHERE id ~ '^[0-9A-F]{32}$' AND deleted = 0")),
        QStringLiteral("1"));
}

// An editor opened on a cell and left without typing writes nothing: a text with a bare LF, a memo with both line
// ends, a number of 17 digits and an empty cell keep their stored values, and the row has nothing to save.
TEST_F(GridDatabase, cellsPassedThroughWithoutTypingStayAsStored)
{
    openWerte(QStringLiteral(
        "('A', 'a' || chr(10) || 'b', 'x' || chr(13) || chr(10) || 'y' || chr(10) || 'z', 0.30000000000000004, NULL)"));
    QTableView *view = editGrid.view();
    // Each cell's editor opened in turn, as F2 or a click does, and closed by moving on.
    for (int column = 0; column <= view->model()->columnCount(); ++column) {
        const QModelIndex cell = view->model()->index(0, column % view->model()->columnCount());
        view->setCurrentIndex(cell);
        view->edit(cell);
        QApplication::processEvents();
    }
    werte.DataSet()->CheckBrowseMode();
    EXPECT_EQ(werte.clientDataSet()->ChangeCount(), 0);
    saveWerte();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_grid_werte WHERE txt = 'a' || chr(10) || 'b' AND memo"
                                        " = 'x' || chr(13) || chr(10) || 'y' || chr(10) || 'z' AND betrag ="
                                        " 0.30000000000000004 AND menge IS NULL")),
        QStringLiteral("1"));

    // What is typed is written.
    const QModelIndex menge = view->model()->index(0, view->model()->columnCount() - 1);
    view->setCurrentIndex(menge);
    view->edit(menge);
    auto *line = qobject_cast<QLineEdit *>(view->indexWidget(menge));
    ASSERT_TRUE(line);
    line->insert(QStringLiteral("7"));
    view->setCurrentIndex(view->model()->index(0, 0));
    QApplication::processEvents();
    saveWerte();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT menge FROM t_grid_werte")), QStringLiteral("7"));
}

// Typing into a memo cell changes only what was typed: a blank that does not break ("Nr. 12") stays one, instead of
// every such blank of the memo becoming a plain one.
TEST_F(GridDatabase, aMemoTypedIntoKeepsItsNonBreakingBlanks)
{
    openWerte(QStringLiteral("('A', NULL, 'Nr.' || chr(160) || '12 und Nr.' || chr(160) || '13', NULL, NULL)"));
    QTableView *view = editGrid.view();
    const QModelIndex memo = view->model()->index(0, 2);
    view->setCurrentIndex(memo);
    view->edit(memo);
    auto *editor = qobject_cast<QPlainTextEdit *>(view->indexWidget(memo));
    ASSERT_TRUE(editor);
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("!"));
    view->setCurrentIndex(view->model()->index(0, 0));
    QApplication::processEvents();
    saveWerte();
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT memo FROM t_grid_werte")), QString::fromUtf8("Nr.\u00A012 und Nr.\u00A013!"));
}

// A text longer than a line edit's default limit of 32767 characters comes whole into the one-line editor of a cell,
// so that typing into it writes the whole text with what was typed, instead of the text cut at the limit.
TEST_F(GridDatabase, aLongTextTypedIntoInItsOneLineEditorStaysWhole)
{
    openWerte(QStringLiteral("('A', NULL, repeat('x', 40000) || 'Ende', NULL, NULL)"), false);
    QTableView *view = editGrid.view();
    const QModelIndex memo = view->model()->index(0, 2);
    view->setCurrentIndex(memo);
    view->edit(memo);
    auto *line = qobject_cast<QLineEdit *>(view->indexWidget(memo));
    ASSERT_TRUE(line);
    line->home(false);
    line->del();
    line->insert(QStringLiteral("A"));
    view->setCurrentIndex(view->model()->index(0, 0));
    QApplication::processEvents();
    saveWerte();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT length(memo) || ' ' || left(memo, 2) || ' ' || right(memo, 4)"
                                        " FROM t_grid_werte")),
        QStringLiteral("40004 Ax Ende"));
}

// A text typed into a cell whose editor is still open goes into its record before a new entry is appended, instead
// of going with the editor when the rows change.
TEST_F(GridDatabase, aNewEntryKeepsTheTextOfTheOpenCellEditor)
{
    grid.SetovkGridModus(ovkEditGrid);
    grid.resize(400, 200);
    activateWindow(&grid);
    QTableView *view = grid.view();
    view->setCurrentIndex(view->model()->index(0, 1));
    view->edit(view->currentIndex());
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
    typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : QStringLiteral("neu"))
        typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
    grid.NewEntry();
    save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT txt FROM t_grid WHERE id = 'A'")), QStringLiteral("neu"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_grid")), QStringLiteral("4"));
}

// An export hands the grid's hidden columns to the fields as invisible. The grid keeps its columns: after the next
// change of the data a hidden column stays hidden, the shown ones stay shown, and a footer sum stays on its column.
TEST_F(GridDatabase, anExportKeepsTheGridsColumnsThroughTheNextChangeOfTheData)
{
    grid.SetovkGridOptions(ovkLoadAllRecords);
    const auto shown = [this] {
        QStringList captions;
        const QAbstractItemModel *model = grid.view()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (!grid.view()->isColumnHidden(column))
                captions << model->headerData(column, Qt::Horizontal).toString();
        return captions;
    };
    grid.view()->setColumnHidden(grid.FindColumnByFieldName(QStringLiteral("TXT"), true), true);
    grid.setFooterSummaryItems(
        { { grid.FindColumnByFieldName(QStringLiteral("DELETED"), true), GridSummaryKind::Sum, QString() } });
    grid.PrepareForExport();
    const QStringList before = shown();
    ASSERT_FALSE(before.contains(QStringLiteral("TXT")));
    ASSERT_EQ(grid.footerSummaryText(0), QStringLiteral("0"));

    ds.asString(QStringLiteral("txt"), QStringLiteral("geändert"));
    ds.post();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(grid.footerSummaryText(0), QStringLiteral("0"));
    EXPECT_EQ(grid.FindColumnByFieldName(QStringLiteral("TXT"), false), 1);
}

// Requesting the data again closes and opens the data set: the grid keeps the columns the clerk hid, their widths and
// their order, as its layout set them.
TEST_F(GridDatabase, requestingTheDataAgainKeepsTheColumnsHiddenWidthsAndOrder)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    const int txt = grid.FindColumnByFieldName(QStringLiteral("TXT"), true);
    const int deleted = grid.FindColumnByFieldName(QStringLiteral("DELETED"), true);
    grid.view()->setColumnHidden(txt, true);
    grid.view()->setColumnWidth(0, 222);
    header->moveSection(header->visualIndex(deleted), 0);
    const auto state = [&] {
        QStringList columns;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            columns << grid.view()->model()->headerData(column, Qt::Horizontal).toString()
                    + (header->isSectionHidden(column) ? QStringLiteral(" hidden")
                                                       : u' ' + QString::number(header->sectionSize(column)));
        }
        return columns;
    };
    const QStringList before = state();
    ASSERT_EQ(before.size(), 5);
    ASSERT_TRUE(before.contains(QStringLiteral("TXT hidden")));

    ASSERT_EQ(
        data_request(conn.get(), &ds, QStringLiteral("select * from t_grid order by id"), QString(), QString(), true),
        0);
    EXPECT_EQ(state(), before);
}
