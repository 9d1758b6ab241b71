#pragma once

// The companion that every data-entry control of the framework carries (its `EditControl`): what the forms need
// to know of the control without knowing its class (table, field, field code, whether it may stay blank, its
// caption label, reached by name keys), the framework's enabling and disabling (read-only, out of the tab order
// and coloured while disabled, the platform control itself stays enabled), the focus and modification of the
// control, and the designer mode in which the control's left mouse presses go to the form designer.
//
// The companion is a child object of its control and lives exactly as long as it. Nothing here raises: faults
// are internal warnings, and the operation goes on with the stated result.

#include "lib/controls/ControlColors.h"
#include "lib/controls/ovkDesignerMode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QFocusEvent;
class QLabel;

class TovkEditControl : public QObject {
    Q_OBJECT
public:
    // The defaults of a companion not yet bound; the owning control calls init with itself right away.
    explicit TovkEditControl(QObject *parent = nullptr);

    // Binds the companion to its owning control (which becomes ActiveControl) and resets colours and state;
    // designer mode and a frozen enable state stay as they are.
    void init(QObject *Owner);
    void AddSubControl(QWidget *_Control);

    // Focus entry and exit of the owning control, ctrl the control that got or lost the focus.
    void onEnter(QWidget *ctrl);
    void onExit(QWidget *ctrl);
    // Whether a focus event of the control is an entry or exit for onEnter and onExit: not for a popup menu, and
    // not for the focus that a mouse press gives in designer mode (the press itself is reported).
    bool isFocusChange(const QFocusEvent *event) const;
    // The focus messages as the controls pass them from their focus handlers, before their own handling: onEnter
    // on an entry; onExit on an exit, followed by Modified := the control's flag of a modification since the
    // entry when it keeps one. Both guarded; true when the event was an entry or exit.
    bool focusEntered(QWidget *ctrl, const QFocusEvent *event);
    bool focusLeft(QWidget *ctrl, const QFocusEvent *event, std::optional<bool> modifiedAfterEnter = std::nullopt);

    // Enables or disables ctrl in the framework's sense: disabled means read-only, out of the tab order
    // (Qt::ClickFocus) and, with a global context, the colours of the global parameters "GloColor_Ctrl_Disable_Back"
    // and "GloColor_Ctrl_Disable_Text". Enabling restores what the first disabling saved. A call with
    // bKeepEnableState freezes the state: every later call does nothing. Read-only state and tab stop are switched
    // for the edit family only, the controls with a `readOnly` property; a control that has no read-only flag of
    // its own declares one (Q_PROPERTY) to take part.
    void enable(QWidget *ctrl, bool bEnable, bool bKeepEnableState);

    // Keys compared exactly, upper case: TABLE_NAME, FIELD_NAME, FIELD_CODE (texts), CAN_BE_BLANK, IS_OVKEDIT
    // (Booleans); another key gives an internal warning and an invalid variant.
    QVariant ParamByName(const QString &_ParamName) const;
    // EDIT_CONTROL (the companion), LABEL_CONTROL (nil when none or freed); another key gives an internal warning
    // and nil.
    QObject *ObjByName(const QString &_ParamName);

    // Designer mode: mouse presses on the control go to CallMouseDown, a focus entry to the click callback.
    void SetDesignerMode(TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick);
    void ResetDesignerMode();
    bool DesignerMode() const { return m_designer.designerMode(); }
    // In designer mode, for the left button of a control owner: a double click or Ctrl calls the double-click
    // callback, any other press the click callback, both with _Sender nil and _Control the owner.
    void CallMouseDown(Qt::MouseButton _Button, TShiftState _Shift, int _X, int _Y);

    // The colour of ActiveControl (mode 0) or of the first sub-control (mode 1); -1 with a warning when there is
    // none.
    TColor InternGetColor() const;
    // Paints ActiveControl (mode 0) and every sub-control.
    void InternSetColor(TColor Color, TColor FontColor);
    // 0: colours go to the control and its sub-controls; 1: to the sub-controls only (composite controls).
    int ColorMode() const { return iColorMode; }
    void setColorMode(int mode) { iColorMode = mode; }

    // The normal background colour, read from the control while unknown (below 0); writing paints it.
    TColor StdColor();
    void setStdColor(TColor value);
    // Sets the visibility of the owner and of its label; reads the last value written.
    bool Visible() const { return bCtrlVisible; }
    void setVisible(bool value);
    bool Modified() const { return bModified; }
    void setModified(bool value) { bModified = value; }
    QWidget *ActiveControl() const { return oActiveControl; }
    bool CtrlEnabled() const { return bCtrlEnabled; }
    QObject *Owner() const { return oParent; }

    // Focus colour as configured; the form's edit style controller paints it.
    TColor ActiveColor() const { return clActiveColor; }
    void setActiveColor(TColor value) { clActiveColor = value; }
    bool TrimAfterExit() const { return bTrimAfterExit; }
    void setTrimAfterExit(bool value) { bTrimAfterExit = value; }
    bool CanBeBlank() const { return bCanBeBlank; }
    void setCanBeBlank(bool value) { bCanBeBlank = value; }
    QString FieldCode() const { return sFieldcode; }
    void setFieldCode(const QString &value) { sFieldcode = value; }
    QString Table_Name() const { return sTable_Name; }
    void setTable_Name(const QString &value) { sTable_Name = value; }
    QString Field_Name() const { return sField_Name; }
    void setField_Name(const QString &value) { sField_Name = value; }
    // Forgotten when the label is freed.
    QLabel *LabelControl() const;
    void setLabelControl(QLabel *value);

protected:
    // Takes the mouse presses of the owner and its inner widgets while designer mode is on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDesignerFilter(bool on);
    bool takeMousePress(QEvent *event);
    void restoreEnabledState(QWidget *ctrl);
    void saveEnabledState(QWidget *ctrl);
    void paintDisabled(QWidget *ctrl);
    QWidget *ownerWidget() const;

    QObject *oParent = nullptr;
    QPointer<QWidget> oActiveControl;
    QList<QPointer<QWidget>> SubControlList;
    TColor clStdColor = -1;
    TColor clActiveColor = clAqua;
    bool bEnabledReadonly = false;
    // The focus policy saved at disabling; a tab stop until then.
    Qt::FocusPolicy enabledFocusPolicy = Qt::StrongFocus;
    bool bCtrlEnabled = true;
    bool bCtrlActive = false;
    bool bTrimAfterExit = true;
    bool bCanBeBlank = true;
    QString sFieldcode;
    QString sTable_Name;
    QString sField_Name;
    QPointer<QLabel> lblControl;
    bool bModified = false;
    bool bCtrlVisible = false;
    int iColorMode = 0;
    bool bKeepEnable = false;
    TovkDesignerFields m_designer;
};

// The companion bound to the control, nil for a control without one.
TovkEditControl *EditControlOf(const QObject *control);
