// The data tree list over tree rows read from the real cluster: a move written back to the table, the next
// hierarchical CODE with its sibling filter on the client data set, copy and paste of a row and the soft delete.
#include "lib/data/ovkClientDataSet.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <functional>

namespace {

// 1 '01' (2 '0109', 3 '0105'), 4 '02' (5 '0299'), 6 "0'3"; all top-level rows have the parent -1.
class TreeListDb : public RequestFixture {
public:
    static void SetUpTestSuite()
    {
        createDatabase(
            "CREATE TABLE t_tree (id varchar(40), sid integer PRIMARY KEY, tv_own integer, tv_lvl integer,"
            " tv_pos integer, tv_hc integer, tv_img integer, tv_code varchar(30), bez varchar(30), code varchar(30),"
            " coden integer, deleted integer);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral(
            "TRUNCATE t_tree; INSERT INTO t_tree (id, sid, tv_own, tv_pos, tv_img, bez, code, deleted) VALUES"
            " ('1', 1, -1, 0, 0, 'eins', '01', 0), ('2', 2, 1, 0, 1, 'zwei', '0109', 0),"
            " ('3', 3, 1, 1, 1, 'drei', '0105', 0), ('4', 4, -1, 1, 0, 'vier', '02', 0),"
            " ('5', 5, 4, 0, 1, 'fünf', '0299', 0), ('6', 6, -1, 2, 1, 'sechs', '0''3', 0)"));
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &source,
                      QStringLiteral("select id, sid, tv_own, tv_lvl, tv_pos, tv_hc, tv_img, tv_code, bez, code, coden,"
                                     " deleted from t_tree"),
                      QString(), QString(), true),
            0);
        cds()->OnNewRecord
            = [](TDataSet *ds) { ds->FieldByName(QStringLiteral("SID"))->setAsInteger(ds->RecordCount() + 100); };
        tree.ovkTreeFieldParams()->Enabled = true;
        tree.ovkTreeFieldParams()->SortFieldEnabled = true;
        tree.setKeyField(QStringLiteral("SID"));
        tree.setParentField(QStringLiteral("TV_OWN"));
        tree.setDataSource(&source);
        tree.CalcLevelAll();
    }
    void TearDown() override
    {
        tree.setDataSource(nullptr);
        RequestFixture::TearDown();
    }
    TovkClientDataSet *cds() const { return source.clientDataSet(); }
    QModelIndex node(int sid) const { return tree.treeModel()->indexOfKey(sid); }
    QString fieldOf(int sid, const char *field) const
    {
        return cds()->Lookup(QStringLiteral("SID"), sid, QString::fromLatin1(field)).toString();
    }
    // A new live row below the parent, current and posted.
    void appendBelow(const QVariant &parent)
    {
        cds()->Append();
        cds()->FieldByName(QStringLiteral("TV_OWN"))->setAsVariant(parent);
        cds()->FieldByName(QStringLiteral("DELETED"))->setAsInteger(0);
        cds()->Post();
    }

    // The tree shown for editing, all nodes open, its view focused.
    QTreeView *editableView()
    {
        tree.SetovkTreeOptions(ovkCanModify);
        tree.resize(400, 300);
        activateWindow(&tree);
        QTreeView *view = tree.view();
        view->expandAll();
        view->setFocus();
        return view;
    }
    // Types the text over the current cell's value and leaves the editor with Enter.
    static void typeIntoCell(QTreeView *view, const QString &text)
    {
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
        typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text)
            typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
        typeWindowKey(editor, Qt::Key_Return, Qt::NoModifier);
        QApplication::processEvents();
    }

    ScopedDebugMode debugMode;
    TovkDatasource source;
    TovkDBTreeList tree;
};

TEST_F(TreeListDb, AMoveWritesTheParentFieldBackToTheTable)
{
    tree.MoveNodes(node(3), tlamAddChild, { node(6) }, false);
    EXPECT_EQ(fieldOf(6, "TV_OWN"), "1");
    EXPECT_EQ(fieldOf(6, "TV_POS"), "1") << "without Ctrl the drop goes in front of the target";
    ASSERT_EQ(apply_updates(conn.get(), &source, QStringLiteral("J"), 0), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tv_own || '/' || tv_pos || '/' || tv_lvl || '/' || tv_code"
                                        " FROM t_tree WHERE sid = 6")),
        "1/1/1/0102");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tv_pos || '/' || tv_code FROM t_tree WHERE sid = 3")), "2/0103");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tv_hc FROM t_tree WHERE sid = 1")), "1");
}

TEST_F(TreeListDb, TheNextCodeFollowsTheLargestSiblingNumber)
{
    struct Case {
        const char *name;
        QVariant parent;
        const char *code;
        const char *coden;
    };
    const Case cases[] = {
        { "after 0109 under 01", 1, "0110", "110" },
        { "a parent code holding a quote", 6, "0'301", "" },
        { "a top-level row", -1, "03", "3" },
        { "a missing parent counts as top-level", 99, "03", "3" },
    };
    const QString filter = cds()->Filter();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        appendBelow(c.parent);
        const int sid = cds()->FieldByName(QStringLiteral("SID"))->AsInteger();
        tree.CalcCode();
        EXPECT_EQ(fieldOf(sid, "CODE"), c.code);
        EXPECT_EQ(fieldOf(sid, "CODEN"), c.coden);
        EXPECT_EQ(cds()->FieldByName(QStringLiteral("SID"))->AsInteger(), sid) << "the row stays current";
        EXPECT_EQ(cds()->Filter(), filter) << "the sibling filter is gone again";
        cds()->Delete();
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn"))
                    .join(u'|')
                    .contains(QStringLiteral("Parent-Knoten zu Parent-Wert nicht gefunden : '99'")));
}

TEST_F(TreeListDb, NoCodeIsWrittenWhenTheNumbersOfTheLevelAreUsedUp)
{
    appendBelow(4);
    const int sid = cds()->FieldByName(QStringLiteral("SID"))->AsInteger();
    tree.CalcCode();
    EXPECT_EQ(fieldOf(sid, "CODE"), "") << "02100 would sort before 0299 and be handed out again";
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { "Es kann kein weiterer Code vergeben werden, alle Nummern dieser Ebene sind belegt." });
}

TEST_F(TreeListDb, CopyAndPasteAddsARowEqualToTheSourceButForItsPlace)
{
    tree.setFocusedNode(node(2));
    tree.CopyCurrentNode();
    tree.setFocusedNode(node(6));
    tree.PasteNode();
    const QVariant newSid = tree.treeModel()->keyOf(node(6).siblingAtRow(node(6).row() - 1));
    ASSERT_EQ(cds()->RecordCount(), 7);
    ASSERT_NE(newSid, QVariant(2));
    for (const char *field : { "BEZ", "CODE", "TV_IMG", "DELETED" })
        EXPECT_EQ(fieldOf(newSid.toInt(), field), fieldOf(2, field)) << field;
    EXPECT_EQ(fieldOf(newSid.toInt(), "TV_OWN"), "-1");
    EXPECT_EQ(fieldOf(newSid.toInt(), "TV_POS"), "2");
    EXPECT_EQ(fieldOf(6, "TV_POS"), "3");
    EXPECT_EQ(fieldOf(2, "TV_OWN") + u'/' + fieldOf(2, "TV_POS"), "1/0") << "the source stays";
}

TEST_F(TreeListDb, DeletingMarksTheRowDeletedAndFocusesTheNextSibling)
{
    tree.SetovkTreeOptions(ovkCanDelete);
    tree.setFocusedNode(node(2));
    tree.DelEntry();
    EXPECT_FALSE(node(2).isValid()) << "the deleted row leaves the view";
    EXPECT_EQ(tree.treeModel()->keyOf(tree.FocusedNode()), QVariant(3));
    ASSERT_EQ(apply_updates(conn.get(), &source, QStringLiteral("J"), 0), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted FROM t_tree WHERE sid = 2")), "-2");
}

} // namespace

// A text typed into a cell whose editor is still open goes into its row before a command changes the rows (a new
// entry or sub-entry, a paste, a move up or down, the tree fields recalculated), instead of going with the editor
// when the rows change.
TEST_F(TreeListDb, ACommandKeepsTheTextOfTheOpenCellEditor)
{
    struct Case {
        const char *typed;
        std::function<void(TovkDBTreeList &)> command;
    };
    const Case cases[] = {
        { "neu", [](TovkDBTreeList &t) { t.NewEntry(); } },
        { "mit Kind", [](TovkDBTreeList &t) { t.NewChildEntry(); } },
        { "eingefügt", [](TovkDBTreeList &t) { t.PasteNode(); } },
        { "nach oben", [](TovkDBTreeList &t) { t.LfdNrUp(); } },
        { "nach unten", [](TovkDBTreeList &t) { t.LfdNrDown(); } },
        { "aktuell", [](TovkDBTreeList &t) { t.treeAction(QStringLiteral("ReCalcTreeFields"))->trigger(); } },
        { "alle", [](TovkDBTreeList &t) { t.treeAction(QStringLiteral("ReCalcTreeFieldsAll"))->trigger(); } },
    };
    tree.SetovkTreeOptions(ovkCanMove | ovkCanModify);
    tree.Loaded();
    tree.resize(400, 300);
    activateWindow(&tree);
    QTreeView *view = tree.view();
    const int bez = tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        view->setCurrentIndex(node(6));
        tree.CutCurrentNode();
        view->setCurrentIndex(node(4).siblingAtColumn(bez));
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
        typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : typed)
            typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
        c.command(tree);
        QApplication::processEvents();
        EXPECT_EQ(fieldOf(4, "BEZ"), typed);
    }
}

// Requesting the data again closes and opens the data set: the tree list keeps the columns the clerk hid, their
// widths and their order.
TEST_F(TreeListDb, RequestingTheDataAgainKeepsTheColumnsHiddenWidthsAndOrder)
{
    QHeaderView *header = tree.view()->header();
    header->setSectionHidden(tree.FindColumnByFieldName(QStringLiteral("CODE")), true);
    header->resizeSection(tree.FindColumnByFieldName(QStringLiteral("BEZ")), 222);
    header->moveSection(header->visualIndex(tree.FindColumnByFieldName(QStringLiteral("BEZ"))), 0);
    const auto state = [&] {
        QStringList columns;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            columns << tree.treeModel()->headerData(column, Qt::Horizontal).toString()
                    + (header->isSectionHidden(column) ? QStringLiteral(" hidden")
                                                       : u' ' + QString::number(header->sectionSize(column)));
        }
        return columns;
    };
    const QStringList before = state();
    ASSERT_TRUE(before.contains(QStringLiteral("CODE hidden")));
    ASSERT_EQ(before.first(), QStringLiteral("BEZ 222"));

    ASSERT_EQ(data_request(conn.get(), &source,
                  QStringLiteral("select id, sid, tv_own, tv_lvl, tv_pos, tv_hc, tv_img, tv_code, bez, code, coden,"
                                 " deleted from t_tree"),
                  QString(), QString(), true),
        0);
    EXPECT_EQ(state(), before);
}

// A row whose post is refused (a name the form requires left empty) when the clerk leaves it by the arrow key stays
// the focused one: the view goes back to it, so that what he types next goes into the row that holds the change.
TEST_F(TreeListDb, ARowWhosePostWasRefusedStaysFocused)
{
    cds()->BeforePost = [](TDataSet *ds) {
        if (ds->FieldByName(QStringLiteral("BEZ"))->AsString().isEmpty())
            throw Exception(QStringLiteral("Die Bezeichnung fehlt."));
    };
    tree.SetovkTreeOptions(ovkCanModify);
    tree.resize(400, 300);
    activateWindow(&tree);
    QTreeView *view = tree.view();
    view->expandAll();
    const int bez = tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    const auto typeInto = [&](const QString &text) {
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
        typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
        typeWindowKey(editor, Qt::Key_Delete, Qt::NoModifier);
        for (const QChar ch : text)
            typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
        typeWindowKey(editor, Qt::Key_Return, Qt::NoModifier);
        QApplication::processEvents();
    };
    view->setFocus();
    view->setCurrentIndex(node(4).siblingAtColumn(bez));
    typeInto(QString());
    ASSERT_EQ(cds()->State(), TDataSetState::dsEdit);
    typeWindowKey(view, Qt::Key_Down, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(tree.treeModel()->keyOf(view->currentIndex()), QVariant(4));
    EXPECT_EQ(cds()->FieldByName(QStringLiteral("SID"))->AsInteger(), 4);

    typeInto(QStringLiteral("vier neu"));
    cds()->Post();
    EXPECT_EQ(fieldOf(4, "BEZ"), QStringLiteral("vier neu"));
    EXPECT_EQ(fieldOf(5, "BEZ"), QStringLiteral("fünf"));
}

// Esc in the row being edited, once its cell editor is closed, takes back what the clerk typed into it: the row shows
// its stored text again and the next save writes nothing, instead of the change staying in the row and being saved.
TEST_F(TreeListDb, EscTakesBackTheChangesOfTheRowBeingEdited)
{
    QTreeView *view = editableView();
    const int bez = tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    view->setCurrentIndex(node(4).siblingAtColumn(bez));
    typeIntoCell(view, QStringLiteral("vier neu"));
    ASSERT_EQ(cds()->State(), TDataSetState::dsEdit);

    typeWindowKey(view, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(cds()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(tree.treeModel()->keyOf(view->currentIndex()), QVariant(4));
    EXPECT_EQ(node(4).siblingAtColumn(bez).data().toString(), QStringLiteral("vier"));
    typeWindowKey(view, Qt::Key_Down, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(apply_updates_ds(conn.get(), &source, false), 0);
    EXPECT_EQ(db->scalar("SELECT bez FROM t_tree WHERE sid = 4"), QStringLiteral("vier"));
}

// A text a cell's field cannot take (letters for a number) is refused with the field's message, and the row keeps
// its value, instead of the editor closing as if the text had been taken.
TEST_F(TreeListDb, ATextTheFieldRefusesIsReported)
{
    tree.SetovkTreeOptions(ovkCanModify);
    tree.resize(400, 300);
    activateWindow(&tree);
    QTreeView *view = tree.view();
    view->setFocus();
    view->setCurrentIndex(node(4).siblingAtColumn(tree.FindColumnByFieldName(QStringLiteral("CODEN"))));
    view->edit(view->currentIndex());
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
    for (const QChar ch : QStringLiteral("zwölf"))
        typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
    typeWindowKey(editor, Qt::Key_Return, Qt::NoModifier);
    QApplication::processEvents();
    // The message comes once the editor has closed.
    QApplication::processEvents();
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).first().contains(QStringLiteral("zwölf")));
    EXPECT_EQ(fieldOf(4, "CODEN"), QString());
}

// A text longer than a line edit's default limit of 32767 characters comes whole into the one-line editor of a tree
// cell, so that typing into it writes the whole text with what was typed, instead of the text cut at the limit.
TEST_F(TreeListDb, ALongTextTypedIntoInItsOneLineEditorStaysWhole)
{
    db->exec(QStringLiteral("ALTER TABLE t_tree ADD COLUMN IF NOT EXISTS notiz text;"
                            " UPDATE t_tree SET notiz = repeat('x', 40000) || 'Ende' WHERE sid = 4"));
    ASSERT_EQ(data_request(conn.get(), &source,
                  QStringLiteral("select id, sid, tv_own, tv_lvl, tv_pos, tv_hc, tv_img, tv_code, bez, code, coden,"
                                 " deleted, notiz from t_tree"),
                  QString(), QString(), true),
        0);
    tree.SetovkTreeOptions(ovkCanModify);
    tree.resize(400, 300);
    activateWindow(&tree);
    QTreeView *view = tree.view();
    view->setFocus();
    view->setCurrentIndex(node(4).siblingAtColumn(tree.FindColumnByFieldName(QStringLiteral("NOTIZ"))));
    view->edit(view->currentIndex());
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(line);
    line->home(false);
    line->del();
    line->insert(QStringLiteral("A"));
    view->setCurrentIndex(node(1));
    QApplication::processEvents();
    const QString notiz = fieldOf(4, "NOTIZ");
    EXPECT_EQ(notiz.size(), 40004);
    EXPECT_TRUE(notiz.startsWith(QStringLiteral("Ax")) && notiz.endsWith(QStringLiteral("Ende")));
}
