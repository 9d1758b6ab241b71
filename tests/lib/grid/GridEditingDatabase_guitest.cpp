// Editing a query's rows on PostgreSQL through a data grid that shows them sorted: the record the clerk sees
// focused is the one the data set holds, also after the server refused the change of the record he left.
#include "lib/grid/ovkDBGrid.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

constexpr int NAME = 1;
constexpr int BETRAG = 2;

class EditingDatabase : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE vis_grid_edit (id integer PRIMARY KEY, name varchar(40) NOT NULL,"
                 " betrag numeric(12,2))");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec("TRUNCATE vis_grid_edit; INSERT INTO vis_grid_edit VALUES (1, 'Berta', 10), (2, 'Anton', 20),"
                 " (3, 'Dora', 30), (4, 'Cäsar', 40)");
        session.Server = db->conninfo();
        session.Connect();
        query.Session = &session;
        query.setSQL("select id, name, betrag from vis_grid_edit order by id");
        query.KeyFields = "ID";
        query.Open();
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.SetovkGridModus(ovkEditGrid);
        grid.SetovkGridOptions(grid.ovkGridOptions() | ovkSortable | ovkLoadAllRecords);
        grid.setSortColumns({ { NAME, Qt::AscendingOrder } });
        grid.resize(500, 300);
        activateWindow(&grid);
    }
    QTableView *view() const { return grid.view(); }
    // Types the text over the cell's value, as a person does after F2, and leaves the editor with Enter.
    void typeInto(int viewRow, int column, const QString &text)
    {
        typeOnly(viewRow, column, text);
        typeWindowKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier);
        QApplication::processEvents();
    }
    // The same with the editor left open.
    void typeOnly(int viewRow, int column, const QString &text)
    {
        view()->setFocus();
        view()->setCurrentIndex(view()->model()->index(viewRow, column));
        view()->edit(view()->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view()->viewport()->isAncestorOf(editor));
        typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
        typeWindowKey(editor, Qt::Key_Delete, Qt::NoModifier);
        for (const QChar ch : text)
            typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
    }
    static void click(QWidget *widget, const QPoint &at)
    {
        QMouseEvent press(
            QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }
    // Opens the filter drop-down of the column's header and clicks its entry with the text.
    void chooseFilter(int column, const QString &entry)
    {
        QHeaderView *header = view()->horizontalHeader();
        click(header->viewport(), QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions())
            if (action->text() == entry) {
                click(menu, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
        FAIL() << "no entry " << entry.toStdString();
    }
    // The ID of the record in the view's focused row.
    int focusedId() const
    {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? view()->model()->index(current.row(), 0).data().toInt() : -1;
    }
    int selectedId() const
    {
        QSet<int> ids;
        for (const QModelIndex &index : view()->selectionModel()->selectedIndexes())
            ids << view()->model()->index(index.row(), 0).data().toInt();
        return ids.size() == 1 ? *ids.begin() : -1;
    }

    static TestDatabase *db;
    InstalledScriptedIO io;
    TOraSession session;
    TOraQuery query;
    TDataSource source;
    TovkDBGrid grid;
};
TestDatabase *EditingDatabase::db = nullptr;

// The server refuses the emptied name when the clerk leaves the record by the arrow key or a click on another one:
// the error is shown and the focus stays on the record that still holds the change, so that what he types or deletes
// next goes to the record he sees.
TEST_F(EditingDatabase, aRecordWhoseChangeTheServerRefusedStaysFocused)
{
    struct Case {
        const char *name;
        std::function<void()> leave;
    };
    const QList<Case> cases = {
        { "arrow key", [this] { typeWindowKey(view(), Qt::Key_Down, Qt::NoModifier); } },
        { "click",
            [this] {
                const QPoint at = view()->visualRect(view()->model()->index(2, NAME)).center();
                QMouseEvent press(QEvent::MouseButtonPress, at, view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view()->viewport(), &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(view()->viewport(), &release);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        io.clear();
        // Anton, Berta, Cäsar, Dora: Anton's name emptied.
        typeInto(0, NAME, QString());
        ASSERT_EQ(query.State(), TDataSetState::dsEdit);
        c.leave();
        QApplication::processEvents();
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
        EXPECT_EQ(query.State(), TDataSetState::dsEdit);
        EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 2);
        EXPECT_EQ(focusedId(), 2);
        EXPECT_EQ(selectedId(), 2);

        // What he types next goes into the record he sees, which the server then takes.
        typeInto(view()->currentIndex().row(), NAME, QStringLiteral("Anna"));
        EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 2);
        query.Post();
        session.Commit();
        EXPECT_EQ(db->scalar("SELECT string_agg(name, ',' ORDER BY id) FROM vis_grid_edit"),
            QStringLiteral("Berta,Anna,Dora,Cäsar"));
        db->exec("UPDATE vis_grid_edit SET name = 'Anton' WHERE id = 2");
        query.Close();
        query.Open();
    }
}

// A name typed into a cell whose editor is still open goes into its record when the clerk then picks a value of
// another column's filter drop-down, or "(Alle)", in the header, which takes no focus from the editor, instead of
// going with the editor when the filter changes the rows.
TEST_F(EditingDatabase, theFilterDropDownKeepsTheTextOfTheOpenCellEditor)
{
    grid.setAutoFilterOn(true);
    // Anton, Berta, Cäsar, Dora.
    const QString antons = view()->model()->index(0, BETRAG).data().toString();
    typeOnly(0, NAME, QStringLiteral("Anna"));
    chooseFilter(BETRAG, antons);
    EXPECT_EQ(view()->model()->rowCount(), 1);
    EXPECT_EQ(view()->model()->index(0, NAME).data().toString(), QStringLiteral("Anna"));

    typeOnly(0, NAME, QStringLiteral("Anne"));
    chooseFilter(BETRAG, QStringLiteral("(Alle)"));
    EXPECT_EQ(view()->model()->rowCount(), 4);
    query.CheckBrowseMode();
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT name FROM vis_grid_edit WHERE id = 2"), QStringLiteral("Anne"));
}

// A text a cell's field cannot take (letters for an amount) is refused with the field's message, and the cell keeps
// its amount, instead of the editor closing as if the text had been taken while the record kept its old value.
TEST_F(EditingDatabase, aTextTheFieldRefusesIsReported)
{
    typeInto(0, BETRAG, QStringLiteral("zwanzig"));
    // The message comes once the editor has closed.
    QApplication::processEvents();
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).first().contains(QStringLiteral("zwanzig")))
        << io.texts(QStringLiteral("Error")).first().toStdString();
    EXPECT_EQ(query.FieldByName("BETRAG")->AsFloat(), 20.0);

    // A text it takes is written without a word.
    typeInto(0, BETRAG, QStringLiteral("21,5"));
    query.CheckBrowseMode();
    session.Commit();
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(db->scalar("SELECT betrag FROM vis_grid_edit WHERE id = 2"), QStringLiteral("21.50"));
}

// Esc in the row being edited, once its cell editor is closed, takes back what the clerk typed into the row: the
// record shows its stored values again and leaving it writes nothing, instead of the change going to the server with
// the next step to another row.
TEST_F(EditingDatabase, escTakesBackTheChangesOfTheRowBeingEdited)
{
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    const QList<Case> cases = {
        { "one cell", [this] { typeInto(0, NAME, QStringLiteral("Anna")); } },
        { "two cells",
            [this] {
                typeInto(0, NAME, QStringLiteral("Anna"));
                typeInto(view()->currentIndex().row(), BETRAG, QStringLiteral("99"));
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_EQ(query.State(), TDataSetState::dsEdit);
        typeWindowKey(view(), Qt::Key_Escape, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(query.FieldByName("NAME")->AsString(), QStringLiteral("Anton"));
        EXPECT_EQ(view()->model()->index(0, NAME).data().toString(), QStringLiteral("Anton"));
        typeWindowKey(view(), Qt::Key_Down, Qt::NoModifier);
        QApplication::processEvents();
        session.Commit();
        EXPECT_EQ(db->scalar("SELECT string_agg(name || '=' || betrag, ',' ORDER BY id) FROM vis_grid_edit"),
            QStringLiteral("Berta=10.00,Anton=20.00,Dora=30.00,Cäsar=40.00"));
        typeWindowKey(view(), Qt::Key_Up, Qt::NoModifier);
        QApplication::processEvents();
    }
}

} // namespace
