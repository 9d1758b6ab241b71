// The grid's commands: the actions with their texts, images and keys, the popup menu (own or merged into a form's
// menu), the tool panel and its keys, the enabled state of the commands, search and filtering by a cell.
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridActionStates.h"
#include "lib/grid/GridActions.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A form with a grid over an in-memory data set.
class GridCommands : public testing::Test {
protected:
    // The form owns the grid and deletes it. The object name matters: it goes into the names of
    // the action list and the tool buttons, such as ToolButton_grdListeNeu, which the tests look
    // up.
    GridCommands()
    {
        form.resize(600, 400);
        grid = new TovkDBGrid(&form);
        grid->setObjectName(QStringLiteral("grdListe"));
        grid->setGeometry(10, 10, 500, 300);
    }
    // Loaded is left to the tests, because it builds the popup menu and the tool panel from what
    // is set until then: options, toolbar options and a form's menu belong between bind and
    // Loaded.
    void bind(std::unique_ptr<TDataSet> data)
    {
        ds = std::move(data);
        ds->Open();
        source.setDataSet(ds.get());
        grid->setDataSource(&source);
    }
    // Row and column count from 0 in what the view shows at the moment, so after a filter or a
    // sort row 0 can be another record.
    void focus(int row, int column) { grid->view()->setCurrentIndex(grid->view()->model()->index(row, column)); }
    QAction *action(const char *name) const { return grid->gridAction(QLatin1String(name)); }
    // The text from " .grd" on is cut off, so the tests compare the message without what follows
    // it.
    QStringList warnings() const
    {
        QStringList texts;
        for (const QString &text : io.texts(QStringLiteral("IntWarn")))
            texts << text.section(QStringLiteral(" .grd"), 0, 0).trimmed();
        return texts;
    }

    // Members are destroyed from last to first: debug mode and the scripted IO are still in place
    // while the form deletes its grid.
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    QWidget form;
    TovkDBGrid *grid;
    std::unique_ptr<TDataSet> ds;
    TovkDatasource source;
};

// The names of a menu's items, submenus with their items in brackets, separators as "-".
QString itemNames(const QMenu *menu)
{
    // Recursive, so a whole menu becomes one line of text. Items without an object name, such as a
    // form's own entries, appear with their caption. Visibility and enabled state do not show here
    // and need checks of their own.
    QStringList names;
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator())
            names << QStringLiteral("-");
        else if (item->menu())
            names << item->objectName() + u'[' + itemNames(item->menu()) + u']';
        else
            names << (item->objectName().isEmpty() ? item->text() : item->objectName());
    }
    return names.join(u' ');
}

void sendKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent straight to the widget, so the key does not depend on which widget has the focus, and
    // its effect is there when the call returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
}

} // namespace

TEST_F(GridCommands, actionsCarryTheirNameCaptionKeyAndImage)
{
    // This call alone creates the actions; neither a data source nor Loaded is needed for them.
    grid->actionInit();
    // image is an index into the grid's image list, with -1 for an action without a picture.
    struct Case {
        const char *name;
        const char *caption;
        const char *shortcut;
        int image;
    } cases[] = {
        { "actGrid99Search", "Suchen", "Ctrl+Shift+F", 2 },
        { "actGrid99SearchOn", "Weitersuchen", "Ctrl+Shift+F3", 17 },
        { "actGrid99SelectAll", "Alles markieren", "", -1 },
        { "actovkGridGroupPanel", "Gruppierungsleiste anzeigen", "", -1 },
        { "actovkGridGroupCurrent", "Gruppieren aktuelle Spalte", "", -1 },
        { "actovkGridGroupAdd", "Gruppierung hinzufügen", "", -1 },
        { "actovkGridGroupDelete", "Gruppierung aufheben", "", -1 },
        { "actovkGridGroupExpand", "alle Knoten öffnen", "", -1 },
        { "actovkGridGroupCollapse", "alle Knoten schließen", "", -1 },
        { "actovkGridSummeCurrent", "Summe aktuelle Spalte", "", -1 },
        { "actovkGridSummeAnzahl", "Anzahl aktuelle Spalte", "", -1 },
        { "actovkGridSummeDurchschnitt", "Durchschnitt für aktuelle Spalte", "", -1 },
        { "actovkGridSummeDelete", "Summenfelder löschen", "", -1 },
        { "actovkGridEdit", "Editieren", "Ctrl+Shift+Return", 15 },
        { "actovkGridGroupSumSumme", "Gruppensumme", "", -1 },
        { "actovkGridGroupSumCount", "Gruppenanzahl", "", -1 },
        { "actovkGridGroupSumAvg", "Gruppendurchschnitt", "", -1 },
        { "actovkGridGroupSumDel", "Gruppenwerte löschen", "", -1 },
        { "actGrid99FilterCurrField", "Filtern nach aktuellem Feld", "", -1 },
        { "actGrid99FilterBy", "Autofilter &einblenden...", "", -1 },
        { "actGrid99FilterAdd", "Filter hinzufügen", "", -1 },
        { "actGrid99FilterDel", "Filter entfernen", "", -1 },
        { "actGrid99SortCurrField", "Sortieren nach aktueller Spalte", "", 86 },
        { "actGrid99SortAdd", "Sortierung hinzufügen", "", 86 },
        { "actovkGridSortDelete", "Sortierung(en) aufheben", "", 86 },
        { "actovkGridCutNode", "Knoten ausschneiden", "", -1 },
        { "actovkGridCopyNode", "Knoten kopieren", "", -1 },
        { "actovkGridPasteNode", "Knoten einfügen", "", -1 },
        { "actovkGridReorgLfdNr", "Laufende Nr reorganisieren", "", 86 },
        { "actovkGridLfdNrUp", "nach oben schieben", "", 6 },
        { "actovkGridfdNrDown", "nach unten schieben", "", 7 },
        { "WidthCurrCol", "Optimale Spaltenbreite aktuelle Spalte", "", -1 },
        { "WidthAllCol", "Optimale Spaltenbreite alle Spalten", "Ctrl+Shift+O", -1 },
        { "actGrid99Print", "Drucken", "Ctrl+Shift+P", 23 },
        { "actGrid99Export", "Export", "Ctrl+Shift+E", -1 },
        { "actGrid99New", "Neu", "Ctrl+Shift+N", 0 },
        { "actGrid99Del", "Löschen", "Ctrl+Shift+Del", 1 },
        { "actovkGridUser1", "UserAktion 1", "", -1 },
        { "actovkGridUser2", "UserAktion 2", "", -1 },
        { "actovkGridUser3", "UserAktion 3", "", -1 },
        { "actGrid99InternalConfig", "Grid-interne Parameter", "", -1 },
        { "actGrid99GridConfig", "Eigenschaften", "Ctrl+Alt+S", -1 },
        { "actovkGridExtendMode", "Erweiterte Funktionen", "", -1 },
        { "actGrid99FitColumnsInGrid", "Alle Spalten in Tabelle einpassen", "", -1 },
        { "actovkGridKontextMenu", "Kontextmenü", "", 99 },
        { "actovkFilterGridInsert", "Zeile einfügen", "", 91 },
        { "actovkFilterGridDelete", "Zeile löschen", "", 90 },
        { "actovkFilterGridDeleteAll", "alle Zeilen löschen", "", 1 },
    };
    // The table is complete: an additional action fails here until it gets a row of its own.
    ASSERT_EQ(grid->actGridovkList->Actions().size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *a = qobject_cast<TovkGridAction *>(action(c.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QLatin1String(c.shortcut));
        EXPECT_EQ(a->ImageIndex, c.image);
        EXPECT_EQ(a->Category, QStringLiteral("beabeiten"));
        // The keys work while the focus is in the grid, apart from another grid's on the same form.
        EXPECT_TRUE(grid->actions().contains(a));
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }
    EXPECT_EQ(grid->actGridovkList->objectName(), QStringLiteral("actGrid99List1grdListe"));
    EXPECT_EQ(action("actGrid99FilterAdd")->toolTip(),
        QStringLiteral("Es wird eine weiter Filterbedingung aktiviert bei der der Feldwert der aktuellen Spalte "
                       "gleich dem aktuellen Feldwert ist"));
}

TEST_F(GridCommands, ownPopupHasTheFixedItemsInTheirOrder)
{
    bind(makeNumbered(3));
    grid->Loaded();
    ASSERT_NE(grid->PopupMenu(), nullptr);
    EXPECT_EQ(grid->PopupMenu()->objectName(), QStringLiteral("popupmenuGrid99"));
    EXPECT_EQ(itemNames(grid->PopupMenu()),
        QStringLiteral("popGrid99Filter[popGrid99FilterCurrField popGrid99FilterAdd popGrid99FilterBy "
                       "popGrid99FilterDel] "
                       "popGrid99Sort[popGrid99SortCurrField popGrid99SortAdd popovkGridSortDelete] "
                       "popovkGridColumnWidth[popGrid99WidthCurrCol popGrid99WidthAllCol popGrid99FitColumnsInGrid] "
                       "popovkGridSummen[popovkGridSummeCurrent popovkGridSummeAnzahl popovkGridSummeDurchschnitt "
                       "popovkGridSummeDelete] "
                       "popovkGridGruppenBilden[popovkGridGroupCurrent popovkGridGroupAdd popovkGridGroupPanel "
                       "popovkGridGroupDelete popovkGridGroupExpand popovkGridGroupCollapse] "
                       "popovkGridGruppenSummen[popovkGridGroupSumSumme popovkGridGroupSumCount "
                       "popovkGridGroupSumAvg popovkGridGroupSumDel] "
                       "popovkGridOutput[popGrid99Print popGrid99Export] "
                       "- popGrid99Search popGrid99SearchOn - popGrid99SelectAll - "
                       "popGrid99InternalConfig popovkGridExtendMode popGrid99GridConfig"));
    // The item shows its action's caption and runs it.
    const QAction *search = grid->findChild<QAction *>(QStringLiteral("popGrid99Search"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), QStringLiteral("Suchen"));
}

TEST_F(GridCommands, popupItemsFollowOptionsAndToolbar)
{
    // The menu expected below lacks popGrid99InternalConfig, which the basic menu has just before
    // popovkGridExtendMode, so no debugger may be reported here.
    overrideDebuggerPresent(false);
    bind(makeNumbered(3));
    // The submenu popovkGridLfdNr is expected with this flag and ovkCanMove together. Both must be
    // set before Loaded, which builds the menu.
    source.ovkStandardFieldParams()->setHasFieldLfdNr(true);
    grid->SetovkGridOptions(ovkCanMove);
    grid->ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew | ovkToolbarDelete;
    grid->Loaded();
    const QString names = itemNames(grid->PopupMenu());
    EXPECT_TRUE(names.contains(QStringLiteral(
        "popovkGridEditieren[popovkGridCutNode popovkGridCopyNode popovkGridPasteNode] "
        "popovkGridLfdNr[popovkGridReorg popovkGridNachOben popovkGridNachUnten] popovkGridColumnWidth[")))
        << names.toStdString();
    EXPECT_TRUE(names.endsWith(
        QStringLiteral("- popGrid99EditSubMenu[popGrid99New popGrid99Del] popovkGridExtendMode popGrid99GridConfig")))
        << names.toStdString();
    const QMenu *edit = grid->findChild<QMenu *>(QStringLiteral("popGrid99EditSubMenu"));
    ASSERT_NE(edit, nullptr);
    // itemNames lists this submenu although it is hidden, so its visibility has to be checked
    // apart.
    EXPECT_FALSE(edit->menuAction()->isVisible());
    // Nothing to sort and not all records loaded: the sort and sum submenus are disabled.
    EXPECT_FALSE(grid->findChild<QMenu *>(QStringLiteral("popGrid99Sort"))->menuAction()->isEnabled());
    EXPECT_FALSE(grid->findChild<QMenu *>(QStringLiteral("popovkGridSummen"))->menuAction()->isEnabled());
    EXPECT_TRUE(grid->findChild<QMenu *>(QStringLiteral("popGrid99Filter"))->menuAction()->isEnabled());
}

TEST_F(GridCommands, filterRowGridGetsOnlyItsThreeItems)
{
    bind(makeNumbered(1));
    grid->Loaded();
    TovkDBGrid master(&form);
    // Loaded has already built the full popup, so the call after this has to replace a menu, not
    // only fill an empty place.
    grid->MasterGrid = &master;
    grid->CheckFilterPopMenu(); // as the grid becomes a filter row
    EXPECT_EQ(grid->PopupMenu()->objectName(), QStringLiteral("popupmenuFilterGrid"));
    EXPECT_EQ(itemNames(grid->PopupMenu()),
        QStringLiteral("popovkFilterGridInsert popovkFilterGridDelete popovkFilterGridDeleteAll"));
}

TEST_F(GridCommands, formMenuGetsOneTabelleSubmenuThatLeavesWithTheGrid)
{
    bind(makeNumbered(3));
    auto *formMenu = new QMenu(&form);
    formMenu->setObjectName(QStringLiteral("pmForm"));
    formMenu->addAction(QStringLiteral("Öffnen"));
    // The grid's submenu is put behind this separator without adding a second one.
    formMenu->addSeparator();
    grid->setPopupMenu(formMenu);
    grid->ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew;
    grid->Loaded();
    EXPECT_EQ(itemNames(formMenu).section(u'[', 0, 0), QStringLiteral("Öffnen - popGrid99Tabelle"));
    // The action starts with image 99; merging into a form's menu changes it to 98.
    EXPECT_EQ(qobject_cast<TovkAction *>(action("actovkGridKontextMenu"))->ImageIndex, 98);
    // The menu button keeps its default height in a form's menu, as the other buttons.
    const auto *button = form.findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeMenue"));
    const auto *neu = form.findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeNeu"));
    ASSERT_TRUE(button && neu);
    EXPECT_EQ(button->height(), neu->height());

    // A second grid on the same menu replaces the submenu: one "Tabelle" stays.
    auto *second = new TovkDBGrid(&form);
    second->setObjectName(QStringLiteral("grdZweite"));
    second->setPopupMenu(formMenu);
    second->Loaded();
    EXPECT_EQ(itemNames(formMenu).section(u'[', 0, 0), QStringLiteral("Öffnen - popGrid99Tabelle"));
    EXPECT_EQ(formMenu->actions().last()->text(), QStringLiteral("Tabelle"));

    delete second;
    // The separator goes together with the submenu, although the form's menu had it before, so
    // only the form's own entry is left.
    EXPECT_EQ(itemNames(formMenu), QStringLiteral("Öffnen"));
}

TEST_F(GridCommands, ownMenuButtonIsAsHighAsTheHeader)
{
    bind(makeNumbered(3));
    grid->ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew | ovkToolbarEdit | ovkToolbarUser2;
    grid->Loaded();
    ASSERT_NE(grid->GridToolPanel, nullptr);
    QStringList buttons;
    // findChildren returns the buttons in the order in which they became children of the panel, so
    // the list also checks their sequence. The menu button needs no option of its own beside
    // ovkToolbarEnabled.
    for (const TovkBitBtn *b : grid->GridToolPanel->findChildren<TovkBitBtn *>())
        buttons << b->objectName();
    EXPECT_EQ(buttons,
        (QStringList { "ToolButton_grdListeMenue", "ToolButton_grdListeNeu", "ToolButton_grdListeEdit",
            "ToolButton_grdListeUser2" }));
    const int headerHeight = grid->view()->horizontalHeader()->height();
    EXPECT_EQ(grid->GridToolPanel->findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeMenue"))->height(),
        headerHeight);
    // Only the menu button is fitted to the header, and only for the grid's own popup; in a form's
    // menu it keeps the height of the others.
    EXPECT_NE(
        grid->GridToolPanel->findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeNeu"))->height(), headerHeight);
    EXPECT_EQ(grid->GetUserAction(2), action("actovkGridUser2"));
    // User buttons are numbered from 1. Number 1 has none because the toolbar options name only
    // the second, and 4 is beyond the three standard user actions.
    EXPECT_EQ(grid->GetToolButton(1), nullptr);
    EXPECT_EQ(grid->GetToolButton(4), nullptr);
}

TEST_F(GridCommands, imagesGoToTheActionsAndTheToolButtons)
{
    bind(makeNumbered(3));
    grid->ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew;
    grid->Loaded();
    const auto *neu = grid->GridToolPanel->findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeNeu"));
    // Loaded ran without an image list, so the button exists without a picture. The later
    // setovkImageList has to reach actions and buttons that are already there.
    EXPECT_TRUE(neu->icon().isNull());
    TovkImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(red);
    grid->setovkImageList(&images);
    EXPECT_FALSE(action("actGrid99New")->icon().isNull()); // image 0
    EXPECT_TRUE(action("actGrid99Export")->icon().isNull()); // no image
    EXPECT_FALSE(neu->icon().isNull());
}

TEST_F(GridCommands, addToolButtonRefusesIndexBelowOneAndATakenIndex)
{
    bind(makeNumbered(3));
    grid->ovkToolbarOptions = ovkToolbarEnabled;
    grid->Loaded();
    int clicks = 0;
    // A refused call returns a negative code, -2 for an index below 1 and -3 for one already in
    // use; success returns the index itself.
    EXPECT_EQ(grid->AddToolButton(0, "Null", "", -1, [&](QObject *) { ++clicks; }), -2);
    EXPECT_EQ(grid->AddToolButton(
                  1, "Eins", "Hinweis", 3, [&](QObject *) { ++clicks; }, u'K', ssCtrl),
        1);
    EXPECT_EQ(grid->AddToolButton(1, "Nochmal", "", -1, [&](QObject *) { ++clicks; }), -3);
    EXPECT_EQ(warnings(),
        (QStringList { "TovkDBGrid.AddToolButton : iIndex muss mindestens 1 sein : 0",
            "TovkDBGrid.AddToolButton : Index ist schon belegt : 1" }));
    QAction *user = grid->GetUserAction(1);
    ASSERT_NE(user, nullptr);
    // The underscore before the number keeps the added action apart from the standard
    // actovkGridUser1. For index 1 GetUserAction now returns the added one.
    EXPECT_EQ(user->objectName(), QStringLiteral("actovkGridUser_1"));
    EXPECT_EQ(user->text(), QStringLiteral("Eins"));
    EXPECT_EQ(user->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+K"));
    ASSERT_NE(grid->GetToolButton(1), nullptr);
    EXPECT_EQ(grid->GetToolButton(1)->objectName(), QStringLiteral("ToolButton_grdListeUser1"));
    grid->GetToolButton(1)->click();
    // A count of 1 also shows that the handler of the refused second call was not connected to
    // this button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(GridCommands, ctrlShiftKeysOnAToolButtonRunTheirCommands)
{
    bind(makeNumbered(3));
    grid->ovkToolbarOptions = ovkToolbarEnabled | ovkToolbarNew;
    grid->Loaded();
    int exports = 0;
    // The hook is set for the whole program, not for this grid, and its lambda refers to local
    // variables, so it has to be removed before the test ends.
    SetGridExportDialogHook([&](TovkDBGrid &g, int format) {
        EXPECT_EQ(&g, grid);
        EXPECT_EQ(format, 1);
        ++exports;
    });
    int news = 0;
    grid->OnBeforeNewEntry = [&](QObject *, bool &done) {
        ++news;
        done = true;
    };
    // The keys go to a tool button and not to the view: the commands must also work while the
    // focus is in the tool panel.
    QWidget *button = grid->GridToolPanel->findChild<TovkBitBtn *>(QStringLiteral("ToolButton_grdListeNeu"));
    sendKey(button, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(exports, 0);
    // The modifiers must match exactly: neither Ctrl alone nor an additional Alt runs the command.
    sendKey(button, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(exports, 0);
    sendKey(button, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(exports, 1);
    sendKey(button, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(news, 1);
    SetGridExportDialogHook(nullptr);
}

TEST_F(GridCommands, gridKeysSelectAllAndCopyTheCell)
{
    bind(makeNumbered(3));
    grid->setMultiselectOn();
    grid->Loaded();
    focus(1, 1);
    bool asked = false;
    // The handler leaves its bool parameter as it is, and the grid goes on to select all rows
    // itself.
    grid->OnSelectAll = [&](QObject *, bool &) { asked = true; };
    sendKey(grid->view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(grid->SelectedCount(), 3);
    sendKey(grid->view(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    // Only the focused cell is copied, NAME of the second row, although all three rows are
    // selected.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("B"));
}

namespace {

// The records cover the awkward cases: a name with an apostrophe, a missing name and a missing
// date, two names starting with Mei, one date with a time of day and two equal ones at midnight.
// The amounts add up to 1242.25, which the footer test expects.
std::unique_ptr<TDataSet> people()
{
    return makeDataSet({
        { 1, "Meier", 0, 1.5, QDateTime(QDate(2020, 12, 31), QTime(15, 0)) },
        { 2, "O'Brien", 0, 2.25, QDateTime(QDate(2021, 1, 2), QTime(0, 0)) },
        { 3, "Meister", 0, 1234.5, QVariant() },
        { 4, QVariant(), 0, 4.0, QDateTime(QDate(2021, 1, 2), QTime(0, 0)) },
    });
}

} // namespace

TEST_F(GridCommands, searchFindsContinuesWrapsAndReportsOnlyANewSearchWithoutMatch)
{
    bind(people());
    grid->Loaded();
    focus(0, 1);
    QString seen;
    // The answer has to be prepared before TextSuchen, which does not return until its modal
    // dialog is closed. seen receives what the dialog showed, with bars between title, prompt and
    // preset text.
    answerInputDialog("mei*", &seen);
    grid->TextSuchen();
    EXPECT_EQ(seen, QStringLiteral("Suche in NAME|Suchwort ( #* möglich):|"));
    EXPECT_EQ(currentId(*ds), 1); // the focused row matches itself
    // A continued search starts behind the focused row: from 1 it finds Meister in 3, then it goes
    // past the end and back to 1.
    grid->TextWeiterSuchen();
    EXPECT_EQ(currentId(*ds), 3);
    grid->TextWeiterSuchen();
    EXPECT_EQ(currentId(*ds), 1); // wrapped
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());

    answerInputDialog("zz", &seen);
    grid->TextSuchen();
    // The third part is the preset text: the dialog offers the last search word again.
    EXPECT_EQ(seen.section(u'|', 2), QStringLiteral("mei*"));
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Suchtext 'zz' wurde nicht gefunden") });
    EXPECT_EQ(currentId(*ds), 1);
    io.clear();
    grid->TextWeiterSuchen(); // a continuation without a match says nothing
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());

    answerInputDialog("  ");
    grid->TextSuchen();
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral(" Bitte geben Sie einen Suchtext ein") });
}

TEST_F(GridCommands, searchWithoutFocusedColumnAndOverFilteredRowsWrapsWithADebugLine)
{
    bind(people());
    grid->Loaded();
    // No cell has been focused yet, so there is no column to search. The message comes instead of
    // the dialog, for which no answer is prepared.
    grid->TextSuchen();
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Es ist keine Spalte fokussiert") });

    grid->SetovkGridOptions(ovkLoadAllRecords);
    // Rows 1 and 3 stay visible. A column filter takes effect only with all records loaded, hence
    // the option before it.
    grid->setColumnFilter(1, { QStringLiteral("Meier"), QStringLiteral("Meister") });
    DebugLogCapture monitor;
    ASSERT_TRUE(FindDebugLogWindow());
    focus(0, 1);
    answerInputDialog("meier");
    grid->TextSuchen();
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_TRUE(monitor.lines().isEmpty());
    // Meister in the other shown row does not match, so the search wraps to the first row and
    // finds Meier again. This time the wrap is logged, because the search covers only the rows
    // that the filter shows.
    grid->TextWeiterSuchen();
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_EQ(monitor.lines(),
        QStringList { QStringLiteral(
            "1#DEBUG Grid-TextSuchen: gehe auf ersten Knoten, restliche Datensaetze werden nicht durchsucht") });
}

TEST_F(GridCommands, filterStringOfTheFocusedCell)
{
    bind(people());
    // Texts and dates are quoted, with an apostrophe in the value doubled. Numbers stand bare with
    // a decimal point, and a missing value is compared with null. The date in row 1 has midnight
    // as its time, and no time is written for it.
    struct Case {
        int row, column;
        const char *filter;
    } cases[] = {
        { 1, 1, "NAME = 'O''Brien'" },
        { 3, 1, "NAME = null" },
        { 0, 0, "ID = 1" },
        { 2, 3, "BETRAG = 1234.5" },
        { 1, 4, "DATUM = '02.01.2021'" },
        { 2, 4, "DATUM = null" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        focus(c.row, c.column);
        EXPECT_EQ(grid->getFilterString(), QString::fromUtf8(c.filter));
    }
}

TEST_F(GridCommands, filterByCellSelectsTheRowsOfThatValueAndRemovingShowsAllAgain)
{
    bind(people());
    // Unlike the column auto filter, filtering by a cell works without ovkLoadAllRecords: the
    // condition goes to the data source and the data set's own view shrinks, which is why viewIds
    // is read here.
    grid->SetovkGridOptions(ovkFilterable);
    grid->Loaded();
    focus(1, 1);
    action("actGrid99FilterCurrField")->trigger();
    EXPECT_EQ(viewIds(*ds), QList<int> { 2 });
    EXPECT_TRUE(source.UserFiltered());
    EXPECT_EQ(source.getFilterBezOfOrigin({}, QStringLiteral(";")), QStringLiteral("Filter auf aktuelles Feld"));

    // A disabled action ignores trigger(), so the states are brought up to date first.
    grid->CheckMenuActions(); // as before each popup
    action("actGrid99FilterDel")->trigger();
    EXPECT_EQ(viewIds(*ds), (QList<int> { 1, 2, 3, 4 }));
    EXPECT_FALSE(source.UserFiltered());

    // The date cell's filter keeps the time of day apart: 02.01.2021 00:00 twice.
    focus(1, 4);
    action("actGrid99FilterCurrField")->trigger();
    EXPECT_EQ(viewIds(*ds), (QList<int> { 2, 4 }));
    // Only records 2 and 4 are shown now, so row 0 is record 2 and the added condition is ID = 2.
    // Both conditions together leave one record.
    focus(0, 0);
    grid->CheckMenuActions();
    action("actGrid99FilterAdd")->trigger();
    EXPECT_EQ(viewIds(*ds), QList<int> { 2 });
    EXPECT_EQ(source.getFilterBezOfOrigin({}, QStringLiteral(";")),
        QStringLiteral("Filter auf aktuelles Feld;Filter auf aktuelles Feld (dazu)"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

// Amounts that their shortest text writes with an exponent (1e-05, 1e+20) are filtered by as digits, which the filter
// reads, and find their own row only.
TEST_F(GridCommands, filterByCellOnAVerySmallOrLargeAmountSelectsItsRow)
{
    // As doubles 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so records 3 and 4 are told apart
    // only if the filter text keeps all significant digits. Written without an exponent, 1.5e-300
    // needs 301 decimal places; a text with fewer would turn it into zero or another amount.
    bind(makeDataSet({ { 1, "klein", 0, 0.00001, QVariant() }, { 2, "groß", 0, 1e20, QVariant() },
        { 3, "krumm", 0, 0.1 + 0.2, QVariant() }, { 4, "rund", 0, 0.3, QVariant() },
        { 5, "winzig", 0, 1.5e-300, QVariant() } }));
    grid->SetovkGridOptions(ovkFilterable);
    grid->Loaded();
    for (const int id : { 1, 2, 3, 4, 5 }) {
        SCOPED_TRACE(id);
        focus(id - 1, 3);
        action("actGrid99FilterCurrField")->trigger();
        EXPECT_EQ(viewIds(*ds), QList<int> { id });
        grid->CheckMenuActions();
        action("actGrid99FilterDel")->trigger();
        // An assert, because a filter still in force would shift the rows, and focus(id - 1, 3)
        // would hit another record in the next round.
        ASSERT_EQ(viewIds(*ds), (QList<int> { 1, 2, 3, 4, 5 }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(GridCommands, commandStateFollowsTheGrid)
{
    bind(people());
    grid->SetovkGridOptions(ovkFilterable | ovkSortable | ovkGroupable | ovkLoadAllRecords);
    grid->ovkToolbarOptions = ovkToolbarDelete;
    grid->Loaded();
    grid->InitAfterLoaded();
    EXPECT_TRUE(action("actGrid99Del")->isEnabled());
    EXPECT_FALSE(action("actGrid99New")->isEnabled());
    EXPECT_FALSE(action("actGrid99FilterAdd")->isEnabled());
    EXPECT_FALSE(action("actovkGridSortDelete")->isEnabled());
    focus(0, 1);
    action("actGrid99SortCurrField")->trigger();
    EXPECT_EQ(grid->columnSortOrder(1), Qt::AscendingOrder);
    grid->CheckMenuActions();
    EXPECT_TRUE(action("actovkGridSortDelete")->isEnabled());
    action("actGrid99FilterCurrField")->trigger();
    EXPECT_TRUE(action("actGrid99FilterAdd")->isEnabled()); // the focused record's change checked the commands
    // enable(false) refreshes the commands on its own, without a call of CheckMenuActions.
    grid->enable(false);
    EXPECT_FALSE(action("actGrid99Del")->isEnabled());
    EXPECT_FALSE(action("actovkGridEdit")->isEnabled());
}

TEST_F(GridCommands, sortingTogglesKeepsOthersAndLeavesHiddenColumns)
{
    bind(people());
    grid->SetovkGridOptions(ovkSortable | ovkLoadAllRecords);
    grid->Loaded();
    grid->view()->setColumnHidden(4, true);
    // The sort on the hidden column 4 survives each of the following calls and keeps the first
    // place.
    grid->setSortColumns({ { 4, Qt::DescendingOrder } });
    // The second argument tells whether the other visible sort columns are kept: with false column
    // 1 would replace them, with true a column joins them or changes its direction.
    grid->ToggleSortOrder(1, false);
    EXPECT_EQ(grid->sortColumns(), (QList<GridSortColumn> { { 4, Qt::DescendingOrder }, { 1, Qt::AscendingOrder } }));
    grid->ToggleSortOrder(3, true);
    // Column 1 is already sorted ascending, so it turns to descending and keeps its place before
    // column 3.
    grid->ToggleSortOrder(1, true);
    EXPECT_EQ(grid->sortColumns(),
        (QList<GridSortColumn> { { 4, Qt::DescendingOrder }, { 1, Qt::DescendingOrder }, { 3, Qt::AscendingOrder } }));
    EXPECT_EQ(grid->SetSortOrderByField(QStringLiteral("NIX"), Qt::AscendingOrder, false), -1);
    // The field name is found regardless of case: id is column 0. Columns 1 and 3 lose their
    // sorting, the hidden column does not.
    EXPECT_TRUE(grid->setColSorted(QStringLiteral("id"), Qt::DescendingOrder));
    EXPECT_EQ(grid->sortColumns(), (QList<GridSortColumn> { { 4, Qt::DescendingOrder }, { 0, Qt::DescendingOrder } }));
    grid->DeleteSortOrder();
    EXPECT_EQ(grid->sortColumns(), (QList<GridSortColumn> { { 4, Qt::DescendingOrder } }));
    EXPECT_EQ(warnings(),
        (QStringList { "TovkDBGrid.FindColumnByFieldName : Feld nicht gefunden : NIX",
            "TovkDBGrid.SetSortOrderByField : Feld nicht gefunden : NIX" }));
}

TEST_F(GridCommands, sumsNeedANumericColumnButCountTakesAny)
{
    bind(people());
    grid->SetovkGridOptions(ovkLoadAllRecords);
    grid->Loaded();
    // A column of -2 is reported as no focused column, a text column as not numeric. Both are
    // messages to the user and add no item.
    grid->DoAddSumme(-2, GridSummaryKind::Sum, QString());
    grid->DoAddSumme(1, GridSummaryKind::Sum, QString());
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        (QStringList { "Es ist keine Spalte fokussiert",
            "Es können nur Spalten mit einem numerischen Datentyp summiert/gemittelt werden." }));
    EXPECT_TRUE(grid->footerSummaryItems().isEmpty());
    grid->DoAddSumme(1, GridSummaryKind::Count, QString());
    grid->DoAddSumme(3, GridSummaryKind::Sum, QStringLiteral("0.00"));
    EXPECT_EQ(grid->footerSummaryItems(),
        (QList<GridSummaryItem> { { 1, GridSummaryKind::Count, "" }, { 3, GridSummaryKind::Sum, "0.00" } }));
    // The index is the item's place in the list, not a column: item 1 is the sum over column 3,
    // 1.5 + 2.25 + 1234.5 + 4.0, written with a decimal comma.
    EXPECT_EQ(grid->footerSummaryText(1), QStringLiteral("1242,25"));
    // The data set has five columns. An index past them goes to the internal warnings, not to the
    // user's messages.
    grid->DoAddSumme(9, GridSummaryKind::Sum, QString());
    EXPECT_EQ(warnings(), QStringList { "TovkDBGrid.DoAddSumme : ungueltiger ColumnIndex 9" });
    action("actovkGridSummeDelete")->trigger();
    EXPECT_TRUE(grid->footerSummaryItems().isEmpty());
    EXPECT_FALSE(grid->isFooterVisible());
}

TEST_F(GridCommands, groupingCountsInTheFirstGroupColumnAndGroupSumsGoToTheLast)
{
    bind(people());
    grid->SetovkGridOptions(ovkGroupable | ovkLoadAllRecords);
    grid->Loaded();
    grid->DoAddGroupColumn(4);
    grid->DoAddGroupColumn(2);
    EXPECT_EQ(grid->groupColumns(), (QList<int> { 4, 2 }));
    // The first group column gets a count of its entries automatically; the second gets none.
    EXPECT_EQ(grid->groupSummaryItems(4), (QList<GridSummaryItem> { { 4, GridSummaryKind::Count, "0 Einträge" } }));
    EXPECT_TRUE(grid->groupSummaryItems(2).isEmpty());
    focus(0, 3);
    grid->CheckMenuActions();
    // The item summarises the focused column 3 but is filed under 2, the last group column, as the
    // check below shows.
    action("actovkGridGroupSumSumme")->trigger();
    focus(0, 3);
    action("actovkGridGroupSumCount")->trigger();
    EXPECT_EQ(grid->groupSummaryItems(2),
        (QList<GridSummaryItem> { { 3, GridSummaryKind::Sum, "0.00" }, { 3, GridSummaryKind::Count, "0" } }));
    grid->CheckMenuActions();
    EXPECT_TRUE(action("actovkGridGroupSumDel")->isEnabled());
    action("actovkGridGroupSumDel")->trigger();
    EXPECT_TRUE(grid->groupSummaryItems(2).isEmpty());
    // The automatic count in column 4 survives, and it alone does not keep actovkGridGroupSumDel
    // enabled.
    EXPECT_EQ(grid->groupSummaryItems(4).size(), 1);
    grid->CheckMenuActions();
    EXPECT_FALSE(action("actovkGridGroupSumDel")->isEnabled());

    action("actovkGridGroupDelete")->trigger();
    EXPECT_EQ(grid->GroupColumnCount(), 0);
    // Here the automatic count goes too: it lasts no longer than its grouping.
    EXPECT_TRUE(grid->groupSummaryItems(4).isEmpty());
    grid->DoAddGroupColumn(3);
    focus(0, 1);
    // Replaces the grouping by column 3 and also drops the count that DoAddGroupColumn has put
    // there.
    grid->groupByFocusedColumnOnly();
    EXPECT_EQ(grid->groupColumns(), QList<int> { 1 });
    EXPECT_TRUE(grid->groupSummaryItems(3).isEmpty());
}

TEST_F(GridCommands, internalParametersGoToTheMessageWindow)
{
    bind(people());
    grid->ovkToolbarOptions = ovkToolbarNew;
    grid->Loaded();
    action("actGrid99InternalConfig")->trigger();
    const QStringList lines = io.texts(QStringLiteral("MsgToWindow"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.contains(QStringLiteral("showGrid = true"))) << lines.join(u'\n').toStdString();
    // One text holds this whole block, with its own line ends. The states follow from the setup:
    // ovkToolbarNew enables New, Delete lacks its option, and Edit does without one.
    EXPECT_EQ(lines.at(lines.size() - 2),
        QStringLiteral("Name                    : grdListe\r\n"
                       "KeyField                : \r\n"
                       "Modus                   : ovkUnspecified\r\n"
                       "Default-Optionen        : 0\r\n"
                       "LoadAllRecord           : No\r\n"
                       "bEnabledReadonly        : No\r\n"
                       "bCtrlEnabled            : Yes\r\n"
                       "actGrid99New.Enabled    : Yes\r\n"
                       "actGrid99Del.Enabled    : No\r\n"
                       "actovkGridEdit.Enabled  : Yes\r\n"));
    EXPECT_EQ(lines.last(), QStringLiteral("ColumnCount : 5"));
}

TEST_F(GridCommands, widthsExtendModeAndOptionsDialog)
{
    bind(people());
    grid->SetovkGridModus(ovkShowGrid);
    grid->Loaded();
    // There are columns 0 to 4, so 7 is refused with -2 and an error message, while 0 stands for
    // success.
    EXPECT_EQ(grid->CalcOptWidthColumn(7), -2);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("CalcOptWidthColumn : ungueltiger Column-Index : 7") });
    // Fitting the columns into the grid and giving all of them their optimal width exclude each
    // other: the first call sets ovkFitColumnsInGridActive, the second clears it.
    EXPECT_EQ(grid->CalcColumnsFitInGrid(), 0);
    EXPECT_TRUE(grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
    EXPECT_EQ(grid->CalcOptWidthAllColumns(), 0);
    EXPECT_FALSE(grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
    EXPECT_EQ(grid->CalcOptWidthColumn(1), 0);

    grid->CheckMenuActions();
    EXPECT_FALSE(action("actovkGridExtendMode")->isChecked());
    // The command switches ovkLoadAllRecords on. The check mark is read only after
    // CheckMenuActions has brought it up to date.
    action("actovkGridExtendMode")->trigger();
    EXPECT_TRUE(grid->ovkGridOptions().testFlag(ovkLoadAllRecords));
    grid->CheckMenuActions();
    EXPECT_TRUE(action("actovkGridExtendMode")->isChecked());

    bool afterConfig = false;
    grid->OnAfterConfig = [&](QObject *, bool &) { afterConfig = true; };
    // The hook takes the place of the dialog, and its result tells how the dialog was closed:
    // OnAfterConfig runs only after true. It is set for the whole program and therefore removed at
    // the end.
    SetGridConfigDialogHook([](TovkDBGrid &) { return false; }); // the dialog left with Cancel
    action("actGrid99GridConfig")->trigger();
    EXPECT_FALSE(afterConfig);
    SetGridConfigDialogHook([](TovkDBGrid &) { return true; });
    action("actGrid99GridConfig")->trigger();
    EXPECT_TRUE(afterConfig);
    SetGridConfigDialogHook(nullptr);
}

TEST_F(GridCommands, aDisabledGridKeepsItsOwnMenuShutUnlessItShowsItWhileDisabled)
{
    bind(people());
    grid->Loaded();
    form.show();
    grid->enable(false);
    grid->bShowContextWhenDisabled = false;
    const QPoint at = grid->view()->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid, &event);
    EXPECT_FALSE(grid->PopupMenu()->isVisible());
    // The flag counts at the moment the event arrives; the menu need not be rebuilt.
    grid->bShowContextWhenDisabled = true;
    QApplication::sendEvent(grid, &event);
    EXPECT_TRUE(grid->PopupMenu()->isVisible());
    grid->PopupMenu()->close();
}

TEST_F(GridCommands, typingIntoTheIncrementalSearchSortsTheFocusedColumnFirst)
{
    bind(people());
    grid->SetovkGridModus(ovkShowGrid);
    grid->SetovkGridOptions(grid->ovkGridOptions() | ovkLoadAllRecords);
    grid->Loaded();
    grid->setSortColumns({ { 0, Qt::DescendingOrder } });
    focus(0, 1);
    // The same event is sent twice, so SortOnIncSearch is the only thing changed between the two
    // rounds.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QApplication::sendEvent(grid->view(), &typed); // without the switch only the search runs
    EXPECT_EQ(grid->sortColumns(), (QList<GridSortColumn> { { 0, Qt::DescendingOrder } }));
    grid->SortOnIncSearch(true);
    QApplication::sendEvent(grid->view(), &typed);
    // The focused column replaces the sort on column 0 instead of joining it.
    EXPECT_EQ(grid->sortColumns(), (QList<GridSortColumn> { { 1, Qt::AscendingOrder } }));
}
