#pragma once

// The composite date-time control: a date edit and a time edit side by side that hold one value. Per-part modes
// say which parts are enabled, read-only, tab stops and visible. Programmatic changes nest and end in one Change.

#include "lib/controls/ControlColors.h"
#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkDesignerMode.h"
#include "lib/controls/ovkEditValidate.h"
#include "lib/controls/ovkNotifyEvent.h"
#include "lib/controls/ovkTimeEdit.h"
#include "platform/core/EditNullDate.h"

#include <QWidget>

#include <functional>

class TovkEditControl;

// Which parts a per-part setting applies to.
enum TovkDateTimeMode { dtmDateTime, dtmDate, dtmTime, dtmNone };

// The parts: their own enable does nothing, enabling belongs to the composite.
class TovkdteDateEdit : public TovkDateEdit {
    Q_OBJECT
public:
    using TovkDateEdit::TovkDateEdit;
    void enable(bool, bool) override { }
};

class TovkdteTimeEdit : public TovkTimeEdit {
    Q_OBJECT
public:
    using TovkTimeEdit::TovkTimeEdit;
    void enable(bool, bool) override { }
};

using TovkKeyEvent = std::function<void(QObject *Sender, QKeyEvent *Event)>;
using TovkMouseEvent = std::function<void(QObject *Sender, QMouseEvent *Event)>;

class TovkCustomDateTimeEdit : public QWidget, public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkCustomDateTimeEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return FEditControl; }
    TovkdteDateEdit *DateEdit() const { return FDateEdit; }
    TovkdteTimeEdit *TimeEdit() const { return FTimeEdit; }

    // The value: whole days of the date part (EditNullDate when empty) with the time of the time part.
    TDateTime DateTime() const { return FDateTime; }
    void setDateTime(TDateTime Value);
    // The whole days and the time of day of the value; setting one keeps the other.
    TDateTime Date() const;
    void setDate(TDateTime Value);
    TDateTime Time() const;
    void setTime(TDateTime Value);

    // The width reserved for the date part (88), between 0 and the control's width.
    int Center() const { return FCenter; }
    void setCenter(int Value);
    // The space between the parts (4), at least 0.
    int Gap() const { return FGap; }
    void setGap(int Value);

    // 0 is no bound. Setting one above (below) the other, both set, moves the other along.
    TDateTime Min() const { return FMin; }
    void setMin(TDateTime Value);
    TDateTime Max() const { return FMax; }
    void setMax(TDateTime Value);

    bool ShowMidnight() const { return FShowMidnight; }
    void setShowMidnight(bool Value);
    TovkTimeEditFormat TimeEditFormat() const { return FTimeEdit->TimeEditFormat(); }
    void setTimeEditFormat(TovkTimeEditFormat Value);

    // Framework enabling of the parts that ovkEnabledMode includes.
    void Enable(bool AEnable, bool AKeepEnableState);
    void enable(bool bEnable, bool bKeepEnableState) override { Enable(bEnable, bKeepEnableState); }
    TovkDateTimeMode ovkEnabledMode() const { return FovkEnabledMode; }
    void setOvkEnabledMode(TovkDateTimeMode Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void setReadOnly(bool Value);
    TovkDateTimeMode ReadOnlyMode() const { return FReadOnlyMode; }
    void setReadOnlyMode(TovkDateTimeMode Value);
    TColor EditColor() const { return FEditColor; }
    void setEditColor(TColor Value);
    // The platform's enabling of each part.
    TovkDateTimeMode EnabledMode() const { return FEnabledMode; }
    void setEnabledMode(TovkDateTimeMode Value);
    bool TabStop() const { return FTabStop; }
    void setTabStop(bool Value);
    TovkDateTimeMode TabStopMode() const { return FTabStopMode; }
    void setTabStopMode(TovkDateTimeMode Value);
    TovkDateTimeMode VisibleMode() const { return FVisibleMode; }
    void setVisibleMode(TovkDateTimeMode Value);

    void Clear();
    void ClearDate();
    void ClearTime();
    // To the time part when only it (or nothing) is visible, else to the date part.
    void SetFocus();
    virtual void SetDateFocus();
    virtual void SetTimeFocus();
    void SetDesignerMode(TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick);
    void ResetDesignerMode();

    TNotifyEvent OnChange;
    // Called with the control as sender and the value; a handler rejects by setting the flag to false.
    TovkEditValidateEvent OnValidate;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TovkKeyEvent OnKeyDown;
    TovkKeyEvent OnKeyPress;
    TovkKeyEvent OnKeyUp;
    TovkMouseEvent OnMouseDown;
    TovkMouseEvent OnMouseMove;
    TovkMouseEvent OnMouseUp;

protected:
    // Takes the value from the parts and fires OnChange.
    virtual void Change();
    // A key press on a part, after OnKeyDown and OnKeyPress; true when the key is consumed.
    virtual bool partKeyPressed(QKeyEvent *event) { return false; }
    // The focus left the control for a widget outside it.
    virtual void controlExited();
    // The date part's text taken as its date; raises nothing.
    void takeDatePartText();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // A programmatic change of the parts: Change runs once when the outermost one ends.
    class ChangeScope {
    public:
        explicit ChangeScope(TovkCustomDateTimeEdit *Edit);
        ~ChangeScope();
        ChangeScope(const ChangeScope &) = delete;
        ChangeScope &operator=(const ChangeScope &) = delete;

    private:
        TovkCustomDateTimeEdit *m_edit;
    };

private:
    void partChanged();
    void validatePart(QObject *Part, QString &ErrorText, bool &Error);
    void applyLayout();
    // The date part's calendar between Min and Max, and the value set again.
    void applyRange();
    void applyEnabledMode();
    void applyReadOnly();
    void applyEditColor();
    void applyTabStops();
    bool partEnabled(bool datePart) const;
    bool forwardEvent(QObject *watched, QEvent *event);
    // The time part's time, or the time set with the value while the part still shows it (it may hide seconds).
    QTime partTime();

    bool FovkEnabled = true;
    TovkDateTimeMode FovkEnabledMode = dtmDateTime;
    int FChanging = 0;
    int FCenter = 88;
    TovkdteDateEdit *FDateEdit;
    TDateTime FDateTime = EditNullDate;
    TColor FEditColor = clWindow;
    TovkEditControl *FEditControl;
    TovkDateTimeMode FEnabledMode = dtmDateTime;
    int FGap = 4;
    TDateTime FMax = 0;
    TDateTime FMin = 0;
    bool FReadOnly = false;
    TovkDateTimeMode FReadOnlyMode = dtmNone;
    bool FShowMidnight = false;
    bool FTabStop = true;
    TovkDateTimeMode FTabStopMode = dtmDateTime;
    TovkdteTimeEdit *FTimeEdit;
    // The time of day last set with the value, seconds and all; null once the time part shows another.
    QTime FSetTime;
    TovkDateTimeMode FVisibleMode = dtmDateTime;
    bool m_focusInside = false;
};

// The plain variant: the value and its bounds set by the form.
class TovkDateTimeEdit : public TovkCustomDateTimeEdit {
    Q_OBJECT
public:
    using TovkCustomDateTimeEdit::TovkCustomDateTimeEdit;
};

// Whether a per-part mode includes the date part (datePart) or the time part.
bool modeIncludes(TovkDateTimeMode Mode, bool datePart);
