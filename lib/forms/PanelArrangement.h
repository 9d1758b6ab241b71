#pragma once

// Rearranging and hiding flagged panels with the mouse: the panels that may move or hide, their containers, and
// how the movable panels of a container are stacked. A panel's tab order is its place among its sibling panels.

#include "lib/controls/ControlColors.h"

class QWidget;
class TovkPanel;

// From the control upwards, the first panel that may move (bMoveMode, CanMove) or hide (else, CanHide).
TovkPanel *GetMoveControl(QWidget *ctrl, bool bMoveMode);
// From the control's parent upwards, the first panel or scroll box that is a move container.
QWidget *GetMoveContainer(QWidget *ctrl);
int panelTabOrder(const TovkPanel *panel);
void setPanelTabOrder(TovkPanel *panel, int TabOrder);
// Mode 1 aligns the movable panels to the far side; mode 2 stacks them in tab order at their designed heights, the
// last one filling the rest. Horizontal when a left-aligned panel comes before the first movable one.
void panelAlignment(QWidget *ctrl, int iMode);
// The control and, recursively, its panels.
void panelsColor(QWidget *ctrl, TColor cl);
// Mode 1 marks the movable panels, mode 2 shows and marks the hideable ones, mode 0 ends both.
void panelsSelect(QWidget *ctrl, int iMode);
