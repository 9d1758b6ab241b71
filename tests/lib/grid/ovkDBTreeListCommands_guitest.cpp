// The data tree list's commands: the context menu's items and their order, the form's "Tabelle" submenu, the keys,
// the search with its second run, and the file export.
#include "lib/controls/ControlState.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkPanel.h"
#include "lib/grid/ovkAction.h"
#include "tests/lib/grid/TreeListFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

namespace {

using TreeListCommands = TreeListFixture;

// a(a1 xABC(abc1)) b
const QList<TreeRow> ROWS
    = { { 1, -1, 0, "a" }, { 11, 1, 0, "a1" }, { 12, 1, 1, "xABC" }, { 121, 12, 0, "abc1" }, { 2, -1, 1, "b" } };

// The item names of a menu, "-" for separators, submenus with their items in brackets.
QString itemsOf(const QMenu &menu)
{
    QStringList items;
    for (const QAction *item : menu.actions()) {
        // Only plain entries lose the name prefix; a submenu keeps its full name, followed by its
        // own items through recursion, as in "popovkTreeOutput(Print Export)". remove works on a
        // copy, so the action keeps its name.
        if (item->isSeparator())
            items << QStringLiteral("-");
        else if (item->menu())
            items << item->objectName() + u'(' + itemsOf(*item->menu()) + u')';
        else
            items << item->objectName().remove(QStringLiteral("popovkTree"));
    }
    return items.join(u' ');
}

void press(QWidget *view, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // The event goes straight to the view and is handled before the call returns, so neither a
    // visible window nor keyboard focus is needed.
    QApplication::sendEvent(view, &event);
}

TEST_F(TreeListCommands, TheContextMenuHasItsItemsInOrderAndEntriesOnlyWhenEditable)
{
    build(ROWS);
    // The option is set before Loaded, so that it is in force when the menu is looked at. The
    // second build below leaves it out, and NewUnter is then absent.
    t->tree.SetovkTreeOptions(ovkEditModeable);
    t->tree.Loaded();
    const QMenu *menu = t->tree.findChild<QMenu *>(QStringLiteral("popupmenuovkTree"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(itemsOf(*menu),
        "SortCurrField SortAdd SortDel - CutNode CopyNode PasteNode CopyCell - ReCalcTreeFields ReCalcTreeFieldsAll - "
        "New NewUnter Del - WidthCurrCol WidthAllCol FitColumnsInGrid - Expand Collapse ExpandAll CollapseAll - "
        "Search SearchOn - SelectAll - popovkTreeOutput(Print Export) - InternalConfig GridConfig");
    EXPECT_EQ(t->tree.actionList()->objectName(), "actovkTreeActionList_");
    const TovkTreeAction *del = t->tree.treeAction(QStringLiteral("Del"));
    ASSERT_TRUE(del);
    EXPECT_EQ(del->text(), "Löschen");
    EXPECT_EQ(del->ImageIndex, 1);
    EXPECT_EQ(del->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Del")));
    EXPECT_EQ(del->Category, "beabeiten");
    // The list holds more actions than the menu shows: 31 against the 26 commands named above.
    EXPECT_EQ(t->tree.actionList()->Actions().size(), 31);

    build(ROWS);
    t->tree.Loaded();
    EXPECT_FALSE(itemsOf(*t->tree.findChild<QMenu *>(QStringLiteral("popupmenuovkTree"))).contains(u"NewUnter"));
}

TEST_F(TreeListCommands, AFormsPopupMenuGetsTheItemsInATabelleSubmenu)
{
    build(ROWS);
    QMenu popup;
    popup.addAction(QStringLiteral("Drucken"));
    // An entry the form already calls "&Tabelle" gives way to the submenu: of three items Drucken
    // and the separator remain, and the submenu comes last.
    popup.addAction(QStringLiteral("&Tabelle"));
    popup.addSeparator();
    t->tree.PopupMenu = &popup;
    t->tree.Loaded();
    const QList<QAction *> items = popup.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0)->text(), "Drucken");
    EXPECT_TRUE(items.at(1)->isSeparator());
    EXPECT_EQ(items.at(2)->objectName(), "popovkTreeTabelle");
    ASSERT_TRUE(items.at(2)->menu());
    EXPECT_TRUE(itemsOf(*items.at(2)->menu()).startsWith(u"SortCurrField SortAdd SortDel"));
}

TEST_F(TreeListCommands, PasteKeysDoNothingUntilANodeIsCut)
{
    build(ROWS);
    t->tree.SetovkGridModus(ovkEditGrid);
    // Added to the options read back after the mode was set, so that ovkCanMove joins what the
    // mode chose instead of replacing it.
    t->tree.SetovkTreeOptions(t->tree.ovkTreeOptions() | ovkCanMove);
    t->tree.Loaded();
    int events = 0;
    // Counts the pastes that get as far as the event. done is left alone, so the tree carries out
    // the paste itself.
    t->tree.OnBeforeClipPaste = [&](QObject *, bool &) { ++events; };
    t->focus(2);
    press(t->tree.view(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(t->tree.treeAction(QStringLiteral("PasteNode"))->isEnabled());

    press(t->tree.view(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    t->focus(11);
    press(t->tree.view(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(events, 1);
    // The cut node b lands in front of the focused a1 and under the same parent, not below a1.
    EXPECT_EQ(t->shape(), "a(b a1 xABC(abc1))");
}

TEST_F(TreeListCommands, SearchFindsPrefixesOrWithAStarAnywhere)
{
    struct Case {
        const char *text;
        int from;
        int found;
    };
    build(ROWS);
    t->tree.view()->expandAll();
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    // Upper and lower case are equal, and a leading star lifts the prefix rule: "*abc" finds xABC,
    // while "abc" passes it by and finds abc1. The search begins after the focused node: "A" from
    // a1 goes on to abc1, although a1 would match too.
    for (const Case &c : { Case { "*abc", 1, 12 }, Case { "abc", 1, 121 }, Case { "A", 11, 121 } }) {
        SCOPED_TRACE(c.text);
        t->focus(c.from);
        // The search looks in the column of the current cell, so BEZ has to be current and not
        // just the node.
        t->tree.view()->setCurrentIndex(t->node(c.from).siblingAtColumn(bez));
        t->tree.searchAnswers = QStringList { QString::fromLatin1(c.text) };
        t->tree.TextSuchen();
        EXPECT_EQ(t->focusedSid(), c.found);
    }
    EXPECT_EQ(t->tree.searchQueries.first(), "Suche in BEZ|Suchwort ( #* möglich):|");
    io.answer(ovkIO_AnswerNo);
    // Repeats the last text, "A", from abc1. Only b follows, so a second run is offered, and with
    // No the focus stays.
    t->tree.TextWeiterSuchen();
    EXPECT_EQ(t->focusedSid(), 121) << "nothing after abc1 begins with A; no second run";
    EXPECT_EQ(io.questions().size(), 1);
}

TEST_F(TreeListCommands, ANotFoundSearchOffersASecondRunOnlyWhenItDidNotStartAtTheTop)
{
    build(ROWS);
    t->tree.view()->expandAll();
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    const auto search = [&](int from, const char *text) {
        t->tree.view()->setCurrentIndex(t->node(from).siblingAtColumn(bez));
        t->tree.searchAnswers = QStringList { QString::fromLatin1(text) };
        t->tree.TextSuchen();
    };
    // Starting at the first node covers the whole tree, so a second run could find nothing new;
    // the message comes at once, without a question.
    search(1, "zzz");
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { "'zzz' wurde nicht gefunden." });
    EXPECT_TRUE(io.questions().isEmpty());

    io.clear();
    io.answer(ovkIO_AnswerOkYes);
    // Only b comes after abc1, while a1 lies above it. The first run therefore misses it, and only
    // the agreed second run from the top reaches it.
    search(121, "a1");
    EXPECT_EQ(io.questions().size(), 1);
    EXPECT_EQ(t->focusedSid(), 11) << "the second run from the top found it";

    io.clear();
    io.answer(ovkIO_AnswerNo);
    search(121, "a1");
    EXPECT_EQ(t->focusedSid(), 121);
    // Declining the second run is an answer in itself: the focus stays, and no message about a
    // failed search follows.
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());
}

TEST_F(TreeListCommands, Save2FileWritesAllNodesIndentedAndRefusesBadTypesAndTargets)
{
    build(ROWS);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("baum.html"));
    EXPECT_EQ(t->tree.save2File(file, tsm_HTML), 0);
    QFile html(file);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    // Node 121 lies two levels below its root and gets eight spaces. The tree was never expanded
    // here, so the export cannot depend on what is visible.
    EXPECT_TRUE(text.contains(QStringLiteral("<td>        121</td>")))
        << "collapsed nodes are written, the first column indented by level";

    EXPECT_EQ(t->tree.save2File(file, TovkTreeSaveMode(7)), -2);
    EXPECT_EQ(io.texts(QStringLiteral("Error")).join(u'|'), "TovkDBTreeList.save2File - unbekannter Ausgabetyp : 7");

    io.clear();
    const QString busy = dir.filePath(QStringLiteral("belegt"));
    // The target is a directory that is not empty, so no file can take its place. The call gives
    // -1, apart from the -2 for an unknown type, and reports one error.
    ASSERT_TRUE(QDir().mkpath(busy + QStringLiteral("/inhalt")));
    EXPECT_EQ(t->tree.save2File(busy, tsm_XML), -1);
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(QFileInfo(busy).isDir()) << "the old target stays";
}

} // namespace

namespace {

TEST_F(TreeListCommands, TheToolPanelHasTheMenuButtonAndTheChosenEntries)
{
    QWidget form;
    form.resize(500, 400);
    build(ROWS);
    t->tree.setParent(&form);
    // The button names contain the tree's object name, so it must be set before Loaded creates the
    // panel.
    t->tree.setObjectName(QStringLiteral("tvBaum"));
    t->tree.setGeometry(10, 10, 300, 300);
    t->tree.ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew | ovkToolbarDelete;
    t->tree.Loaded();
    ASSERT_TRUE(t->tree.toolPanel());
    QStringList buttons;
    for (const QWidget *button : t->tree.toolPanel()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        buttons << button->objectName();
    EXPECT_EQ(buttons, (QStringList { "ToolButton_tvBaumMenue", "ToolButton_tvBaumNeu", "ToolButton_tvBaumDel" }));
    EXPECT_EQ(t->tree.getToolBarWidth(), 27);
    // A widget deletes its children when it is destroyed. The tree belongs to the fixture, so it
    // has to leave the local form before that goes out of scope.
    t->tree.setParent(nullptr);
}

TEST_F(TreeListCommands, PrintingMayBeCancelledAndExportTakesTheColumnsIntoTheFields)
{
    build(ROWS);
    int asked = 0;
    t->tree.OnBeforePrint = [&](QObject *, QObject *, bool &done) {
        ++asked;
        // Print and Preview both raise this event first, and done stops them, so nothing is
        // printed and the count reaches 2.
        done = true;
    };
    t->tree.Print();
    t->tree.Preview();
    EXPECT_EQ(asked, 2);

    // PrepareForExport carries the view's state into the data set: the column hidden here becomes
    // a field that is not visible, and BEZ stays visible.
    t->tree.view()->setColumnHidden(t->tree.FindColumnByFieldName(QStringLiteral("TV_HC")), true);
    t->tree.PrepareForExport();
    EXPECT_FALSE(t->cds.FieldByName(QStringLiteral("TV_HC"))->Visible());
    EXPECT_TRUE(t->cds.FieldByName(QStringLiteral("BEZ"))->Visible());
    EXPECT_EQ(t->cds.FieldByName(QStringLiteral("ID"))->DisplayLabel(), "id") << "the ID label rule";
}

// The form's "Kopieren" and flat style reach a tree list as they reach a grid: its selected cells go to the clipboard
// a line per node in the order shown, a cell with a line break or quote in double quotes; before, the tree list was
// passed over and the clipboard kept what it held.
TEST_F(TreeListCommands, TheFormsCopyPutsTheSelectedCellsOnTheClipboardNodeByNode)
{
    build({ { 1, -1, 0, "a" }, { 11, 1, 0, "Zeile\r\neins" }, { 2, -1, 1, "Rohr 5\" lang" } });
    // Old text on the clipboard makes a copy that does nothing show up in the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("alt"));
    QTreeView *view = t->tree.view();
    view->expandAll();
    const int bez = t->tree.FindColumnByFieldName(QStringLiteral("BEZ"));
    const int sid = t->tree.FindColumnByFieldName(QStringLiteral("SID"));
    view->setColumnHidden(sid, true);
    view->clearSelection();
    // Selected from bottom to top on purpose, as the result has to follow the order shown: a, its
    // child, then the last root.
    for (const int key : { 2, 11, 1 })
        view->selectionModel()->select(t->node(key).siblingAtColumn(bez), QItemSelectionModel::Select);
    // This cell lies in a hidden column and must be left out, so the first line is just "a"
    // without the number.
    view->selectionModel()->select(t->node(1).siblingAtColumn(sid), QItemSelectionModel::Select);
    EXPECT_TRUE(ctrlCopyGridCells(&t->tree));
    // Quoting also doubles a quote inside the cell: 5" becomes 5"" within the outer quotes, while
    // the line break is kept as it is.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\n\"Zeile\r\neins\"\n\"Rohr 5\"\" lang\""));

    QWidget form;
    t->tree.setParent(&form);
    t->tree.setObjectName(QStringLiteral("tvListe"));
    formSetGridsFlat(&form, true);
    EXPECT_TRUE(t->tree.ovkFlatMode());
    t->tree.setParent(nullptr);
}

} // namespace
