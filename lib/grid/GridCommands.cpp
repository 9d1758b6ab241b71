// The grid's commands: making the actions, their enabled state, the keys and the context menu.
#include "lib/controls/EventGuard.h"
#include "lib/controls/PopupMenus.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/grid/GridActionStates.h"
#include "lib/grid/GridActions.h"
#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkGridOptionsDlg.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {

const QString KontextMenuAction = QStringLiteral("actovkGridKontextMenu");
constexpr int PopupOffsetY = 20;

// The items captioned so in the menu or below it.
QAction *findCaptionedItem(const QMenu *menu, const QString &caption)
{
    for (QAction *item : menu->actions())
        if (QAction *found = findMenu(item, caption))
            return found;
    return nullptr;
}

void applyState(QAction *item, const GridCommandState &state)
{
    // Without setsEnabled the item keeps the enabled state it had. An item is made checkable here
    // but never turned back.
    if (state.setsEnabled)
        item->setEnabled(state.enabled);
    if (state.checkable) {
        item->setCheckable(true);
        item->setChecked(state.checked);
    }
}

bool onlyCtrl(Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the keypad's, are masked out; Shift or Alt beside Ctrl gives
    // false.
    return (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

} // namespace

void TovkDBGrid::Loaded()
{
    // The actions are made first and checked last: CheckMenuActions returns at once without the
    // action list, and it reads the options and the menu as the steps between have left them.
    actionInit();
    popupInit();
    LoadGridFromIniFile();
    InitToolBar();
    CheckMenuActions();
}

void TovkDBGrid::actionInit()
{
    // A repeated call keeps the existing list, and with it the actions already handed out.
    if (!actGridovkList)
        actGridovkList = CreateGridActions(*this);
}

QAction *TovkDBGrid::gridAction(const QString &name) const
{
    return findGridAction(actGridovkList, name);
}

void TovkDBGrid::setovkImageList(TovkImageList *Value)
{
    fovkImageList = Value;
    // Without a list every action loses its icon. Before actionInit has run there are no actions
    // to give icons to, and only the pointer is kept.
    if (actGridovkList)
        for (QAction *action : actGridovkList->Actions())
            action->setIcon(Value ? QIcon(Value->image(menuItemImageIndex(action))) : QIcon());
    CheckToolbarImages(true);
}

GridCommandInputs TovkDBGrid::commandInputs() const
{
    GridCommandInputs in;
    in.options = fovkGridOptions;
    in.toolbarOptions = ovkToolbarOptions;
    in.debugMode = IsDebugMode();
    in.ctrlEnabled = bCtrlEnabled;
    in.showContextWhenDisabled = bShowContextWhenDisabled;
    const TDataSet *ds = dataSet();
    in.sourceActive = ds && ds->Active();
    in.hasRecord = hasRecord();
    in.allLoaded = IsLoadAllRecords();
    // Without a source both flags keep their defaults from GridCommandInputs.
    if (TovkDatasource *source = ovkSource()) {
        in.userFiltered = source->UserFiltered();
        in.lfdNrActive = source->isLfdnNrActive();
    }
    in.autoFilterOn = isAutoFilterOn();
    in.sorted = !sortColumns().isEmpty();
    in.grouped = GroupColumnCount() > 0;
    in.groupPanelShown = ShowGroupPanel();
    in.groupFootersShown = hasGroupSums();
    in.columnAutoWidth = fovkGridOptions.testFlag(ovkFitColumnsInGridActive);
    return in;
}

void TovkDBGrid::CheckMenuActions()
{
    // Without the action list, or while StatusIntern is not 0, nothing changes and neither event
    // fires.
    if (!actGridovkList || StatusIntern() != 0)
        return;
    bool done = false;
    // A handler that sets done takes the check over: no state is applied and AfterCheckActions
    // does not fire.
    FireGridEvent(BeforeCheckActions, this, done);
    if (done)
        return;
    const GridCommandInputs in = commandInputs();
    const QHash<QString, GridCommandState> states = gridCommandStates(in);
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        // A key is looked up as an action's name first, then as the sort submenu, and last as a
        // caption in the popup menu. A key found nowhere is skipped, so a grid without a menu
        // needs no states of its own.
        if (QAction *action = gridAction(it.key()))
            applyState(action, it.value());
        else if (it.key() == u"popGrid99Sort" && popGrid99Sort)
            applyState(popGrid99Sort, it.value());
        else if (QAction *item = fPopupMenu ? findCaptionedItem(fPopupMenu, it.key()) : nullptr)
            applyState(item, it.value());
    }
    // applyState does not touch visibility, so this action is shown or hidden separately.
    if (QAction *internal = gridAction(QStringLiteral("actGrid99InternalConfig")))
        internal->setVisible(in.debugMode);
    CheckToolbarImages(false);
    done = false;
    FireGridEvent(AfterCheckActions, this, done);
}

void TovkDBGrid::popupAtToolPanel()
{
    if (!fPopupMenu)
        return;
    CheckMenuActions();
    QPoint at(0, PopupOffsetY);
    // The menu opens at the middle of the tool panel's width: a contents width of 200 gives the
    // point (100, 20) in the panel. Without a panel it opens 20 below the grid's top left corner.
    if (GridToolPanel)
        at = GridToolPanel->mapToGlobal(QPoint(GridToolPanel->contentsRect().width() / 2, PopupOffsetY));
    else
        at = mapToGlobal(at);
    fPopupMenu->popup(at);
}

void TovkDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    runGuarded(this, QStringLiteral("TovkDBGrid.DoContextPopup"), [&] {
        // A disabled grid with its own menu keeps it shut unless it shows its menu while disabled.
        const bool ownMenu = fPopupMenu && fPopupMenu->objectName() == PopupName;
        const bool shows = bCtrlEnabled || bShowContextWhenDisabled || isFilterGrid() || !fPopupMenu || !ownMenu;
        // Accepted even when no menu opens, so that the parent widget does not get the request and
        // show a menu of its own.
        event->accept();
        if (!shows || !fPopupMenu)
            return;
        CheckMenuActions();
        fPopupMenu->popup(event->globalPos());
    });
}

bool TovkDBGrid::keyDown(const QKeyEvent &event)
{
    // Only for the view's own focus: in a cell editor, which holds the focus itself, Escape passes
    // this branch by. The result of cancelRowEdit decides whether the key counts as used.
    if (event.key() == Qt::Key_Escape && pressedAlone(event) && QApplication::focusWidget() == m_view)
        return cancelRowEdit(dataSet());
    // Shortcuts of the grid's actions go before the fixed keys below: an enabled, visible action
    // on Ctrl+A would run in place of selectAll.
    if (QAction *action = ownKeyAction(event)) {
        action->trigger();
        return true;
    }
    // Gets each key that nothing has used so far and does not end the handling; the key goes on to
    // the checks below.
    sortForIncSearch(event);
    if (onlyCtrl(event.modifiers()) && event.key() == Qt::Key_A) {
        selectAll();
        return true;
    }
    // Compared with all modifier bits, unlike onlyCtrl: any further modifier makes it fail.
    if (event.modifiers() == (Qt::ControlModifier | Qt::AltModifier) && event.key() == Qt::Key_C) {
        CopySelectedCellContent(true);
        return true;
    }
    return false;
}

QAction *TovkDBGrid::ownKeyAction(const QKeyEvent &event) const
{
    // Holds the key with its modifiers as one step, so Ctrl+Shift+E does not match an action on
    // Ctrl+E, and a shortcut of several steps never matches. The first fitting action wins.
    const QKeySequence pressed(event.keyCombination());
    for (QAction *action : actions())
        if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(pressed))
            return action;
    return nullptr;
}

bool TovkDBGrid::keyDownToolbar(const QKeyEvent &event)
{
    // Ctrl and Shift must be down and Alt must not. The keypad bit is ignored, so that the
    // keypad's Enter works like Return.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        != (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    QString name;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        name = QStringLiteral("actovkGridEdit");
        break;
    case Qt::Key_E:
        name = QStringLiteral("actGrid99Export");
        break;
    case Qt::Key_N:
        name = QStringLiteral("actGrid99New");
        break;
    case Qt::Key_Delete:
        name = QStringLiteral("actGrid99Del");
        break;
    default:
        return false;
    }
    // The key counts as used even when the action is missing or disabled (trigger then does
    // nothing), so it has no other effect in the toolbar.
    if (QAction *action = gridAction(name))
        action->trigger();
    return true;
}

void TovkDBGrid::ConfigDialog()
{
    // An installed hook (a form's own dialog, or a test's answer) takes the place of the options dialog.
    const bool accepted = HasGridConfigDialogHook() ? RunGridConfigDialog(*this) : GridOptionsDialog(window(), this);
    if (!accepted)
        return;
    CheckGroupsExpanded();
    bool done = false;
    FireGridEvent(OnAfterConfig, this, done);
}

void TovkDBGrid::toggleOption(TOvkGridOption option)
{
    // Flips this one flag and hands the whole set to the setter; the other options stay as they
    // are.
    SetovkGridOptions(fovkGridOptions ^ option);
}

void TovkDBGrid::toggleFitColumnsInGrid()
{
    // The option is flipped first, so that AdjustFilterGrid runs with the new state.
    toggleOption(ovkFitColumnsInGridActive);
    AdjustFilterGrid(adjReas_ColWidthChanged);
}

void TovkDBGrid::setGridExtendMode()
{
    // Only ever switches loading on; with the option already set the setter is not called again.
    if (!fovkGridOptions.testFlag(ovkLoadAllRecords))
        SetovkGridOptions(fovkGridOptions | ovkLoadAllRecords);
}
