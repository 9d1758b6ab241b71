/*
 * Arranges, colours and marks the panels directly inside a container. The order of the parent's
 * child list serves as the panels' tab order; setPanelTabOrder changes it, and stacking reads it,
 * so a new order shows only after panelAlignment runs again. Moving a panel typically means
 * finding it and its container by walking up the parents, setting its place and then aligning the
 * container. The flags and designed sizes are read from the panels themselves, and no state is
 * kept here.
 */
#include "lib/forms/PanelArrangement.h"

#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkScrollBox.h"

namespace {

QList<TovkPanel *> childPanels(const QWidget *ctrl)
{
    return ctrl ? ctrl->findChildren<TovkPanel *>(Qt::FindDirectChildrenOnly) : QList<TovkPanel *>();
}

bool isMoveContainer(const QWidget *ctrl)
{
    if (const auto *panel = qobject_cast<const TovkPanel *>(ctrl))
        return panel->MoveContainer;
    if (const auto *box = qobject_cast<const TovkScrollBox *>(ctrl))
        return box->MoveContainer;
    return false;
}

bool isHorizontal(const QList<TovkPanel *> &panels)
{
    // The first movable panel ends the search, so only fixed panels before it decide: top, left,
    // movable gives true, while movable, left gives false.
    for (const TovkPanel *panel : panels) {
        if (panel->CanMove)
            return false;
        if (panel->Align() == alLeft)
            return true;
    }
    return false;
}

// Aligning anew appends the panel to its parent's align order.
void realign(TovkPanel *panel, TAlign align)
{
    // The detour over alNone makes the second call a real change even when the panel already has
    // the wanted alignment.
    panel->setAlign(alNone);
    panel->setAlign(align);
}

void stackMovable(const QList<TovkPanel *> &movable, bool horizontal)
{
    for (TovkPanel *panel : movable) {
        if (horizontal) {
            // A panel without a designed width keeps its present one; the same holds for the
            // height below.
            if (panel->OrgWidth > 0)
                panel->resize(panel->OrgWidth, panel->height());
        } else if (panel->OrgHeight > 0) {
            panel->resize(panel->width(), panel->OrgHeight);
        }
        // Three movable panels in a vertical container become alTop, alTop, alClient; a single one
        // fills the container at once.
        realign(panel, panel == movable.last() ? alClient : horizontal ? alLeft : alTop);
    }
}

} // namespace

TovkPanel *GetMoveControl(QWidget *ctrl, bool bMoveMode)
{
    // The search starts at the control itself, unlike GetMoveContainer, which starts at the parent
    // so that a panel is not taken for its own container.
    for (QWidget *control = ctrl; control; control = control->parentWidget())
        if (auto *panel = qobject_cast<TovkPanel *>(control); panel && (bMoveMode ? panel->CanMove : panel->CanHide))
            return panel;
    return nullptr;
}

QWidget *GetMoveContainer(QWidget *ctrl)
{
    for (QWidget *control = ctrl ? ctrl->parentWidget() : nullptr; control; control = control->parentWidget())
        if (isMoveContainer(control))
            return control;
    return nullptr;
}

int panelTabOrder(const TovkPanel *panel)
{
    // Gives -1 for a null panel or one without a parent.
    return int(childPanels(panel ? panel->parentWidget() : nullptr).indexOf(panel));
}

void setPanelTabOrder(TovkPanel *panel, int TabOrder)
{
    QList<TovkPanel *> panels = childPanels(panel->parentWidget());
    panels.removeOne(panel);
    // The place counts among the siblings without the panel: moving A in A, B, C to 2 gives B, C,
    // A. Values outside the range go to the nearest end.
    panels.insert(qBound(0, TabOrder, int(panels.size())), panel);
    // Raising moves a child to the end of its parent's children, so raising in order sets the order.
    for (TovkPanel *sibling : panels)
        sibling->raise();
}

void panelAlignment(QWidget *ctrl, int iMode)
{
    const QList<TovkPanel *> panels = childPanels(ctrl);
    const bool horizontal = isHorizontal(panels);
    QList<TovkPanel *> movable;
    for (TovkPanel *panel : panels)
        if (panel->CanMove)
            movable.append(panel);
    // The movable panels were collected before any of them is realigned, so both modes work
    // through the order found at the start.
    if (iMode == 1) {
        for (TovkPanel *panel : movable)
            realign(panel, horizontal ? alRight : alBottom);
    } else if (iMode == 2 && !movable.isEmpty()) {
        stackMovable(movable, horizontal);
    }
}

void panelsColor(QWidget *ctrl, TColor cl)
{
    if (!ctrl)
        return;
    setControlColor(ctrl, cl);
    // The recursion follows panels only: a panel nested inside another kind of control is not
    // reached.
    for (TovkPanel *panel : childPanels(ctrl))
        panelsColor(panel, cl);
}

void panelsSelect(QWidget *ctrl, int iMode)
{
    for (TovkPanel *panel : childPanels(ctrl)) {
        if (iMode == 1 && panel->CanMove) {
            setControlColor(panel, clInfoBk);
        } else if (iMode == 2 && panel->CanHide) {
            setControlColor(panel, clInfoBk);
            panel->setVisible(true);
        } else if (iMode == 0 && (panel->CanMove || panel->CanHide)) {
            // The mark is replaced by the standard face colour, not by whatever colour the panel
            // had before.
            setControlColor(panel, clBtnFace);
            // The flag says the user hid the panel.
            if (panel->CanHide)
                panel->setVisible(!panel->IsHide);
        }
    }
}
