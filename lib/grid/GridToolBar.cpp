// The grid's tool panel: the buttons of the tool-bar options, the user buttons added later, their glyphs and keys.
#include "lib/controls/PopupMenus.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridActions.h"
#include "lib/grid/GridToolPanel.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace {

constexpr int MergedKontextImageIndex = 98;

// Ties a button to its action and its option. suffix ends the button's object name; action is
// looked up by name with gridAction.
struct ToolButtonDef {
    const char *suffix;
    const char *action;
    TovkToolbarOption option;
    // 1..3 for the user buttons, else 0.
    int userIndex;
};

// The order here is the order on the panel from top to bottom, since CreateGridToolButton puts
// each button below those made before it.
const ToolButtonDef ToolButtons[] = {
    { "Neu", "actGrid99New", ovkToolbarNew, 0 },
    { "Edit", "actovkGridEdit", ovkToolbarEdit, 0 },
    { "Del", "actGrid99Del", ovkToolbarDelete, 0 },
    { "LfdNrUp", "actovkGridLfdNrUp", ovkToolbarLfdNrUp, 0 },
    { "LfdNrDown", "actovkGridfdNrDown", ovkToolbarLfdNrDown, 0 },
    { "LfdNrReorg", "actovkGridReorgLfdNr", ovkToolbarLfdNrReorg, 0 },
    { "User1", "actovkGridUser1", ovkToolbarUser1, 1 },
    { "User2", "actovkGridUser2", ovkToolbarUser2, 2 },
    { "User3", "actovkGridUser3", ovkToolbarUser3, 3 },
};

// Indexes count from 1, so index must be at least 1. Storing at 3 in an empty list grows it to
// three entries, leaves the first two null and fills list[2]. A slot already in use is
// overwritten.
template <typename T> void storeAt(QList<T *> &list, int index, T *value)
{
    if (list.size() < index)
        list.resize(index, nullptr);
    list[index - 1] = value;
}

} // namespace

// Does its work once: as soon as GridToolPanel is set, further calls return at the guard.
void TovkDBGrid::InitToolBar()
{
    if (!ovkToolbarOptions.testFlag(ovkToolbarEnabled) || StatusIntern() != 0 || GridToolPanel)
        return;
    // Read before the panel is made, because CreateGridToolPanel sets the grid to alNone while it
    // makes room. The panel's own alignment is derived from this value, and the grid gets it back
    // below.
    const TAlign former = controlAlign(this);
    CreateGridToolPanel(this, GridToolPanel, former);
    buildToolButtons();
    setControlAlign(this, former);
    CheckToolbarImages(true);
}

void TovkDBGrid::buildToolButtons()
{
    const QString name = objectName();
    QAction *kontext = gridAction(QStringLiteral("actovkGridKontextMenu"));
    // In a form's menu the button keeps its height; else it is as high as the column header.
    const int height
        = menuItemImageIndex(kontext) == MergedKontextImageIndex ? 0 : m_view->horizontalHeader()->height();
    // The context-menu button comes first and depends on no option. A height of 0 tells
    // CreateGridToolButton to leave the size alone.
    QList<TovkBitBtn *> buttons { CreateGridToolButton(GridToolPanel, QStringLiteral("Menue"), name, kontext, height) };
    for (const ToolButtonDef &def : ToolButtons) {
        if (!ovkToolbarOptions.testFlag(def.option))
            continue;
        QAction *action = gridAction(QLatin1String(def.action));
        TovkBitBtn *button = CreateGridToolButton(GridToolPanel, QLatin1String(def.suffix), name, action, 0);
        buttons << button;
        // Registering the action makes GetUserAction find it, so AddToolButton refuses that index
        // as taken.
        if (def.userIndex > 0) {
            storeAt(FToolButtonArray, def.userIndex, button);
            storeAt(FUserActionArray, def.userIndex, action);
        }
    }
    for (TovkBitBtn *button : buttons)
        button->installEventFilter(this);
}

void TovkDBGrid::CheckToolbarImages(bool _Force)
{
    if (!GridToolPanel)
        return;
    // Clearing the flag repaints the glyphs of all buttons on the panel. Without an image list it
    // stays cleared, and a later unforced call still paints.
    if (_Force)
        bGlyphsDone = false;
    AdjustToolButtonGlyphs(bGlyphsDone, fovkImageList, GridToolPanel);
}

// Returns the index on success, -2 for an index below 1 and -3 for one already taken. Indexes may
// leave gaps: adding 5 after 3 leaves slot 4 null and free.
int TovkDBGrid::AddToolButton(int _iIndex, const QString &_sCaption, const QString &_sHint, int _iImageIndex,
    const TNotifyEvent &_UserEvent, QChar _ShortCutChar, TShiftState _ShortCutShift)
{
    if (_iIndex < 1) {
        IntWarning(
            QStringLiteral("TovkDBGrid.AddToolButton : iIndex muss mindestens 1 sein : ") + QString::number(_iIndex),
            this);
        return -2;
    }
    // The action decides whether an index is taken, not the button, which is null when there was
    // no panel.
    if (GetUserAction(_iIndex)) {
        IntWarning(
            QStringLiteral("TovkDBGrid.AddToolButton : Index ist schon belegt : ") + QString::number(_iIndex), this);
        return -3;
    }
    actionInit();
    auto *action = new TovkGridAction(this, QStringLiteral("actovkGridUser_") + QString::number(_iIndex), _sCaption,
        _sHint, GridActionCategory, _iImageIndex, _UserEvent, actGridovkList, _ShortCutChar, _ShortCutShift);
    // The key works only while the grid or one of its children has the focus, so several grids in
    // a window can use the same key. For this the action must also be added to the grid, as the
    // next line does.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    storeAt(FUserActionArray, _iIndex, static_cast<QAction *>(action));
    TovkBitBtn *button = nullptr;
    if (GridToolPanel) {
        button = CreateGridToolButton(
            GridToolPanel, QStringLiteral("User") + QString::number(_iIndex), objectName(), action, 0);
        button->installEventFilter(this);
    }
    storeAt(FToolButtonArray, _iIndex, button);
    // Forced, because the glyphs may already count as done and the new button would then stay
    // without one.
    CheckToolbarImages(true);
    return _iIndex;
}

TovkBitBtn *TovkDBGrid::GetToolButton(int _iIndex) const
{
    return _iIndex >= 1 && _iIndex <= FToolButtonArray.size() ? FToolButtonArray.at(_iIndex - 1) : nullptr;
}

// Null for an index out of range as well as for a gap in the list; for an index of 1 or more,
// AddToolButton takes it to mean free.
QAction *TovkDBGrid::GetUserAction(int _iIndex) const
{
    return _iIndex >= 1 && _iIndex <= FUserActionArray.size() ? FUserActionArray.at(_iIndex - 1) : nullptr;
}
