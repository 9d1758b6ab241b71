// Moving and hiding the form's flagged panels with the mouse, while the form is in move or hide mode.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkScrollBox.h"
#include "lib/forms/PanelArrangement.h"

// Lets the user rearrange panels in two clicks: the first picks a panel and colours it, the second
// drops it at another panel or into a scroll box. m_panelMove carries the pick from one click to
// the next, and endPanelPick closes it by giving the colour back and clearing the pointer. The
// cast holds because pickPanel stores a TovkPanel there. In hide mode a single click switches a
// panel's IsHide mark and its colour.
TovkPanel *TfrmovkStdForm::panelMove() const
{
    return static_cast<TovkPanel *>(m_panelMove.data());
}

void TfrmovkStdForm::panelClick(TovkPanel *p, Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint)
{
    if (!bMoveMode && !bHideMode)
        return;
    TovkPanel *panel = GetMoveControl(p, bMoveMode);
    // Hide mode goes first: with both modes on, a click hides and does not pick.
    if (bHideMode) {
        if (panel)
            togglePanelHidden(panel);
        return;
    }
    if (!m_panelMove) {
        pickPanel(panel);
        return;
    }
    // Another button, a click on the picked panel itself or one that meets no panel moves nothing
    // and just ends the pick.
    if (Button == Qt::LeftButton && panel && panel != m_panelMove)
        movePickedPanel(panel);
    endPanelPick();
}

void TfrmovkStdForm::scrollboxClick(TovkScrollBox *sc, Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint)
{
    if (!bMoveMode || !m_panelMove || !sc)
        return;
    if (Button == Qt::LeftButton) {
        TovkPanel *panel = panelMove();
        if (QWidget *content = sc->widget()) {
            // The alignment is taken off while the panel changes its parent and set again
            // afterwards. setParent hides a widget, hence the show().
            panel->setAlign(alNone);
            panel->setParent(content);
            panel->show();
            setPanelTabOrder(panel, 0);
            panel->setAlign(alClient);
        } else {
            // An empty scroll box takes the panel itself as its content and owns it from then on;
            // being resizable, it lets the panel fill the view.
            sc->setWidgetResizable(true);
            sc->setWidget(panel);
            panel->show();
        }
    }
    endPanelPick();
}

void TfrmovkStdForm::ctrlClick(QWidget *, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { }

void TfrmovkStdForm::togglePanelHidden(TovkPanel *panel)
{
    panel->IsHide = !panel->IsHide;
    panelsColor(panel, panel->IsHide ? clRed : clBtnFace);
}

void TfrmovkStdForm::pickPanel(TovkPanel *panel)
{
    if (!panel || !GetMoveContainer(panel))
        return;
    // Must be read before the panel turns olive, since endPanelPick restores this colour.
    clPanelMove = controlColor(panel);
    m_panelMove = panel;
    panelsColor(panel, clOlive);
}

void TfrmovkStdForm::movePickedPanel(TovkPanel *target)
{
    TovkPanel *picked = panelMove();
    QWidget *targetParent = target->parentWidget();
    // Has to be fetched before setParent, after which the panel would report its new surroundings.
    QWidget *formerContainer = GetMoveContainer(picked);
    panelAlignment(targetParent, 1);
    picked->setAlign(alBottom);
    if (picked->parentWidget() != targetParent) {
        picked->setAlign(alNone);
        picked->setParent(targetParent);
        picked->show();
        picked->setAlign(alBottom);
    }
    setPanelTabOrder(picked, panelTabOrder(target));
    panelAlignment(targetParent, 2);
    // A move within one parent has already been aligned above; another container needs it too, as
    // it has lost a panel.
    if (formerContainer && formerContainer != targetParent)
        panelAlignment(formerContainer, 2);
}

void TfrmovkStdForm::endPanelPick()
{
    if (TovkPanel *panel = panelMove())
        panelsColor(panel, clPanelMove);
    m_panelMove = nullptr;
}
