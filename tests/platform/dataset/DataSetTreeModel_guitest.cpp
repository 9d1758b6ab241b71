// The tree model over a data source: the hierarchy from key and parent field with both root values, orphans and
// cycles, the view sort, current-node sync and resets; always under Qt's model tester.
#include "DataSetFixture.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/DataSource.h"

#include <QAbstractItemModelTester>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The key fields are variants so that a test can hand in NULL as a parent. Member order follows
// the field definitions in TreeFixture.
struct TreeRow {
    QVariant sid, own, pos;
    QString bez;
};

class TreeDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;
    QList<TreeRow> rows;

protected:
    // Runs at each opening and copies the rows given by the test into records. The values are
    // matched by position, so their order must stay SID, TV_OWN, TV_POS, BEZ.
    void InternalOpen() override
    {
        for (const TreeRow &row : std::as_const(rows))
            AppendRecord({ row.sid, row.own, row.pos, row.bez });
    }
};

// The tester is declared after the model, so it watches from before the first rows arrive and is
// gone before the model is. In Fatal mode an inconsistent model ends the run at once.
struct TreeFixture {
    TreeDataSet ds;
    TDataSource source;
    DataSetTreeModel model { nullptr };
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };

    // The rows must be in place before CreateDataSet, which reads them through InternalOpen. Root
    // value and tree fields are set before the source, so the model knows the hierarchy when it
    // first sees data.
    explicit TreeFixture(const QList<TreeRow> &rows, const QVariant &rootValue = -1)
    {
        ds.FieldDefs().Add(QStringLiteral("SID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("TV_OWN"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("TV_POS"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("BEZ"), TFieldType::ftWideString, 30);
        ds.rows = rows;
        ds.CreateDataSet();
        source.setDataSet(&ds);
        model.setRootValue(rootValue);
        model.setTreeFields(QStringLiteral("SID"), QStringLiteral("TV_OWN"));
        model.setDataSource(&source);
    }

    // The tree as text: "bez(child child ...)" per node, top-level nodes separated by blanks.
    QString shape(const QModelIndex &parent = QModelIndex()) const
    {
        QStringList parts;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            // Column 3 is BEZ, the text to print. Children hang below column 0, so the recursion
            // has to switch to that sibling before it asks for them.
            const QModelIndex node = model.index(row, 3, parent);
            const QString children = shape(node.siblingAtColumn(0));
            parts << node.data().toString() + (children.isEmpty() ? QString() : u'(' + children + u')');
        }
        return parts.join(u' ');
    }
};

TEST(DataSetTreeModel, BuildsTheHierarchyFromKeyAndParentWithEitherRootValue)
{
    struct Case {
        const char *name;
        QVariant rootParent;
        QVariant rootValue;
    };
    const Case cases[] = {
        { "root -1", -1, -1 },
        { "root Null", QVariant(), QVariant() },
        { "Null parents are top-level with root -1 too", QVariant(), -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Key 1 is the parent of 2 and 4, and 2 is the parent of 3, which gives three levels. Key
        // 5 shares the root parent of key 1.
        TreeFixture f({ { 1, c.rootParent, 0, "a" }, { 2, 1, 0, "a1" }, { 3, 2, 0, "a11" }, { 4, 1, 1, "a2" },
                          { 5, c.rootParent, 1, "b" } },
            c.rootValue);
        EXPECT_EQ(f.shape(), "a(a1(a11) a2) b");
        const QModelIndex a11 = f.model.indexOfKey(3);
        // Levels count from 0 at the top: a is 0, a1 is 1, a11 is 2.
        EXPECT_EQ(f.model.levelOf(a11), 2);
        EXPECT_EQ(f.model.keyOf(a11.parent()), QVariant(2));
        // The first argument is the supposed ancestor, the second the node below it; the swapped
        // call must fail.
        EXPECT_TRUE(f.model.isAncestorOf(f.model.indexOfKey(1), a11));
        EXPECT_FALSE(f.model.isAncestorOf(a11, f.model.indexOfKey(1)));
        EXPECT_FALSE(f.model.hadCycle());
    }
}

TEST(DataSetTreeModel, NumbersAlignRightAndTextsLeftAtEveryLevel)
{
    TreeFixture f({ { 1, -1, 1, "a" }, { 2, 1, 1, "b" } });
    const QModelIndex top = f.model.index(0, 0);
    const QModelIndex child = f.model.index(0, 0, top);
    // The same columns are read at the top and one level down, since a child's index takes a
    // different path through the model than a top-level one.
    for (const QModelIndex &node : { top, child }) {
        const auto alignment = [&](int column) {
            return Qt::Alignment(node.siblingAtColumn(column).data(Qt::TextAlignmentRole).toInt())
                & Qt::AlignHorizontal_Mask;
        };
        EXPECT_EQ(alignment(0), Qt::AlignRight) << "SID";
        EXPECT_EQ(alignment(3), Qt::AlignLeft) << "BEZ";
    }
}

TEST(DataSetTreeModel, OrphansAndCyclesShowEveryRowOnce)
{
    // 2 and 3 point at each other, 4 hangs below the cycle, 6 points at itself, 7's parent is missing.
    TreeFixture f({ { 1, -1, 0, "a" }, { 3, 2, 0, "c" }, { 2, 3, 0, "b" }, { 4, 2, 0, "d" }, { 6, 6, 0, "f" },
        { 7, 99, 0, "g" } });
    // Row 3 comes before row 2, so the cycle is cut at 3: c goes to the top, b hangs below it as
    // its child, and d below b. f, its own parent, and g, whose parent 99 does not exist, become
    // top-level nodes.
    EXPECT_EQ(f.shape(), "a c(b(d)) f g") << "the first row of each cycle in the view stands at the top";
    EXPECT_TRUE(f.model.hadCycle());
    EXPECT_EQ(f.model.parentValueOf(f.model.indexOfKey(3)), QVariant(2)) << "the data keeps its value";
}

TEST(DataSetTreeModel, SortsChildrenAsAViewSortAndKeepsNodesAcrossIt)
{
    TreeFixture f({ { 1, -1, 1, "a" }, { 2, 1, 2, "a-x" }, { 3, 1, 0, "a-y" }, { 4, 1, 1, "a-z" }, { 5, -1, 0, "b" } });
    const QPersistentModelIndex y = f.model.indexOfKey(3);
    // The field name is given in lower case and must still find TV_POS. b with 0 goes before a
    // with 1, and below a the positions 0, 1, 2 give a-y, a-z, a-x.
    f.model.setSortKeys({ { QStringLiteral("tv_pos"), Qt::AscendingOrder } });
    EXPECT_EQ(f.shape(), "b a(a-y a-z a-x)");
    // a-y was the second child, row 1, before the sort.
    EXPECT_EQ(y.row(), 0) << "persistent indexes follow the sort";
    EXPECT_EQ(f.ds.fieldValue(1, f.ds.FieldByName(QStringLiteral("SID"))), QVariant(2))
        << "the data set keeps its order";
    // Sorting by a column replaces the earlier sort keys, and empty keys below bring back the
    // order of the data set.
    f.model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(f.shape(), "b a(a-z a-y a-x)");
    f.model.setSortKeys({});
    EXPECT_EQ(f.shape(), "a(a-x a-y a-z) b");
}

TEST(DataSetTreeModel, SortsTextsInGermanOrderWithoutRegardToCase)
{
    TreeFixture f({ { 1, -1, 0, "Zahnarzt" }, { 2, -1, 0, "Ärzte" }, { 3, -1, 0, "bäcker" }, { 4, -1, 0, "Apotheke" },
        { 5, -1, 0, "Baecker" } });
    f.model.sort(3, Qt::AscendingOrder);
    // Ä sorts as A, so Ärzte follows Apotheke because r comes after p. In bäcker and Baecker the
    // third letters decide, c before e. By code unit Ä would stand behind Zahnarzt.
    EXPECT_EQ(f.shape(), "Apotheke Ärzte bäcker Baecker Zahnarzt");
}

TEST(DataSetTreeModel, FollowsTheCursorAndRebuildsOnChanges)
{
    TreeFixture f({ { 1, -1, 0, "a" }, { 2, 1, 0, "a1" }, { 3, -1, 1, "b" } });
    // Keys are recorded instead of indexes, because a plain index does not outlive a rebuild of
    // the model.
    QList<QVariant> current;
    QObject::connect(&f.model, &DataSetTreeModel::currentChanged,
        [&](const QModelIndex &index) { current << f.model.keyOf(index); });
    f.model.setCurrentIndex(f.model.indexOfKey(2));
    EXPECT_EQ(f.ds.FieldByName(QStringLiteral("SID"))->AsInteger(), 2);
    EXPECT_EQ(current.last(), QVariant(2));

    f.ds.Edit();
    // Key 3 is b, so once posted a1 leaves a and turns up below b.
    f.ds.FieldByName(QStringLiteral("TV_OWN"))->setAsInteger(3);
    f.ds.Post();
    EXPECT_EQ(f.shape(), "a b(a1)") << "a posted parent value moves the node";

    f.ds.DisableControls();
    f.ds.Append();
    f.ds.FieldByName(QStringLiteral("SID"))->setAsInteger(4);
    f.ds.FieldByName(QStringLiteral("TV_OWN"))->setAsInteger(1);
    f.ds.FieldByName(QStringLiteral("BEZ"))->setAsString(QStringLiteral("a2"));
    f.ds.Post();
    EXPECT_EQ(f.shape(), "a b(a1)") << "frozen while controls are disabled";
    // The row appended while frozen has parent 1 and so appears below a when the model is rebuilt.
    f.ds.EnableControls();
    EXPECT_EQ(f.shape(), "a(a2) b(a1)");
}

// The row the model's index names for every key, checked against the data set's own search.
void expectRowsFoundAsTheDataSetHoldsThem(TreeFixture &f, const QList<int> &keys)
{
    for (const int key : keys) {
        SCOPED_TRACE(key);
        // The model is asked before Locate moves the cursor, so its answer cannot lean on the
        // search it is compared with.
        const int row = f.model.viewRowOfKeyNow(key);
        if (!f.ds.Locate(QStringLiteral("SID"), key, {})) {
            EXPECT_EQ(row, -1);
            continue;
        }
        // A successful Locate leaves the cursor on the found record, which makes the current view
        // index the expected row.
        EXPECT_EQ(row, f.ds.currentViewIndex());
    }
}

TEST(DataSetTreeModel, FindsTheRowsOfKeysAgainWhenTheRowsChangeBelowTheFrozenModel)
{
    TreeFixture f({ { 1, -1, 0, "a" }, { 2, 1, 0, "a1" }, { 3, -1, 1, "b" }, { 4, 3, 0, "b1" }, { 5, -1, 2, "c" } });
    // 40 and 9 are missing at first and come in through the steps, while 2 and 4 disappear, so
    // both hits and misses change along the way.
    const QList<int> keys { 1, 2, 3, 4, 5, 40, 9 };
    expectRowsFoundAsTheDataSetHoldsThem(f, keys);
    // From here on the model gets no rebuild that would refresh its key lookup. It has to notice
    // by itself that the rows below have changed.
    f.ds.DisableControls();
    // The steps build on each other. After the first one the keys 3, 4 and 5 each stand one row
    // higher, for example key 3 on row 1 instead of 2, so a remembered row number would be wrong.
    const auto steps = std::initializer_list<std::pair<const char *, std::function<void()>>> {
        { "a row deleted in front of others",
            [&] {
                f.ds.Locate(QStringLiteral("SID"), 2, {});
                f.ds.Delete();
            } },
        { "a row appended",
            [&] {
                f.ds.Append();
                f.ds.FieldByName(QStringLiteral("SID"))->setAsInteger(9);
                f.ds.Post();
            } },
        { "a key changed",
            [&] {
                // The check after each step leaves the cursor on whichever key it located last, so
                // a step that needs a certain row must find it again.
                f.ds.Locate(QStringLiteral("SID"), 4, {});
                f.ds.Edit();
                f.ds.FieldByName(QStringLiteral("SID"))->setAsInteger(40);
                f.ds.Post();
            } },
        { "the rows in another order", [&] { f.ds.setIndexFieldNames(QStringLiteral("BEZ")); } },
    };
    for (const auto &[name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        expectRowsFoundAsTheDataSetHoldsThem(f, keys);
    }
    f.ds.EnableControls();
    EXPECT_EQ(f.model.viewRowOfKeyNow(40), f.model.viewRowOf(f.model.indexOfKey(40))) << "rebuilt with the model";
}

TEST(DataSetTreeModel, EditsTheNodesRowThroughTheField)
{
    TreeFixture f({ { 1, -1, 0, "a" }, { 2, 1, 0, "a1" } });
    // The index is used for this one write; the result is read through shape(), since posting can
    // rebuild the nodes.
    const QModelIndex a1 = f.model.indexOfKey(2).siblingAtColumn(3);
    ASSERT_TRUE(f.model.setData(a1, QStringLiteral("neu")));
    EXPECT_EQ(f.ds.State(), TDataSetState::dsEdit);
    f.ds.Post();
    EXPECT_EQ(f.shape(), "a(neu)");
}

} // namespace
