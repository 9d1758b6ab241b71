// The data tree list over an in-memory client data set: options and modes, the tree with both root values and a
// cycle, cut, copy and paste, the move operation and the tree fields it keeps, moving among siblings, the view
// sort, deleting, the walk over all nodes, enabling and designer mode.
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/TreeClipDelegate.h"
#include "tests/lib/grid/TreeListFixture.h"
#include "tests/support/ExceptionMessage.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace {

using TreeList = TreeListFixture;

// a(a1 a2 a3) b(b1(b11)) c, in TV_POS order; the data set holds them in another order.
const QList<TreeRow> SMALL_TREE = { { 3, -1, 2, "c" }, { 1, -1, 0, "a" }, { 12, 1, 1, "a2" }, { 11, 1, 0, "a1" },
    { 13, 1, 2, "a3" }, { 2, -1, 1, "b" }, { 21, 2, 0, "b1" }, { 211, 21, 0, "b11" } };

// Runs each mode over a set of starting options and compares the resulting options with what they
// cause in the model (editable) and in the view (drag and drop).
TEST_F(TreeList, OptionsAndModes)
{
    struct Case {
        const char *name;
        TovkGridModus modus;
        TOvkGridOptions options;
        TOvkGridOptions expected;
        bool editable;
        QAbstractItemView::DragDropMode drag;
        // Expected number of AfterSetovkOptions calls caused by the change of mode alone.
        int events;
    };
    const TOvkGridOptions five
        = ovkCanInsert | ovkCanModify | ovkCanDelete | ovkImmediateAutoEditable | ovkImmediateAutoEditActive;
    // In the last case neither read-only nor any of the five is left, so the options are writable
    // in name while the model is still not editable: that takes ovkCanModify, which show mode has
    // removed.
    const Case cases[] = {
        { "unspecified changes nothing more", ovkUnspecified, ovkCanMove | ovkReadOnly, ovkCanMove | ovkReadOnly, false,
            QAbstractItemView::NoDragDrop, 0 },
        { "edit mode adds the five and drops read-only", ovkEditGrid, ovkEditModeable | ovkReadOnly,
            ovkEditModeable | five, true, QAbstractItemView::NoDragDrop, 1 },
        { "show mode removes the five and is read-only", ovkShowGrid, five | ovkEditModeable,
            ovkEditModeable | ovkReadOnly, false, QAbstractItemView::NoDragDrop, 1 },
        { "moving nodes makes it sortable and writable", ovkShowGrid, ovkCanMove, ovkCanMove | ovkSortable, false,
            QAbstractItemView::DragDrop, 1 },
    };
    build(SMALL_TREE);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int events = 0;
        // Back to the unspecified mode first, so that no case starts in the mode the case before
        // it left. Both calls run before the handler is attached and are therefore not counted.
        t->tree.SetovkGridModus(ovkUnspecified);
        t->tree.SetovkTreeOptions(c.options);
        t->tree.AfterSetovkOptions = [&](QObject *, bool &) { ++events; };
        t->tree.SetovkGridModus(c.modus);
        EXPECT_EQ(t->tree.ovkTreeOptions(), c.expected);
        EXPECT_EQ(t->model().isEditable(), c.editable);
        EXPECT_EQ(t->tree.view()->dragDropMode(), c.drag);
        EXPECT_EQ(events, c.events);
        // The handler counts into this case's variable only.
        t->tree.AfterSetovkOptions = nullptr;
    }
    // The tree still has the options of the last case; edit mode adds the five, among them the
    // immediate editor that the triggers show.
    t->tree.SetovkGridModus(ovkEditGrid);
    EXPECT_EQ(t->tree.view()->editTriggers(), QAbstractItemView::AllEditTriggers) << "the immediate editor";
    // The cast makes a mode the switch-over does not know; it has to be refused with an exception.
    EXPECT_EQ(exceptionMessageOf([&] { t->tree.SetovkGridModus(TovkGridModus(7)); }),
        "TovkDBTreeList.SetovkGridModus : _ovkGridModus ungueltig ");
    EXPECT_FALSE(t->tree.ovkResetTreeOptions());
}

TEST_F(TreeList, ShowsTheRowsInSequenceOrderWithEitherRootValue)
{
    // Top-level rows may carry -1 or Null as their parent. The same rows are built with each of
    // the two and must give the same tree.
    for (const QVariant &root : { QVariant(-1), QVariant() }) {
        SCOPED_TRACE(root.isNull() ? "Null" : "-1");
        QList<TreeRow> rows = SMALL_TREE;
        // Rewrites the top-level rows alone; the parent values naming real rows stay.
        for (TreeRow &row : rows)
            if (row.own == QVariant(-1))
                row.own = root;
        build(rows, root);
        EXPECT_EQ(t->shape(), "a(a1 a2 a3) b(b1(b11)) c");
        EXPECT_TRUE(t->tree.IsSortFieldActive());
        // The text ends with the number of rows, 8 for this tree.
        EXPECT_EQ(t->tree.strRecnoCount().endsWith(QStringLiteral("/8 Sätze")), true);
    }
}

// Rows that name each other as parent can be reached from no root. The tree has to show them once
// all the same, and walks and recalculations over it have to come to an end.
TEST_F(TreeList, ACycleInTheDataIsShownOnceAndWalkedToTheEnd)
{
    // 5 and 6 are each other's parent, 7 hangs below them, 8's parent is missing.
    build({ { 1, -1, 0, "a" }, { 5, 6, 1, "e" }, { 6, 5, 0, "f" }, { 7, 6, 0, "g" }, { 8, 99, 2, "h" } });
    EXPECT_EQ(t->shape(), "a e(f(g)) h") << "the cycle's first row in the data set stands at the top";
    t->focus(1);
    int visits = 0;
    t->tree.ExecForAll(true, true,
        [&](TovkDatasource *, const QModelIndex &, const QVariant &, const QVariant &, bool &) { ++visits; });
    // Five rows give five visits: neither the cycle nor the orphan is left out or visited twice.
    EXPECT_EQ(visits, 5);
    t->tree.CalcLevelAll();
    // The levels follow the tree as shown: e stands at the top with 0, f below it has 1 and g has
    // 2.
    EXPECT_EQ(t->value(5, "TV_LVL"), QVariant(0));
    EXPECT_EQ(t->value(7, "TV_LVL"), QVariant(2));
    // h is the third top-level node after a (01) and e (02), so its own part is 03.
    EXPECT_EQ(t->value(8, "TV_CODE"), QVariant("03")) << "an orphan's missing parent gives its own part alone";
    EXPECT_TRUE(warnings().contains(
        QStringLiteral("TovkDBTreeList.CalcTV_Code : Parent-Knoten konnte nicht lokalisiert werden: 99")));
}

// The row of a cycle shown at the top has no parent in the tree: its code is its own part, as for any top-level
// node, and does not take the code of the row below it that its parent field names, which grew the codes of the
// cycle by a level at every recalculation.
TEST_F(TreeList, TheCodesOfACycleFollowTheTreeAsShownAndStayAtEveryRecalculation)
{
    build({ { 1, -1, 0, "a" }, { 5, 6, 1, "e" }, { 6, 5, 0, "f" }, { 7, 6, 0, "g" } });
    ASSERT_EQ(t->shape(), "a e(f(g))");
    t->focus(1);
    // Repeated because a code built on the result of the run before would be right once and grow
    // with the next run.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        t->tree.CalcLevelAll();
        EXPECT_EQ(t->treeFieldMismatches(), QStringList());
        // Made of e as the second top-level node (02), f as its first child (01) and g as the
        // first child of f (01).
        EXPECT_EQ(t->value(7, "TV_CODE"), QVariant("020101"));
    }
    // The cursor is put on 6, the row that the parent field of 5 names. Calculating 5 alone must
    // not build on the code 0201 stored there.
    t->focus(6);
    t->tree.CalcTreeFields(t->node(5));
    EXPECT_EQ(t->value(5, "TV_CODE"), QVariant("02")) << "the row alone";
}

// Takes away one condition of a paste after the other. Both paste events count into the same
// variable, so it stays 0 as long as neither of them runs.
TEST_F(TreeList, PasteDoesNothingWithoutClipboardFocusOrPermission)
{
    build(SMALL_TREE);
    int events = 0;
    t->tree.OnBeforeClipPaste = [&](QObject *, bool &) { ++events; };
    t->tree.OnAfterClipPaste = [&](QObject *, bool &) { ++events; };
    // A paste that wrote without running its events would still be noticed here.
    int posts = 0;
    t->cds.AfterPost = [&](TDataSet *) { ++posts; };

    t->focus(13);
    t->tree.PasteNode();
    EXPECT_EQ(events, 0) << "no clipboard key";

    // From here on a key is in the clipboard, so that the missing focus is the one thing that
    // stops the paste.
    t->tree.CutCurrentNode();
    t->tree.view()->setCurrentIndex(QModelIndex());
    t->tree.PasteNode();
    EXPECT_EQ(events, 0) << "no focused node";

    // The focus is there again, and now the forbidden change of structure stops the paste.
    t->focus(1);
    t->tree.ChangeStructEnabled = false;
    t->tree.PasteNode();
    t->tree.CopyCurrentNode();
    EXPECT_TRUE(t->tree.clipboardKey().isNull()) << "copying is forbidden too";
    EXPECT_EQ(events, 0);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(t->shape(), "a(a1 a2 a3) b(b1(b11)) c");
}

// A cell whose editor is left without typing writes nothing: its text would make the bare LF of a name CR LF and
// leave the row in edit with a change nobody made.
TEST_F(TreeList, ACellPassedThroughWithoutTypingStaysAsItWas)
{
    // The name holds a bare LF, the text that a needless write back from the editor would change.
    build({ { 1, -1, 0, QStringLiteral("Zeile\nzwei") } });
    t->tree.SetovkTreeOptions(ovkEditModeable);
    t->tree.SetovkGridModus(ovkEditGrid);
    t->tree.show();
    QTreeView *view = t->tree.view();
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    // Goes through two cells, so that the first editor is left by moving on to the next cell.
    for (const int column : { bez, 0 }) {
        const QModelIndex cell = t->node(1).siblingAtColumn(column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        QApplication::processEvents();
    }
    // Still in browse state: no cell has put the row into edit.
    EXPECT_EQ(t->cds.State(), TDataSetState::dsBrowse);
    t->cds.CheckBrowseMode();
    // Read once more after CheckBrowseMode, so that a change still waiting to be posted would show
    // as well.
    EXPECT_EQ(t->value(1, "BEZ"), QStringLiteral("Zeile\nzwei"));
}

// Checks the two halves apart: which look the tree's delegate gives a node, and which font each
// look leads to.
TEST_F(TreeList, TheCutOrCopiedNodeIsDrawnItalic)
{
    build(SMALL_TREE);
    auto *delegate = qobject_cast<TreeClipDelegate *>(t->tree.view()->itemDelegate());
    ASSERT_TRUE(delegate);
    t->focus(12);
    t->tree.CutCurrentNode();
    // Asked for column 3, since the look belongs to the whole row and not to the cell that was
    // focused.
    EXPECT_EQ(delegate->lookOf(t->node(12).siblingAtColumn(3)), TreeClipDelegate::Cut);
    EXPECT_EQ(delegate->lookOf(t->node(11)), TreeClipDelegate::Plain);
    // Copying the same node replaces the cut, as there is one clipboard key for both.
    t->tree.CopyCurrentNode();
    EXPECT_EQ(delegate->lookOf(t->node(12)), TreeClipDelegate::Copied);

    // Makes initStyleOption callable from the test and takes over the constructors, so that a look
    // can be handed in directly.
    struct Probe : TreeClipDelegate {
        using TreeClipDelegate::initStyleOption;
        using TreeClipDelegate::TreeClipDelegate;
    };
    // Each entry is a look with the expected bold and italic. Bold is what tells a cut node from a
    // copied one, as both are italic.
    for (const auto &[look, bold, italic] : { std::tuple { TreeClipDelegate::Cut, true, true },
             { TreeClipDelegate::Copied, false, true }, { TreeClipDelegate::Plain, false, false } }) {
        // The look is copied by an init capture because a structured binding cannot be captured by
        // name in C++17.
        const Probe probe([look = look](const QModelIndex &) { return look; });
        QStyleOptionViewItem option;
        probe.initStyleOption(&option, t->node(12));
        EXPECT_EQ(option.font.bold(), bold);
        EXPECT_EQ(option.font.italic(), italic);
    }
}

// Switched on, lines in the style's grid colour run under every row and along the right edge of every column.
TEST_F(TreeList, GridLinesRunBetweenTheRowsAndTheColumns)
{
    // Compares single pixels of the painted view with the style's grid colour, first without and
    // then with the lines.
    build(SMALL_TREE);
    QTreeView *view = t->tree.view();
    t->tree.show();
    t->focus(1);
    QApplication::processEvents();
    // A cell of the column in the middle of the view, whose right edge is in view as well.
    const QRect cell
        = view->visualRect(t->node(3).siblingAtColumn(view->header()->logicalIndexAt(view->viewport()->width() / 2)));
    // Both measured points must lie inside the grabbed image, or the pixels would say nothing.
    ASSERT_TRUE(cell.isValid() && cell.right() < view->viewport()->width());
    QStyleOptionViewItem option;
    option.initFrom(view);
    // The style hint returns the colour as an int. The cast to unsigned gives back the ARGB value
    // that fromRgba expects, also when the alpha part makes the int negative.
    const QColor line
        = QColor::fromRgba(unsigned(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
    // The round without lines comes first and shows that these pixels do not have the grid colour
    // anyway.
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        t->tree.setShowGridLines(on);
        EXPECT_EQ(t->tree.showGridLines(), on);
        const QImage image = view->viewport()->grab().toImage();
        // The middle of the lower edge lies on the line under the row and away from the lines of
        // the columns.
        EXPECT_EQ(image.pixelColor(cell.center().x(), cell.bottom()) == line, on)
            << image.pixelColor(cell.center().x(), cell.bottom()).name().toStdString();
        // Half way up the right edge lies on the column's line and away from the row's line.
        EXPECT_EQ(image.pixelColor(cell.right(), cell.center().y()) == line, on)
            << image.pixelColor(cell.right(), cell.center().y()).name().toStdString();
    }
}

TEST_F(TreeList, CutAndPasteMovesInFrontOfTheFocusedNode)
{
    build(SMALL_TREE);
    // Fills the level, position and code fields first, so that a mismatch found at the end comes
    // from the paste.
    t->tree.CalcLevelAll();
    QStringList events;
    t->tree.OnBeforeClipPaste = [&](QObject *, bool &) { events << "before"; };
    t->tree.OnAfterClipPaste = [&](QObject *, bool &) { events << "after"; };
    t->focus(211);
    t->tree.CutCurrentNode();
    t->focus(12);
    t->tree.PasteNode();
    // b11 takes the place of the focused a2, which moves on by one, and b1 is left without
    // children.
    EXPECT_EQ(t->shape(), "a(a1 b11 a2 a3) b(b1) c");
    EXPECT_EQ(t->value(211, "TV_OWN"), QVariant(1)) << "the parent field is written";
    EXPECT_EQ(events, (QStringList { "before", "after" }));
    // A cut node can be pasted once: the clipboard is empty afterwards.
    EXPECT_TRUE(t->tree.clipboardKey().isNull());
    EXPECT_EQ(t->treeFieldMismatches(), QStringList());
}

// The row of a parent cycle that the tree shows at the top has a parent value naming a row below it: a node put in
// front of it goes to the top level too. An orphan's parent value (its parent may only be filtered out) is kept.
TEST_F(TreeList, PastingInFrontOfACycleRowAtTheTopPutsTheNodeAtTheTop)
{
    // 5 and 6 are each other's parent (5 at the top), 8's parent is missing.
    const QList<TreeRow> rows = { { 1, -1, 0, "a" }, { 5, 6, 1, "e" }, { 6, 5, 0, "f" }, { 8, 99, 2, "h" } };
    // The root is the parent value of top-level rows that the tree is built with, and the parent
    // is the value expected in the row that was put in front of the target.
    struct Case {
        const char *name;
        int moved, target;
        bool copy;
        QVariant root;
        const char *shape;
        QVariant parent;
    };
    // When f goes in front of e, it gets the root value while e still names f as its parent. That
    // ends the cycle, and e now hangs below f. In front of the orphan h the moved node takes over
    // 99, the value of the missing parent.
    const Case cases[] = {
        { "in front of the cycle's top row", 1, 5, false, -1, "a e(f) h", -1 },
        { "the cycle's lower row in front of its top row", 6, 5, false, -1, "a f(e) h", -1 },
        { "with a Null root value", 6, 5, false, QVariant(), "a f(e) h", QVariant() },
        { "a copy in front of the cycle's top row", 8, 5, true, -1, "a h e(f) h", -1 },
        { "in front of an orphan", 1, 8, false, -1, "e(f) a h", 99 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With a Null root the parent -1 of row 1 names no row, so a is shown at the top like an
        // orphan and the shape stays comparable.
        build(rows, c.root);
        t->focus(c.moved);
        if (c.copy)
            t->tree.CopyCurrentNode();
        else
            t->tree.CutCurrentNode();
        t->focus(c.target);
        t->tree.PasteNode();
        EXPECT_EQ(t->shape(), QString::fromLatin1(c.shape));
        // A copy is a new row, found by the last key the fixture gave out; a cut node keeps its
        // own key.
        const int sid = c.copy ? t->lastSid : c.moved;
        EXPECT_EQ(t->model().parentValueOf(t->node(sid)), c.parent);
        // Checks the place in the tree as well as the value: 99 is not the root value, and the
        // node still stands at the top.
        EXPECT_FALSE(t->model().indexOfKey(sid).parent().isValid());
    }
}

// The mode passed is tlamAddChild in every case; the state of Ctrl decides between in front of the
// target and below it.
TEST_F(TreeList, DroppingMovesInFrontOrWithCtrlBelowTheTarget)
{
    struct Case {
        const char *name;
        int moved, target;
        bool ctrl;
        const char *shape;
    };
    // A moved node takes its subtree along, as b1 does with b11. A move that would change nothing
    // or put a node below itself leaves the tree as it was.
    const Case cases[] = {
        { "in front of a sibling", 13, 11, false, "a(a3 a1 a2) b(b1(b11)) c" },
        { "in front of a node elsewhere", 21, 3, false, "a(a1 a2 a3) b b1(b11) c" },
        { "below the target, which becomes a folder", 3, 12, true, "a(a1 a2(c) a3) b(b1(b11))" },
        { "in front of its own next sibling changes nothing", 11, 12, false, "a(a1 a2 a3) b(b1(b11)) c" },
        { "not into its own subtree", 2, 211, true, "a(a1 a2 a3) b(b1(b11)) c" },
        { "with Ctrl below its own next sibling", 11, 12, true, "a(a2(a1) a3) b(b1(b11)) c" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(SMALL_TREE);
        // Runs before the counter is attached, so the posts of this calculation do not count as
        // posts of the move.
        t->tree.CalcLevelAll();
        int posts = 0;
        t->cds.AfterPost = [&](TDataSet *) { ++posts; };
        // Stands in for the pressed key, so the test needs no keyboard state.
        t->tree.ctrl = c.ctrl;
        t->tree.MoveNodes(t->node(c.target), tlamAddChild, { t->node(c.moved) }, false);
        EXPECT_EQ(t->shape(), c.shape);
        EXPECT_EQ(t->treeFieldMismatches(), QStringList());
        // An unchanged shape must also mean that no row was posted, not that rows were written
        // with the values they had.
        if (QLatin1String(c.shape) == "a(a1 a2 a3) b(b1(b11)) c") {
            EXPECT_EQ(posts, 0);
        }
        // a2 had no children before, so its image has to change to 0 when it receives one.
        if (c.ctrl && c.target == 12) {
            EXPECT_EQ(t->value(12, "TV_IMG"), QVariant(0));
        }
    }
}

// A row the filter hides still links its children to its parent: a node put below or in front of a row of its own
// subtree that is shown at the top under such a hidden row would become its own ancestor in the data.
TEST_F(TreeList, ANodeDoesNotMoveIntoItsOwnSubtreeThroughAHiddenRow)
{
    // h (5) is hidden, so x (6) is shown at the top although a (1) is its grandparent.
    const QList<TreeRow> rows
        = { { 1, -1, 0, "a" }, { 5, 1, 0, "h" }, { 6, 5, 1, "x" }, { 7, 6, 0, "y" }, { 3, -1, 2, "c" } };
    struct Case {
        const char *name;
        int moved, target;
        bool ctrl, paste;
        QVariant parent;
    };
    // The parent of x is h and the parent of h is a. Putting a in front of x would give it the
    // parent 5 and close the ring 1, 5, 1, although x looks like a top-level node. For c the same
    // place is allowed, as c is no ancestor of h; it gets the parent 5.
    const Case cases[] = {
        { "dropped in front of the shown row", 1, 6, false, false, -1 },
        { "dropped with Ctrl below the shown row", 1, 6, true, false, -1 },
        { "dropped in front of its child", 1, 7, false, false, -1 },
        { "dropped with Ctrl below its child", 1, 7, true, false, -1 },
        { "cut and pasted in front of the shown row", 1, 6, false, true, -1 },
        { "another node goes in front of it", 3, 6, false, false, 5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(rows);
        // The row is marked while it is still visible, and the filter is set afterwards.
        ASSERT_TRUE(t->cds.Locate(QStringLiteral("SID"), 5, {}));
        t->cds.Edit();
        t->set("DELETED", 1);
        t->cds.Post();
        t->cds.setFilter(QStringLiteral("DELETED = 0"));
        t->cds.setFiltered(true);
        ASSERT_EQ(t->shape(), "a x(y) c");
        // Attached after the row was marked, so that this post is not counted.
        int posts = 0;
        t->cds.AfterPost = [&](TDataSet *) { ++posts; };
        if (c.paste) {
            t->focus(c.moved);
            t->tree.CutCurrentNode();
            t->focus(c.target);
            t->tree.PasteNode();
        } else {
            t->tree.ctrl = c.ctrl;
            t->tree.MoveNodes(t->node(c.target), tlamAddChild, { t->node(c.moved) }, false);
        }
        EXPECT_EQ(t->value(c.moved, "TV_OWN"), c.parent);
        if (c.moved == 1) {
            EXPECT_EQ(posts, 0) << "nothing is written";
        }
        // With the filter off the hidden row is back and the chain of parents is complete, so a
        // ring closed through it would be found now.
        t->cds.setFiltered(false);
        EXPECT_FALSE(t->model().hadCycle());
    }
}

// An exception in the middle of a move or a recalculation has to pass through to the caller, with
// the disabled controls and the cursor put back on the way.
TEST_F(TreeList, AFailingStepLeavesTheControlsEnabledAndTheHourglassOff)
{
    build(SMALL_TREE);
    const TCursor cursor = ScreenCursor();
    // Refuses every post, so that both commands fail at the first row they write.
    t->cds.BeforePost = [](TDataSet *) { throw Exception(QStringLiteral("kaputt")); };
    EXPECT_EQ(
        exceptionMessageOf([&] { t->tree.MoveNodes(t->node(11), tlamInsert, { t->node(13) }, false); }), "kaputt");
    EXPECT_FALSE(t->cds.ControlsDisabled());
    EXPECT_EQ(ScreenCursor(), cursor);
    // Gives up the change whose post was refused, so that the recalculation does not start on a
    // row still being edited.
    t->cds.Cancel();
    EXPECT_EQ(exceptionMessageOf([&] { t->tree.CalcLevelAll(); }), "kaputt");
    EXPECT_FALSE(t->cds.ControlsDisabled());
    EXPECT_EQ(ScreenCursor(), cursor);
}

// Compares the fields kept up to date by each move with a full recomputation, over many moves that
// no one picked by hand.
TEST_F(TreeList, RandomMovesKeepTheTreeFieldsAsARecomputationGivesThem)
{
    QList<TreeRow> rows;
    // The fixed seed gives the same tree and the same moves in every run, so a failing step can be
    // repeated.
    QRandomGenerator random(37);
    for (int sid = 1; sid <= 40; ++sid) {
        // The upper bound is exclusive: row 10 gets a parent from 1 to 9. As a parent has a
        // smaller key than its child, the starting tree has no cycle.
        const int parent = sid <= 3 ? -1 : int(random.bounded(1, sid));
        rows.append({ sid, parent, 0, QStringLiteral("n%1").arg(sid) });
    }
    build(rows);
    t->tree.CalcLevelAll();
    // The starting state must be right, or the first step would be blamed for it.
    ASSERT_EQ(t->treeFieldMismatches(), QStringList());
    int changed = 0;
    for (int step = 0; step < 60; ++step) {
        const QString before = t->shape();
        const int moved = int(random.bounded(1, 41));
        const int target = int(random.bounded(1, 41));
        t->tree.ctrl = random.bounded(2) == 1;
        t->tree.MoveNodes(t->node(target), tlamAddChild, { t->node(moved) }, false);
        ASSERT_FALSE(t->model().hadCycle()) << "step " << step;
        // Counts the steps that changed the shape. A node moved onto itself, below itself or to
        // where it already stands adds 0.
        changed += t->shape() != before;
        ASSERT_EQ(t->treeFieldMismatches(), QStringList()) << "step " << step << ": " << moved << " to " << target;
    }
    EXPECT_EQ(t->cds.RecordCount(), 40);
    // Guards against a test that passes because nearly all moves were refused.
    EXPECT_GT(changed, 30) << "most moves really moved";
}

TEST_F(TreeList, CopyAndPasteAddsARowLikeTheSource)
{
    build(SMALL_TREE);
    t->tree.CalcLevelAll();
    t->focus(21);
    // Gives the source a code, so that the comparison of CODE below has a real value to find in
    // the copy.
    t->cds.Edit();
    t->set("CODE", "X1");
    t->cds.Post();
    t->tree.CopyCurrentNode();
    t->focus(3);
    t->tree.PasteNode();
    // The copy is the row alone: the new b1 stands without b11, while the source keeps its child.
    EXPECT_EQ(t->shape(), "a(a1 a2 a3) b(b1(b11)) b1 c");
    // The new row has the key 212, one above the largest key in the tree, and the parent value of
    // the node it was put in front of.
    EXPECT_EQ(t->value(212, "TV_OWN"), QVariant(-1));
    for (const char *field : { "BEZ", "CODE", "TV_IMG", "DELETED" })
        EXPECT_EQ(t->value(212, field), t->value(21, field)) << field;
    EXPECT_EQ(t->value(21, "TV_OWN"), QVariant(2)) << "the source stays";
    EXPECT_EQ(t->treeFieldMismatches(), QStringList());
}

// A copy pasted in front of a sibling that stands before the source: the source keeps its place behind it, as
// the siblings between move on by one together with it.
TEST_F(TreeList, ACopyInFrontOfAnEarlierSiblingLeavesTheSourceInItsPlace)
{
    struct Case {
        const char *name;
        int copied, target;
        const char *shape;
    };
    // In the first case the copy takes position 0, a1 moves to 1, the source a2 to 2 and a3 to 3.
    // Source and copy have the same name, so a wrong order would show in the shape as two equal
    // names next to each other.
    const Case cases[] = {
        { "in front of the sibling before it", 12, 11, "a(a2 a1 a2 a3) b(b1(b11)) c" },
        { "at the top level, in front of the first node", 3, 1, "c a(a1 a2 a3) b(b1(b11)) c" },
        { "in front of a sibling after it", 11, 13, "a(a1 a2 a1 a3) b(b1(b11)) c" },
        { "in front of itself", 11, 11, "a(a1 a1 a2 a3) b(b1(b11)) c" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(SMALL_TREE);
        t->tree.CalcLevelAll();
        // Remembered before the paste, to show that the source stays below the same parent.
        const QVariant parent = t->value(c.copied, "TV_OWN");
        t->focus(c.copied);
        t->tree.CopyCurrentNode();
        t->focus(c.target);
        t->tree.PasteNode();
        EXPECT_EQ(t->shape(), QString::fromLatin1(c.shape));
        EXPECT_EQ(t->value(c.copied, "TV_OWN"), parent);
        EXPECT_EQ(t->treeFieldMismatches(), QStringList());
    }
}

TEST_F(TreeList, TreeCodesPadToTheSiblingCount)
{
    struct Case {
        int siblings;
        int child; // 1-based
        const char *code;
    };
    // The number of siblings sets the width of a node's own part, with at least two digits: child
    // 3 of 3 or of 12 gets 03, child 11 of 120 gets 011. The part is added to the parent's code
    // 0102.
    for (const Case &c : { Case { 3, 3, "010203" }, Case { 12, 3, "010203" }, Case { 120, 11, "0102011" } }) {
        SCOPED_TRACE(c.siblings);
        QList<TreeRow> rows = { { 1, -1, 0, "p" } };
        for (int i = 0; i < c.siblings; ++i)
            rows.append({ 100 + i, 1, i, QStringLiteral("k%1").arg(i) });
        build(rows);
        t->cds.Locate(QStringLiteral("SID"), 1, {});
        t->cds.Edit();
        // As the first top-level node the parent would have the code 01 by its place. The value
        // set by hand shows that the calculation of a single node builds on the code stored in the
        // parent row.
        t->set("TV_CODE", "0102");
        t->cds.Post();
        // The keys start at 100 and the child number at 1, so child 11 is the row 110.
        t->tree.CalcTreeFields(t->node(100 + c.child - 1));
        EXPECT_EQ(t->value(100 + c.child - 1, "TV_CODE"), QVariant(c.code));
        EXPECT_EQ(t->value(100 + c.child - 1, "TV_LVL"), QVariant(1));
    }
    // An invalid node is passed over without a warning, even with a field named.
    t->tree.CalcTreeFields(QModelIndex(), { tbtfc_TV_OWN });
    EXPECT_TRUE(warnings().isEmpty()) << "no node, nothing to say";
}

TEST_F(TreeList, MovingUpAndDownSwapsWithTheNeighbour)
{
    build(SMALL_TREE);
    // Neither the sequence field nor a sort key is active now. Swapping positions would not show
    // in such an order, so the move is refused with a message.
    t->tree.ovkTreeFieldParams()->SortFieldEnabled = false;
    t->model().setSortKeys({});
    t->focus(12);
    t->tree.LfdNrUp();
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { "Um Knoten verschieben zu können, sortieren Sie bitte nach dem Feld 'TV_POS'." });

    t->model().setSortKeys({ { QStringLiteral("TV_POS"), Qt::AscendingOrder } });
    t->focus(12);
    t->tree.LfdNrUp();
    // The two neighbours swap their positions: a2 gets 0 and a1 gets 1.
    EXPECT_EQ(t->shape(), "a(a2 a1 a3) b(b1(b11)) c");
    EXPECT_EQ(t->value(12, "TV_POS"), QVariant(0));
    EXPECT_EQ(t->value(11, "TV_POS"), QVariant(1));
    EXPECT_EQ(t->focusedSid(), 12) << "the focus stays on the moved node";
    // Two steps down lead back to the start and then past a3, to the last place.
    t->tree.LfdNrDown();
    t->tree.LfdNrDown();
    EXPECT_EQ(t->shape(), "a(a1 a3 a2) b(b1(b11)) c");
    t->tree.LfdNrDown();
    EXPECT_EQ(t->shape(), "a(a1 a3 a2) b(b1(b11)) c") << "the last sibling has no next one";
    // This mode is neither up nor down; it is answered with a warning and not with an exception.
    t->tree.LfdNrUpDown(mlmFirst);
    EXPECT_EQ(warnings(), QStringList { "LfdNrUpDown : ungueltiger Modus fuer mlmMode" });
}

TEST_F(TreeList, ASortByAnotherFieldAndBackToTheSequence)
{
    build(SMALL_TREE);
    t->tree.view()->sortByColumn(t->tree.FindColumnByFieldName(QStringLiteral("BEZ")), Qt::DescendingOrder);
    t->model().sort(t->tree.FindColumnByFieldName(QStringLiteral("BEZ")), Qt::DescendingOrder);
    // The sort works among siblings: the names run backwards on each level, but the children stay
    // below their parents.
    EXPECT_EQ(t->shape(), "c b(b1(b11)) a(a3 a2 a1)");
    EXPECT_FALSE(t->tree.IsSortFieldActive());
    t->model().setSortKeys({});
    EXPECT_EQ(t->shape(), "a(a1 a2 a3) b(b1(b11)) c") << "without a sort the sequence field takes over";
    EXPECT_TRUE(t->tree.IsSortFieldActive());
}

TEST_F(TreeList, DeletingFocusesTheNextSiblingElseThePreviousElseTheParent)
{
    struct Case {
        int deleted;
        int focused;
    };
    // a2 has a3 behind it. a3 is the last one and falls back to a2, b11 is an only child and
    // leaves its parent b1, and c as the last top-level node falls back to b.
    for (const Case &c : { Case { 12, 13 }, Case { 13, 12 }, Case { 211, 21 }, Case { 3, 2 } }) {
        SCOPED_TRACE(c.deleted);
        build(SMALL_TREE);
        // Deleting needs this permission; without it the call ends in the message checked at the
        // end.
        t->tree.SetovkTreeOptions(ovkCanDelete);
        t->focus(c.deleted);
        t->tree.DoDelEntry(true);
        EXPECT_FALSE(t->node(c.deleted).isValid());
        EXPECT_EQ(t->focusedSid(), c.focused);
        // The data set has to follow the focus, otherwise the next edit would go into another row
        // than the one shown as focused.
        EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsInteger(), c.focused);
    }
    t->tree.SetovkTreeOptions({});
    build(SMALL_TREE);
    t->focus(12);
    t->tree.DoDelEntry(false);
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { "In diesem Tree ist das Löschen nicht zugelassen" });
}

TEST_F(TreeList, ExecForAllVisitsAsAskedAndStopsOnAbort)
{
    struct Case {
        const char *name;
        bool all, recursive, subnodesOnly, childrenFirst;
        // Counted from the start nodes, which have depth 0; -1 sets no limit.
        int depth;
        // A start of 0 stands for no start node and an abortAt of 0 for no abort, as no row has
        // the key 0.
        int start;
        int abortAt;
        const char *visits;
    };
    const Case cases[] = {
        { "all, depth first", true, true, false, false, -1, 0, 0, "1 11 12 13 2 21 211 3" },
        { "depth 0 visits the start nodes only", true, true, false, false, 0, 0, 0, "1 2 3" },
        { "sub-nodes only at depth 0 visit nothing", true, true, true, false, 0, 0, 0, "" },
        { "from a start node, children first", false, true, true, true, -1, 2, 0, "211 21" },
        { "not recursive", false, false, false, false, -1, 2, 0, "2" },
        { "abort stops every further visit", true, true, false, false, -1, 0, 12, "1 11 12" },
    };
    build(SMALL_TREE);
    // A node that most of the walks pass through, so that coming back to it afterwards is not a
    // matter of where the walk ended.
    t->focus(13);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList visits;
        t->tree.ExecForAll(
            c.all, c.recursive,
            [&](TovkDatasource *ds, const QModelIndex &node, const QVariant &key, const QVariant &, bool &abort) {
                EXPECT_EQ(ds, &t->source);
                EXPECT_EQ(t->model().keyOf(node), key);
                EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsVariant(), key) << "the row is current";
                visits << key.toString();
                // Set after the visit was noted, so the node that aborts is still in the list: 12
                // is there and 13 is not.
                abort = key.toInt() == c.abortAt;
            },
            c.subnodesOnly, c.depth, c.start ? t->node(c.start) : QModelIndex(), c.childrenFirst);
        EXPECT_EQ(visits.join(u' '), c.visits);
        // The walk moves the data set from row to row; focus and cursor must be back on 13, also
        // after an abort.
        EXPECT_EQ(t->focusedSid(), 13);
        EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsInteger(), 13);
    }
}

TEST_F(TreeList, ExpandToLevelShowsTheNodesDownToTheLevel)
{
    build(SMALL_TREE);
    t->tree.view()->collapseAll();
    t->focus(1);
    // Closed again after the focus was set, so that the check does not depend on what focusing may
    // have opened.
    t->tree.view()->collapseAll();
    // Down to level 1 means that b on level 0 is opened to show b1, and b1 itself stays closed.
    t->tree.ExpandToLevel(1);
    EXPECT_TRUE(t->tree.view()->isExpanded(t->node(2)));
    EXPECT_FALSE(t->tree.view()->isExpanded(t->node(21))) << "b11 on level 2 stays hidden";
    t->tree.ExpandToLevel(2);
    EXPECT_TRUE(t->tree.view()->isExpanded(t->node(21)));
    // Changes a row through the data set and not through the tree, as another control on the same
    // data would.
    t->cds.Locate(QStringLiteral("SID"), 3, {});
    t->cds.Edit();
    t->set("BEZ", "c neu");
    t->cds.Post();
    EXPECT_TRUE(t->tree.view()->isExpanded(t->node(21))) << "a posted change keeps the expanded nodes";
}

// Typed text finds its node also below collapsed nodes and opens the way to it; a text no node begins with leaves
// the focus where it is.
TEST_F(TreeList, TheIncrementalSearchFindsNodesInCollapsedBranches)
{
    build(SMALL_TREE);
    QTreeView *view = t->tree.view();
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    view->collapseAll();
    view->setCurrentIndex(t->node(1).siblingAtColumn(bez));
    // The capital letter shows that case does not matter: the node is named b11.
    view->keyboardSearch(QStringLiteral("B11"));
    EXPECT_EQ(t->focusedSid(), 211);
    EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsInteger(), 211);
    EXPECT_TRUE(view->isExpanded(t->node(21)));
    // The search changes the row and leaves the cell in the column where the typing began.
    EXPECT_EQ(view->currentIndex().column(), bez);
    // Taken alone or as a continuation of the text before, this begins no node's name.
    view->keyboardSearch(QStringLiteral("x"));
    EXPECT_EQ(t->focusedSid(), 211);
}

TEST_F(TreeList, DisablingAndEnablingKeepsTheDesignedReadOnlyState)
{
    for (const bool designedReadOnly : { false, true }) {
        SCOPED_TRACE(designedReadOnly);
        CtrlTreeList other;
        other.SetovkTreeOptions(ovkEditModeable);
        other.SetovkGridModus(ovkEditGrid);
        // The read-only option is added after the change to edit mode, because that change would
        // remove it again.
        other.SetovkTreeOptions(designedReadOnly ? other.ovkTreeOptions() | ovkReadOnly : other.ovkTreeOptions());
        other.enable(false);
        EXPECT_FALSE(other.CtrlEnabled());
        EXPECT_TRUE(other.ovkTreeOptions().testFlag(ovkReadOnly));
        EXPECT_FALSE(other.treeModel()->isEditable());
        EXPECT_EQ(controlColor(other.view()), colorToRGB(clBtnFace));
        other.enable(true);
        EXPECT_TRUE(other.CtrlEnabled());
        // Enabling does not simply remove the read-only option that disabling has set, but goes
        // back to the state before it.
        EXPECT_EQ(other.ovkTreeOptions().testFlag(ovkReadOnly), designedReadOnly);
        EXPECT_EQ(other.treeModel()->isEditable(), !designedReadOnly);
    }
}

TEST_F(TreeList, DesignerModeReportsPressesInsteadOfFocusing)
{
    build(SMALL_TREE);
    // The view has to be laid out before visualRect can give the place of a node.
    t->tree.show();
    t->focus(1);
    QStringList calls;
    // The reported control must be the tree list itself and not the inner view that received the
    // press.
    t->tree.SetDesignerMode([&](QObject *, QWidget *control) { calls << (control == &t->tree ? "click" : "?"); },
        [&](QObject *, QWidget *) { calls << "double"; });
    const QPoint at = t->tree.view()->visualRect(t->node(2)).center();
    // Sent to the viewport, since this is the widget that gets the mouse events of an item view.
    QMouseEvent press(QEvent::MouseButtonPress, at, t->tree.view()->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t->tree.view()->viewport(), &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, t->tree.view()->viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t->tree.view()->viewport(), &dbl);
    EXPECT_EQ(calls, (QStringList { "click", "double" }));
    EXPECT_EQ(t->focusedSid(), 1);
    t->tree.ResetDesignerMode();
    // The same press as before, now without designer mode: it moves the focus to b, which shows
    // that the place was right all along.
    QApplication::sendEvent(t->tree.view()->viewport(), &press);
    EXPECT_EQ(t->focusedSid(), 2);
}

TEST_F(TreeList, EntriesRunTheirEventsAndABeforeEventCancels)
{
    build(SMALL_TREE);
    QStringList events;
    bool cancel = false;
    // The flag handed to the handler says that the entry is already dealt with. Set to true, it
    // stops the command before the edit and before the second event.
    t->tree.OnBeforeEditEntry = [&](QObject *, bool &done) {
        events << "before";
        done = cancel;
    };
    t->tree.OnAfterEditEntry = [&](QObject *, bool &) { events << "after"; };
    t->tree.EditEntry();
    cancel = true;
    t->tree.EditEntry();
    // The first call runs both events; the second one ends after its before event.
    EXPECT_EQ(events, (QStringList { "before", "after", "before" }));
}

} // namespace
