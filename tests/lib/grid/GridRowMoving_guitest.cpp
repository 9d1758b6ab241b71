// Moving the grid's records on the real cluster: by one place with the running number, reorganising, cutting
// and pasting (the record takes the place of the focused one), copying and pasting (a copy is appended).
#include "lib/data/ovkClientDataSet.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <functional>

class GridRowMoving : public RequestFixture {
public:
    static void SetUpTestSuite()
    {
        createDatabase(
            "CREATE TABLE t_lfd (id varchar(32) PRIMARY KEY, nr integer, txt varchar(10), sid integer UNIQUE,"
            " ins_user varchar(10));"
            "INSERT INTO t_lfd VALUES ('a', 1, 'x', 11, '5'), ('b', 2, 'y', 12, '5'), ('c', 3, 'z', 13, '5'),"
            " ('d', 4, 'w', 14, '5');"
            "DELETE FROM vis_s00; INSERT INTO vis_s00 (dat_id) VALUES (7);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        ds.setName(QStringLiteral("dsLfd"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        ds.setovkKeyField(QStringLiteral("ID"));
        TovkStandardFieldParams &params = *ds.ovkStandardFieldParams();
        params.setHasFieldDeleted(false);
        params.setHasFieldLfdNr(true);
        params.setLfdNrActive(true);
        params.setFieldNameLfdNr(QStringLiteral("NR"));
        ASSERT_EQ(
            data_request(conn.get(), &ds, QStringLiteral("select id, nr, txt, sid, ins_user from t_lfd order by nr"),
                QString(), QString(), true),
            0);
        data()->setIndexFieldNames(QStringLiteral("NR"));
        grid.setDataSource(&ds);
        grid.SetovkGridOptions(ovkCanMove | ovkSortable | ovkLoadAllRecords);
        grid.Loaded();
    }
    TDataSet *data() const { return ds.DataSet(); }
    void sortByNumber()
    {
        grid.setSortColumns({ { grid.FindColumnByFieldName(QStringLiteral("NR"), true), Qt::AscendingOrder } });
    }
    void go(const char *id)
    {
        ASSERT_TRUE(data()->Locate(QStringLiteral("ID"), QString::fromLatin1(id), {}));
        grid.SetFocusedColumn(2);
    }
    QString current() const { return data()->FieldByName(QStringLiteral("ID"))->AsString(); }
    // The records get the numbers 1, 2, ... in the order given.
    void numberInOrder(std::initializer_list<const char *> ids)
    {
        int n = 0;
        for (const char *id : ids) {
            go(id);
            data()->Edit();
            data()->FieldByName(QStringLiteral("NR"))->setAsInteger(++n);
            data()->Post();
        }
    }
    // "id:nr" of every row in the order by the numbers; the cursor stays.
    QString byNumber()
    {
        const TBookmark mark = data()->GetBookmark();
        QStringList rows;
        for (data()->First(); !data()->Eof(); data()->Next())
            rows << data()->FieldByName(QStringLiteral("ID"))->AsString() + u':'
                    + data()->FieldByName(QStringLiteral("NR"))->AsString();
        data()->GotoBookmark(mark);
        return rows.join(u',');
    }

    ScopedDebugMode debugMode;
    TovkDatasource ds;
    TovkDBGrid grid;
};

TEST_F(GridRowMoving, movingNeedsTheNumberColumnSortedAscending)
{
    go("b");
    EXPECT_EQ(grid.moveLfdnrBy(mlmNext), -1);
    EXPECT_EQ(io.texts("Info"),
        QStringList { "Der Eintrag kann nicht verschoben werden.\n"
                      "Bitte sortieren Sie die Tabellenspalte \"NR\" in aufsteigender Reihenfolge." });
    io.clear();
    grid.setSortColumns({ { grid.FindColumnByFieldName(QStringLiteral("NR"), true), Qt::DescendingOrder } });
    EXPECT_FALSE(grid.isLfdnNrActive(true, QString()));
    EXPECT_EQ(io.texts("Info"),
        QStringList { "Bitte sortieren Sie die Tabellenspalte \"NR\" in aufsteigender Reihenfolge." });
    sortByNumber();
    EXPECT_TRUE(grid.isLfdnNrActive(true, QString()));
    EXPECT_EQ(byNumber(), "a:1,b:2,c:3,d:4");
}

TEST_F(GridRowMoving, upAndDownSwapWithTheNeighbourAndTheFirstRowStays)
{
    sortByNumber();
    go("a");
    grid.LfdNrUp();
    EXPECT_EQ(byNumber(), "a:1,b:2,c:3,d:4");
    EXPECT_EQ(current(), "a");
    go("c");
    grid.LfdNrUp();
    EXPECT_EQ(current(), "c");
    EXPECT_EQ(byNumber(), "a:1,c:2,b:3,d:4");
    grid.LfdNrDown();
    grid.LfdNrDown();
    EXPECT_EQ(current(), "c");
    EXPECT_EQ(byNumber(), "a:1,b:2,d:3,c:4");
    grid.LfdNrDown(); // the last row stays
    EXPECT_EQ(byNumber(), "a:1,b:2,d:3,c:4");
}

TEST_F(GridRowMoving, reorganiseNumbersOneToN)
{
    sortByNumber();
    int n = 0;
    for (const char *id : { "a", "b", "c", "d" }) {
        go(id);
        data()->Edit();
        data()->FieldByName(QStringLiteral("NR"))->setAsInteger(n += 5);
        data()->Post();
    }
    go("c");
    grid.LfdNrReorg();
    EXPECT_EQ(byNumber(), "a:1,b:2,c:3,d:4");
    EXPECT_EQ(current(), "a");
}

TEST_F(GridRowMoving, cutAndPasteMovesTheRecordToTheFocusedPlace)
{
    sortByNumber();
    go("d");
    grid.CutCurrentNode();
    go("b");
    int before = 0, after = 0;
    grid.OnBeforeClipPaste = [&](QObject *, bool &) { ++before; };
    grid.OnAfterClipPaste = [&](QObject *, bool &) { ++after; };
    grid.PasteNode();
    EXPECT_EQ(byNumber(), "a:1,d:2,b:3,c:4");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // The record is forgotten after the paste.
    go("a");
    grid.PasteNode();
    EXPECT_EQ(byNumber(), "a:1,d:2,b:3,c:4");
    EXPECT_EQ(before, 1);

    go("a");
    grid.CutCurrentNode();
    go("c");
    grid.PasteNode();
    EXPECT_EQ(byNumber(), "d:1,b:2,c:3,a:4");
}

// The cut record may have moved before the paste (up or down with the running number): it goes to the focused place
// from where it stands now, instead of the walk towards its old place missing it and leaving two rows one number.
// Pasted onto itself, it stays.
TEST_F(GridRowMoving, aCutRecordGoesFromWhereItStandsNowAndStaysWhenPastedOntoItself)
{
    struct Case {
        const char *name;
        const char *cut;
        std::function<void(TovkDBGrid &)> meanwhile;
        int moves;
        const char *target;
        const char *expected;
    };
    const Case cases[] = {
        { "moved up past the target", "c", [](TovkDBGrid &g) { g.LfdNrUp(); }, 2, "a", "a:1,c:2,b:3,d:4" },
        { "moved down past the target", "a", [](TovkDBGrid &g) { g.LfdNrDown(); }, 2, "b", "c:1,a:2,b:3,d:4" },
        { "pasted onto itself", "b", [](TovkDBGrid &) {}, 0, "b", "c:1,a:2,b:3,d:4" },
    };
    sortByNumber();
    // Each case goes on from the order the one before left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        go(c.cut);
        grid.CutCurrentNode();
        for (int i = 0; i < c.moves; ++i)
            c.meanwhile(grid);
        go(c.target);
        grid.PasteNode();
        EXPECT_EQ(byNumber(), QString::fromLatin1(c.expected));
        EXPECT_EQ(current(), QString::fromLatin1(c.cut));
    }
}

TEST_F(GridRowMoving, copyAndPasteAppendsACopy)
{
    sortByNumber();
    go("b");
    grid.CopyCurrentNode();
    go("c");
    bool suppress = true;
    grid.OnBeforeClipPaste = [&](QObject *, bool &done) { done = suppress; };
    grid.PasteNode();
    EXPECT_EQ(data()->RecordCount(), 4);
    go("b");
    grid.CopyCurrentNode();
    go("c");
    suppress = false;
    grid.PasteNode();
    ASSERT_EQ(data()->RecordCount(), 5);
    QStringList copies;
    for (data()->First(); !data()->Eof(); data()->Next())
        if (data()->FieldByName(QStringLiteral("TXT"))->AsString() == u"y")
            copies << data()->FieldByName(QStringLiteral("NR"))->AsString();
    EXPECT_EQ(copies, (QStringList { "2", "3" }));
}

// A column the form shows but does not let the clerk change: the pasted copy leaves it as a new record has it.
TEST_F(GridRowMoving, aPastedCopyLeavesAReadOnlyColumnAlone)
{
    sortByNumber();
    data()->FieldByName(QStringLiteral("TXT"))->setReadOnly(true);
    go("b");
    grid.CopyCurrentNode();
    go("c");
    grid.PasteNode();
    EXPECT_EQ(data()->State(), TDataSetState::dsBrowse);
    ASSERT_EQ(data()->RecordCount(), 5);
    QStringList texts;
    for (data()->First(); !data()->Eof(); data()->Next())
        texts << data()->FieldByName(QStringLiteral("TXT"))->AsString();
    EXPECT_EQ(texts.count(QStringLiteral("y")), 1);
    EXPECT_EQ(texts.count(QString()), 1) << "the copy's read-only column stays empty";
}

// The copy is a new record of its own: it draws its own SID and is stamped with the clerk who made it, so that the
// table takes it beside its source.
TEST_F(GridRowMoving, aPastedCopyHasItsOwnSidAndCreator)
{
    setGlo("GloUserSID", QStringLiteral("42"));
    ds.ovkStandardFieldParams()->setHasFieldSID(true);
    sortByNumber();
    go("b");
    grid.CopyCurrentNode();
    go("c");
    grid.PasteNode();
    ASSERT_EQ(data()->RecordCount(), 5);
    QStringList sids;
    QStringList creators;
    for (data()->First(); !data()->Eof(); data()->Next())
        if (data()->FieldByName(QStringLiteral("TXT"))->AsString() == u"y") {
            sids << data()->FieldByName(QStringLiteral("SID"))->AsString();
            creators << data()->FieldByName(QStringLiteral("INS_USER"))->AsString();
        }
    EXPECT_EQ(sids, (QStringList { "12", "1007" }));
    EXPECT_EQ(creators, (QStringList { "5", "42" }));
    EXPECT_EQ(apply_updates(conn.get(), &ds, QStringLiteral("J"), 0), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_lfd WHERE txt = 'y'")), "2");
    db->exec(QStringLiteral("DELETE FROM t_lfd WHERE sid = 1007"));
}

namespace {

void mouse(QWidget *viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Drags a row by its third cell up over the row below the target onto the target, as a mouse does.
void dragRow(TovkDBGrid &grid, int from, int to)
{
    grid.resize(400, 300);
    grid.show();
    QTableView *view = grid.view();
    const auto at = [&](int row) { return view->visualRect(view->model()->index(row, 2)).center(); };
    mouse(view->viewport(), QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseMove, at(to + 1), Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseMove, at(to), Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseButtonRelease, at(to), Qt::NoButton);
}

// Moves the record onto the target: dragged from its row of the view to the target's, or cut and pasted.
void moveOnto(GridRowMoving &f, bool drag, const char *moved, const char *target, int fromRow, int toRow)
{
    f.go(moved);
    if (drag) {
        dragRow(f.grid, fromRow, toRow);
        return;
    }
    f.grid.CutCurrentNode();
    f.go(target);
    f.grid.PasteNode();
}

} // namespace

TEST_F(GridRowMoving, draggingARecordMovesItToTheRecordItIsDroppedOn)
{
    sortByNumber();
    dragRow(grid, 3, 1);
    EXPECT_EQ(byNumber(), "a:1,d:2,b:3,c:4");
    QTableView *view = grid.view();
    const auto at = [&](int row) { return view->visualRect(view->model()->index(row, 2)).center(); };

    // A click without moving drags nothing.
    mouse(view->viewport(), QEvent::MouseButtonPress, at(0), Qt::LeftButton);
    mouse(view->viewport(), QEvent::MouseButtonRelease, at(0), Qt::NoButton);
    EXPECT_EQ(byNumber(), "a:1,d:2,b:3,c:4");
}

// Rows read in another order than their running numbers (by their key here): cutting and pasting or dragging moves
// the record as the grid shows them, sorted by the numbers, and the rows between shift by one.
TEST_F(GridRowMoving, aRecordMovesInTheOrderOfTheNumbersWhateverOrderTheRowsWereReadIn)
{
    struct Case {
        const char *name;
        bool drag;
    };
    for (const Case &c : { Case { "cut and paste", false }, Case { "drag", true } }) {
        SCOPED_TRACE(c.name);
        data()->setIndexFieldNames(QString());
        // Read by key a, b, c, d; shown by number c, b, a, d.
        numberInOrder({ "c", "b", "a", "d" });
        sortByNumber();
        moveOnto(*this, c.drag, "d", "c", 3, 0);
        EXPECT_EQ(current(), "d");
        EXPECT_EQ(data()->IndexFieldNames(), QString()) << "the rows keep the order they were read in";
        data()->setIndexFieldNames(QStringLiteral("NR"));
        EXPECT_EQ(byNumber(), "d:1,c:2,b:3,a:4");
    }
}

// The grid sorted by another column first and by the numbers within it: the record still moves to the place of the
// record it is dropped on in the order of the numbers, and no number is lost or doubled.
TEST_F(GridRowMoving, aRecordMovesByTheNumbersAlsoUnderASortByAnotherColumnFirst)
{
    struct Case {
        const char *name;
        bool drag;
    };
    for (const Case &c : { Case { "cut and paste", false }, Case { "drag", true } }) {
        SCOPED_TRACE(c.name);
        numberInOrder({ "a", "b", "c", "d" });
        // Shown by text: d (w, 4), a (x, 1), b (y, 2), c (z, 3).
        grid.setSortColumns({ { grid.FindColumnByFieldName(QStringLiteral("TXT"), true), Qt::AscendingOrder },
            { grid.FindColumnByFieldName(QStringLiteral("NR"), true), Qt::AscendingOrder } });
        moveOnto(*this, c.drag, "a", "d", 1, 0);
        EXPECT_EQ(current(), "a");
        EXPECT_EQ(byNumber(), "b:1,c:2,d:3,a:4");
    }
}
