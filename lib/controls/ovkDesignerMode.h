#pragma once

// The designer protocol that every control of the framework follows: while the form designer has switched a
// control into designer mode, its left mouse presses are reported to the designer's two callbacks instead of
// being processed.

#include <QFlags>

#include <functional>

class QObject;
class QWidget;

// _Sender is nil for the controls with an edit companion and the control's parent for the others.
using TDesignerCallbackProc = std::function<void(QObject *_Sender, QWidget *_Control)>;

// The shift state of a mouse press as the designer protocol tests it.
enum TShiftStateFlag {
    ssShift = 0x1,
    ssAlt = 0x2,
    ssCtrl = 0x4,
    ssLeft = 0x8,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// The designer flag and the two callbacks, as each control keeps them.
class TovkDesignerFields {
public:
    void SetDesignerMode(TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick);
    void ResetDesignerMode();
    bool designerMode() const { return m_designerMode; }

    // Call the callback when one is set; an exception of the designer is reported, never passed on.
    void reportClick(QObject *_Sender, QWidget *_Control) const;
    void reportDblClick(QObject *_Sender, QWidget *_Control) const;

private:
    bool m_designerMode = false;
    TDesignerCallbackProc m_click;
    TDesignerCallbackProc m_dblClick;
};
