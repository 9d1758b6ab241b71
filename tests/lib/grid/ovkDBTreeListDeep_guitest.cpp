// The data tree list over large and deep trees: rows are found through the model's index of keys, not by searching
// the data set, and a chain of 50,000 rows is walked, laid flat, focused and opened as far as the view can lay it
// out.
#include "lib/grid/TreeFlatModel.h"
#include "lib/grid/ovkAction.h"
#include "tests/lib/grid/TreeListFixture.h"

#include <QApplication>
#include <QTest>

namespace {

using TreeListDeep = TreeListFixture;

// a(a1 a2(a21)) b(b1) c, in TV_POS order; the data set holds them in another order.
const QList<TreeRow> TREE = { { 3, -1, 2, "c" }, { 1, -1, 0, "a" }, { 12, 1, 1, "a2" }, { 11, 1, 0, "a1" },
    { 121, 12, 0, "a21" }, { 2, -1, 1, "b" }, { 21, 2, 0, "b1" } };

// One parent chain: row n's parent is row n - 1.
QList<TreeRow> chain(int length)
{
    QList<TreeRow> rows;
    rows.reserve(length);
    for (int sid = 1; sid <= length; ++sid)
        rows.append({ sid, sid == 1 ? QVariant(-1) : QVariant(sid - 1), 0, QStringLiteral("n%1").arg(sid) });
    return rows;
}

TEST_F(TreeListDeep, TreeCommandsFindTheRowsWithoutSearchingTheDataSet)
{
    build(TREE);
    t->focus(21);
    t->cds.locates = 0;
    t->tree.CalcLevelAll();
    EXPECT_EQ(t->treeFieldMismatches(), QStringList());
    int visits = 0;
    t->tree.ExecForAll(
        true, true, [&](TovkDatasource *source, const QModelIndex &, const QVariant &key, const QVariant &, bool &) {
            ++visits;
            EXPECT_EQ(source->DataSet()->FieldByName(QStringLiteral("SID"))->AsVariant(), key)
                << "the cursor is on the node";
        });
    EXPECT_EQ(visits, TREE.size());
    EXPECT_EQ(t->cds.locates, 0);
    EXPECT_EQ(t->focusedSid(), 21);
    EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsInteger(), 21);
}

TEST_F(TreeListDeep, AChainOfFiftyThousandRowsIsWalkedLaidFlatAndOpenedAsDeepAsTheViewCanLayItOut)
{
    constexpr int length = 50000;
    constexpr int deepest = DBTreeView::MaxOpenLevels; // the sid of the last level the view shows
    const QString tooDeep
        = QStringLiteral("Der Baum hat mehr als 1000 Ebenen. Tiefere Ebenen können nicht geöffnet werden.");
    build(chain(length));
    t->tree.Loaded();
    t->tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t->tree));
    t->focus(1);

    QList<int> order;
    t->tree.ExecForAll(
        true, true,
        [&](TovkDatasource *, const QModelIndex &, const QVariant &key, const QVariant &, bool &) {
            order << key.toInt();
        },
        false, -1, QModelIndex(), true);
    ASSERT_EQ(order.size(), length);
    EXPECT_EQ(order.first(), length) << "children first: the deepest row first";
    EXPECT_EQ(order.last(), 1);

    // Laid flat for printing and export: every row, the last indented by its level.
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    const TreeFlatModel flat(t->model(), bez);
    ASSERT_EQ(flat.rowCount(), length);
    EXPECT_EQ(
        flat.index(length - 1, bez).data().toString(), QString(4 * (length - 1), u' ') + QStringLiteral("n50000"));

    t->tree.treeAction(QStringLiteral("ExpandAll"))->trigger();
    QCoreApplication::processEvents();
    QTreeView *view = t->tree.view();
    EXPECT_TRUE(view->isExpanded(t->node(deepest - 1)));
    EXPECT_FALSE(view->isExpanded(t->node(deepest)));
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { tooDeep });

    // The deepest row focused, the view laid out anew, the last level opened by hand: the view survives each.
    t->focus(length);
    EXPECT_EQ(t->cds.FieldByName(QStringLiteral("SID"))->AsInteger(), length);
    view->doItemsLayout();
    QCoreApplication::processEvents();
    view->expand(t->node(deepest));
    QTRY_VERIFY(!view->isExpanded(t->node(deepest)));
    EXPECT_EQ(io.texts(QStringLiteral("Info")).size(), 2);

    view->collapseAll();
    t->focus(1);
    view->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Asterisk);
    EXPECT_TRUE(view->isExpanded(t->node(deepest - 1)));
    EXPECT_EQ(io.texts(QStringLiteral("Info")).size(), 3);
}

} // namespace
