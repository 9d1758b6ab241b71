#pragma once

// The designer fields of the controls without an edit companion (labels, panels, buttons, radio buttons, tab
// controls): they report to the designer with their parent as _Sender and themselves as _Control.

#include "lib/controls/ovkDesignerMode.h"

class QMouseEvent;

class DesignableControl {
public:
    void SetDesignerMode(TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick);
    void ResetDesignerMode() { m_designer.ResetDesignerMode(); }
    bool DesignerMode() const { return m_designer.designerMode(); }

protected:
    ~DesignableControl() = default;

    // After the normal processing of a left press in designer mode: a double click reports to the double-click
    // callback, any other press to the click callback.
    void reportPress(QWidget *control, const QMouseEvent *event) const;

    TovkDesignerFields m_designer;
};
