#pragma once

// Which controls of a form the layout designer may take, and switching one into designer mode and back, without
// knowing its class.

#include "lib/controls/ovkDesignerMode.h"

class QObject;

// Panels, tab and page controls, pages, grids, tree lists, date-time edits, frames, bit buttons, labels, radio
// buttons, OLE containers and every control with an edit companion. With bWarn, an edit without its label and a
// control of a class nobody thought of give internal warnings.
bool IsRechteDesignable(QObject *Control, bool bWarn);
// A frame passes the call on to its controls; pages are left alone.
void ctrlSetDesignerMode(
    QObject *Control, TDesignerCallbackProc _DesignerCallbackDblClick, TDesignerCallbackProc _DesignerCallbackClick);
void ctrlResetDesignerMode(QObject *Control);
