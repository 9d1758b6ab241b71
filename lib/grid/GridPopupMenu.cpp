/*
 * Builds the context menu of a grid in two steps and attaches it. First gridPopupItems turns a set
 * of conditions into a plain tree of item descriptions, without touching a grid. Then popupInit
 * makes menu items from that tree and puts them either into a menu of the grid's own or, when the
 * form has set one, into a submenu of it. The object name of fPopupMenu tells the two cases apart
 * later. Since menus do not own the actions added to them, rebuildPopup deletes by parent what
 * belongs to the grid and then builds anew.
 */
#include "lib/grid/GridPopupMenu.h"

#include "lib/controls/MenuItemFactories.h"
#include "lib/controls/PopupMenus.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/grid/GridActions.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"

#include <QMenu>

#include <algorithm>

namespace {

// The item list's room as the popup is built.
constexpr int InitialMenuItems = 60;
constexpr int MergedKontextImageIndex = 98;

GridPopupItem item(const char *name, const char *action, bool present = true)
{
    GridPopupItem i;
    i.name = QLatin1String(name);
    i.action = QLatin1String(action);
    i.present = present;
    return i;
}

// Leaves the action name empty, which is how makeMenuItem recognises a submenu.
GridPopupItem submenu(const char *name, const QString &caption, QList<GridPopupItem> items, bool present = true)
{
    GridPopupItem i;
    i.name = QLatin1String(name);
    i.caption = caption;
    i.items = std::move(items);
    i.present = present;
    return i;
}

// An item without a name stands for a separator, so every other item needs one.
GridPopupItem separator()
{
    return GridPopupItem();
}

QList<GridPopupItem> filterRowItems()
{
    return { item("popovkFilterGridInsert", "actovkFilterGridInsert"),
        item("popovkFilterGridDelete", "actovkFilterGridDelete"),
        item("popovkFilterGridDeleteAll", "actovkFilterGridDeleteAll") };
}

// The conditions here drop whole submenus: moving nodes needs canMove, the running number needs
// its field.
QList<GridPopupItem> commandSubmenus(const GridPopupConditions &c)
{
    return {
        submenu("popGrid99Filter", QStringLiteral("Filter"),
            { item("popGrid99FilterCurrField", "actGrid99FilterCurrField"),
                item("popGrid99FilterAdd", "actGrid99FilterAdd"), item("popGrid99FilterBy", "actGrid99FilterBy"),
                item("popGrid99FilterDel", "actGrid99FilterDel") }),
        submenu("popGrid99Sort", QStringLiteral("Sortierung"),
            { item("popGrid99SortCurrField", "actGrid99SortCurrField"), item("popGrid99SortAdd", "actGrid99SortAdd"),
                item("popovkGridSortDelete", "actovkGridSortDelete") }),
        submenu("popovkGridEditieren", QStringLiteral("Editieren"),
            { item("popovkGridCutNode", "actovkGridCutNode"), item("popovkGridCopyNode", "actovkGridCopyNode"),
                item("popovkGridPasteNode", "actovkGridPasteNode") },
            c.canMove),
        submenu("popovkGridLfdNr", QStringLiteral("Laufende Nr"),
            { item("popovkGridReorg", "actovkGridReorgLfdNr"), item("popovkGridNachOben", "actovkGridLfdNrUp"),
                item("popovkGridNachUnten", "actovkGridfdNrDown") },
            c.hasLfdNrField),
        submenu("popovkGridColumnWidth", QStringLiteral("Spaltenbreite"),
            { item("popGrid99WidthCurrCol", "WidthCurrCol"), item("popGrid99WidthAllCol", "WidthAllCol"),
                item("popGrid99FitColumnsInGrid", "actGrid99FitColumnsInGrid") }),
        submenu("popovkGridSummen", QStringLiteral("Summen"),
            { item("popovkGridSummeCurrent", "actovkGridSummeCurrent"),
                item("popovkGridSummeAnzahl", "actovkGridSummeAnzahl"),
                item("popovkGridSummeDurchschnitt", "actovkGridSummeDurchschnitt"),
                item("popovkGridSummeDelete", "actovkGridSummeDelete") }),
        submenu("popovkGridGruppenBilden", QStringLiteral("Gruppieren"),
            { item("popovkGridGroupCurrent", "actovkGridGroupCurrent"),
                item("popovkGridGroupAdd", "actovkGridGroupAdd"), item("popovkGridGroupPanel", "actovkGridGroupPanel"),
                item("popovkGridGroupDelete", "actovkGridGroupDelete"),
                item("popovkGridGroupExpand", "actovkGridGroupExpand"),
                item("popovkGridGroupCollapse", "actovkGridGroupCollapse") }),
        submenu("popovkGridGruppenSummen", QStringLiteral("Gruppensummen"),
            { item("popovkGridGroupSumSumme", "actovkGridGroupSumSumme"),
                item("popovkGridGroupSumCount", "actovkGridGroupSumCount"),
                item("popovkGridGroupSumAvg", "actovkGridGroupSumAvg"),
                item("popovkGridGroupSumDel", "actovkGridGroupSumDel") }),
        submenu("popovkGridOutput", QStringLiteral("Ausgabe"),
            { item("popGrid99Print", "actGrid99Print"), item("popGrid99Export", "actGrid99Export") }),
    };
}

QList<GridPopupItem> gridItems(const GridPopupConditions &c)
{
    QList<GridPopupItem> items = commandSubmenus(c);
    items << separator() << item("popGrid99Search", "actGrid99Search") << item("popGrid99SearchOn", "actGrid99SearchOn")
          << separator() << item("popGrid99SelectAll", "actGrid99SelectAll") << separator();
    GridPopupItem edit = submenu("popGrid99EditSubMenu", QStringLiteral("Bearbeiten"),
        { item("popGrid99New", "actGrid99New", c.toolbarNew), item("popGrid99Edit", "actovkGridEdit", c.toolbarEdit),
            item("popGrid99Del", "actGrid99Del", c.toolbarDelete) },
        c.toolbarEnabled);
    // Present but hidden: the submenu is still created, so it can be found and shown later,
    // whereas an item that is not present is never created.
    edit.visible = false;
    items << edit << item("popGrid99InternalConfig", "actGrid99InternalConfig", c.debugMode)
          << item("popovkGridExtendMode", "actovkGridExtendMode") << item("popGrid99GridConfig", "actGrid99GridConfig");
    return items;
}

void dropAbsent(QList<GridPopupItem> &items)
{
    // Removes first and then descends, so only the submenus that stay are searched. With
    // toolbarNew off and the toolbar enabled, the edit submenu stays and loses just that entry.
    items.removeIf([](const GridPopupItem &i) { return !i.present; });
    for (GridPopupItem &i : items)
        dropAbsent(i.items);
}

} // namespace

// The result depends on the conditions alone, so it can be examined without a grid.
QList<GridPopupItem> gridPopupItems(const GridPopupConditions &conditions)
{
    QList<GridPopupItem> items = conditions.filterRowGrid ? filterRowItems() : gridItems(conditions);
    dropAbsent(items);
    return items;
}

// --- The grid's part -----------------------------------------------------------------------------------------------

namespace {

// Makes one item with everything below it. The order of the tests matters: no name is a separator,
// an action name makes a command, and what remains is a submenu. The visible flag is applied to
// submenus only.
QAction *makeMenuItem(TovkDBGrid &grid, const GridPopupItem &def)
{
    if (def.name.isEmpty())
        return grid.MenuItemList.getMenuSep();
    if (!def.action.isEmpty())
        return grid.MenuItemList.getMenuItem(def.name, grid.gridAction(def.action));
    // The grid as parent marks the menu as its own, which removeItem and deleteOwnedItem check
    // before deleting.
    auto *menu = new QMenu(def.caption, &grid);
    menu->setObjectName(def.name);
    QAction *sub = menu->menuAction();
    // The action carries the name as well, because popupInit searches the items and not their
    // menus for popGrid99Sort.
    sub->setObjectName(def.name);
    sub->setVisible(def.visible);
    for (const GridPopupItem &child : def.items)
        menu->addAction(makeMenuItem(grid, child));
    return sub;
}

void removeItem(QMenu *menu, QAction *item, const QObject *owner)
{
    menu->removeAction(item);
    // Qt makes the menu the parent of its menuAction, so for a submenu the owner has to be looked
    // up at the menu, and deleting that takes the action along. An item of another owner is only
    // taken out.
    if (item->parent() == owner || (item->menu() && item->menu()->parent() == owner))
        item->menu() ? item->menu()->deleteLater() : item->deleteLater();
}

// An item the grid made, with the items of its submenu.
void deleteOwnedItem(QAction *item, const QObject *owner)
{
    if (!item)
        return;
    if (QMenu *submenu = item->menu(); submenu && submenu->parent() == owner) {
        // The children go first: addAction does not make the submenu their owner, so deleting it
        // alone would leave behind those that belong to the grid.
        for (QAction *child : submenu->actions())
            deleteOwnedItem(child, owner);
        submenu->deleteLater();
    } else if (item->parent() == owner) {
        item->deleteLater();
    }
}

void removeTrailingSeparator(QMenu *menu, const QObject *owner)
{
    const QList<QAction *> items = menu->actions();
    if (!items.isEmpty() && items.last()->isSeparator())
        removeItem(menu, items.last(), owner);
}

} // namespace

QMenu *TovkDBGrid::PopupMenu() const
{
    return fPopupMenu;
}

// Only stores the menu; the grid's items are merged into it when popupInit builds them.
void TovkDBGrid::setPopupMenu(QMenu *Value)
{
    fPopupMenu = Value;
}

void TovkDBGrid::popupInit()
{
    // Builds only once. To get here again the list has to be emptied first, as rebuildPopup does.
    if (MenuItemList.MenuItemCount() > 0)
        return;
    PopupName = isFilterGrid() ? FilterGridPopupName : GridPopupName;
    // The conditions are a snapshot: options changed afterwards show in the menu only after a
    // rebuild.
    GridPopupConditions c;
    c.filterRowGrid = isFilterGrid();
    c.canMove = fovkGridOptions.testFlag(ovkCanMove);
    const TovkDatasource *source = ovkSource();
    // Without a data source the submenu for the running number is left out.
    c.hasLfdNrField = source && source->ovkStandardFieldParams()->HasFieldLfdNr();
    c.toolbarEnabled = ovkToolbarOptions.testFlag(ovkToolbarEnabled);
    c.toolbarNew = ovkToolbarOptions.testFlag(ovkToolbarNew);
    c.toolbarEdit = ovkToolbarOptions.testFlag(ovkToolbarEdit);
    c.toolbarDelete = ovkToolbarOptions.testFlag(ovkToolbarDelete);
    c.debugMode = IsDebugMode();

    MenuItemList.StartAddItems(this, InitialMenuItems);
    for (const GridPopupItem &def : gridPopupItems(c))
        MenuItemList.AddMenuItem(makeMenuItem(*this, def));
    MenuItemList.EndAddItems();
    // Stays null for the filter row's menu, which has no sort submenu.
    popGrid99Sort = nullptr;
    for (QAction *item : std::as_const(MenuItemList.MenuItems))
        if (item->objectName() == u"popGrid99Sort")
            popGrid99Sort = item;

    if (fPopupMenu && fPopupMenu->objectName() == PopupName)
        return;
    // A menu under any other name belongs to the form. The grid's items go into it as one submenu,
    // so that the form's own entries stay at the top level.
    if (fPopupMenu) {
        auto *items = new QMenu(TabelleCaption, this);
        items->addActions(MenuItemList.MenuItems);
        mergePopupInto(fPopupMenu, items);
        return;
    }
    auto *own = new QMenu(this);
    own->setObjectName(PopupName);
    own->addActions(MenuItemList.MenuItems);
    fPopupMenu = own;
}

void TovkDBGrid::mergePopupInto(QMenu *formMenu, QMenu *gridItems)
{
    // An entry of the form with the same caption, compared without its mnemonic mark, makes room
    // for the new submenu. Only the first match is removed.
    for (QAction *item : formMenu->actions())
        if (item->text().remove(u'&') == TabelleCaption) {
            removeItem(formMenu, item, this);
            break;
        }
    // A separator already at the end would otherwise stand next to the one added below.
    removeTrailingSeparator(formMenu, this);
    formMenu->addAction(NewSeparatorMenuItem(this));
    gridItems->setObjectName(QStringLiteral("popGrid99Tabelle"));
    popGrid99Tabelle = gridItems->menuAction();
    popGrid99Tabelle->setObjectName(QStringLiteral("popGrid99Tabelle"));
    formMenu->addAction(popGrid99Tabelle);
    // The cast gives null for a missing action or one of another class, and the image then stays
    // as it is.
    if (auto *kontext = qobject_cast<TovkAction *>(gridAction(QStringLiteral("actovkGridKontextMenu"))))
        kontext->ImageIndex = MergedKontextImageIndex;
}

// Undoes mergePopupInto as far as the form's menu shows it. Nothing happens for the grid's own
// menu or when nothing was merged.
void TovkDBGrid::removeMergedPopup()
{
    if (!fPopupMenu || fPopupMenu->objectName() == PopupName || !popGrid99Tabelle)
        return;
    fPopupMenu->removeAction(popGrid99Tabelle);
    // Has to follow the removal above: only then is the separator that was added before the
    // submenu the last item.
    removeTrailingSeparator(fPopupMenu, this);
}

// Takes the old menu apart and builds it again with the current options. Detaching from the form's
// menu comes first, since it still needs fPopupMenu and the old submenu.
void TovkDBGrid::rebuildPopup()
{
    removeMergedPopup();
    if (popGrid99Tabelle && popGrid99Tabelle->menu() && popGrid99Tabelle->menu()->parent() == this)
        popGrid99Tabelle->menu()->deleteLater();
    // Only the grid's own menu is deleted; one from the form just loses the merged entries.
    if (fPopupMenu && fPopupMenu->objectName() == PopupName)
        fPopupMenu->deleteLater();
    fPopupMenu = nullptr;
    // Deletes the items through the list while it still holds them; clearing it first would lose
    // track of them.
    for (QAction *item : std::as_const(MenuItemList.MenuItems))
        deleteOwnedItem(item, this);
    // popupInit returns at once while the list has items, so it must be empty by then. actionInit
    // runs before it because the new items are bound to actions looked up by name.
    MenuItemList.clear();
    actionInit();
    popupInit();
}
