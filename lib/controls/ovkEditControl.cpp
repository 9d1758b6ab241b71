/*
 * Keeps the framework's state beside a data-entry control and applies it from outside, through Qt
 * properties, focus policy and colour calls. The control binds itself with init and then passes
 * its focus events to focusEntered and focusLeft, which sort out false entries and exits before
 * onEnter and onExit change the state. enable saves, switches and restores the read-only flag and
 * the tab stop; it paints through InternSetColor, which works on oActiveControl, so enable sets
 * that first. In designer mode an event filter on the owner and its inner widgets catches mouse
 * presses and turns them into callbacks of m_designer.
 */
#include "lib/controls/ovkEditControl.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/WindowSystem.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

const QString ACTIVE_BACK = QStringLiteral("GloColor_Ctrl_Active_Back");
const QString DISABLE_BACK = QStringLiteral("GloColor_Ctrl_Disable_Back");
const QString DISABLE_TEXT = QStringLiteral("GloColor_Ctrl_Disable_Text");

// A colour of the global parameters, 0 when the host does not know it or fails to answer.
TColor gloColor(const QString &name, const QObject *asker)
{
    // Stays 0 if the guarded call ends early. GlobalContext must exist: the callers check it
    // before they come here.
    TColor color = 0;
    runGuarded(asker, QStringLiteral("TovkEditControl"), [&] { color = GlobalContext->GloParamInt(name, 0); });
    return color;
}

TColor configuredActiveColor(const QObject *asker)
{
    return GlobalContext ? gloColor(ACTIVE_BACK, asker) : clAqua;
}

// The edit family: controls with a read-only flag of their own. Only they have their read-only state and their tab
// stop switched; for the others both read as false.
bool isEditFamily(const QWidget *ctrl)
{
    // Looks at the properties the class declares, so one added at run time with setProperty does
    // not count. A QLineEdit or QSpinBox passes, a QCheckBox does not.
    return ctrl && ctrl->metaObject()->indexOfProperty("readOnly") >= 0;
}

bool readOnlyOf(const QWidget *ctrl)
{
    return isEditFamily(ctrl) && ctrl->property("readOnly").toBool();
}

void setReadOnlyOf(QWidget *ctrl, bool readOnly)
{
    if (isEditFamily(ctrl))
        ctrl->setProperty("readOnly", readOnly);
}

bool hasTabStop(Qt::FocusPolicy policy)
{
    // TabFocus is one bit of the policy: StrongFocus and WheelFocus contain it, ClickFocus does
    // not.
    return (policy & Qt::TabFocus) == Qt::TabFocus;
}

void warn(const QString &text, const QObject *comp)
{
    IntWarning(QStringLiteral("TovkEditControl.") + text, comp);
}

TShiftState shiftStateOf(const QMouseEvent *event)
{
    TShiftState shift;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    shift.setFlag(ssShift, modifiers.testFlag(Qt::ShiftModifier));
    shift.setFlag(ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    shift.setFlag(ssAlt, modifiers.testFlag(Qt::AltModifier));
    shift.setFlag(ssLeft, event->buttons().testFlag(Qt::LeftButton));
    shift.setFlag(ssRight, event->buttons().testFlag(Qt::RightButton));
    shift.setFlag(ssMiddle, event->buttons().testFlag(Qt::MiddleButton));
    shift.setFlag(ssDouble, event->type() == QEvent::MouseButtonDblClick);
    return shift;
}

} // namespace

TovkEditControl::TovkEditControl(QObject *parent)
    : QObject(parent)
    , clActiveColor(configuredActiveColor(parent))
{
}

void TovkEditControl::init(QObject *Owner)
{
    oParent = Owner;
    if (Owner && Owner->isWidgetType())
        oActiveControl = static_cast<QWidget *>(Owner);
    // The constructor asked for its parent already; only another owner asks again.
    if (Owner != parent())
        clActiveColor = configuredActiveColor(Owner);
    bTrimAfterExit = true;
    bCanBeBlank = true;
    // Below 0 means not read yet; StdColor and enable then read it from the control.
    clStdColor = -1;
    bEnabledReadonly = false;
    enabledFocusPolicy = Qt::StrongFocus;
    bCtrlEnabled = true;
    bCtrlActive = false;
}

QWidget *TovkEditControl::ownerWidget() const
{
    return oParent && oParent->isWidgetType() ? static_cast<QWidget *>(oParent) : nullptr;
}

void TovkEditControl::AddSubControl(QWidget *_Control)
{
    // Held as a QPointer: a freed sub-control leaves a null entry in its place, so an entry is
    // checked before use.
    SubControlList.append(_Control);
}

// --- Focus -------------------------------------------------------------------------------------------------------

void TovkEditControl::onEnter(QWidget *ctrl)
{
    if (DesignerMode()) {
        m_designer.reportClick(nullptr, ownerWidget());
        return;
    }
    oActiveControl = ctrl;
    // Modified counts from this entry on; onExit leaves it alone, so it can still be read after
    // the exit.
    bModified = false;
    bCtrlActive = true;
}

void TovkEditControl::onExit(QWidget *ctrl)
{
    if (DesignerMode())
        return;
    oActiveControl = ctrl;
    bCtrlActive = false;
}

bool TovkEditControl::isFocusChange(const QFocusEvent *event) const
{
    // A popup menu takes the focus for a moment only; a press in designer mode reports as a press.
    if (event->reason() == Qt::PopupFocusReason)
        return false;
    // The event filter reports a press in designer mode; taking its focus event as an entry too
    // would report one click twice.
    return !(DesignerMode() && event->reason() == Qt::MouseFocusReason);
}

bool TovkEditControl::focusEntered(QWidget *ctrl, const QFocusEvent *event)
{
    if (!isFocusChange(event))
        return false;
    runGuarded(oParent, QStringLiteral("TovkEditControl.onEnter"), [&] { onEnter(ctrl); });
    return true;
}

bool TovkEditControl::focusLeft(QWidget *ctrl, const QFocusEvent *event, std::optional<bool> modifiedAfterEnter)
{
    if (!isFocusChange(event))
        return false;
    runGuarded(oParent, QStringLiteral("TovkEditControl.onExit"), [&] { onExit(ctrl); });
    if (modifiedAfterEnter)
        bModified = *modifiedAfterEnter;
    return true;
}

// --- Enabling ----------------------------------------------------------------------------------------------------

void TovkEditControl::enable(QWidget *ctrl, bool bEnable, bool bKeepEnableState)
{
    // The freeze is set at the end, so the freezing call itself still works: after enable(ctrl,
    // false, true) a later enable(ctrl, true, false) returns here and the control stays disabled.
    // Nothing in this class lifts the freeze.
    if (bKeepEnable)
        return;
    oActiveControl = ctrl;
    // The standard colour must be explicit, not the system colour that the palette may change.
    if (InternGetColor() == clWindow)
        InternSetColor(colorToRGB(clWindow), clWindowText);
    // Once a colour above 0 is held it is kept, so a second disabling does not take the disabled
    // colour for the standard one.
    if (clStdColor <= 0)
        clStdColor = InternGetColor();
    if (bEnable) {
        restoreEnabledState(ctrl);
        InternSetColor(clStdColor, clWindowText);
        bCtrlEnabled = true;
    } else {
        // Only the step from enabled to disabled saves. An editable control with StrongFocus saves
        // false and StrongFocus; a second disabling would otherwise save true and ClickFocus, and
        // enabling would leave the control read-only.
        if (bCtrlEnabled)
            saveEnabledState(ctrl);
        setReadOnlyOf(ctrl, true);
        if (isEditFamily(ctrl))
            ctrl->setFocusPolicy(Qt::ClickFocus);
        if (GlobalContext)
            paintDisabled(ctrl);
        bCtrlEnabled = false;
    }
    bKeepEnable = bKeepEnableState;
}

void TovkEditControl::saveEnabledState(QWidget *ctrl)
{
    bEnabledReadonly = readOnlyOf(ctrl);
    enabledFocusPolicy = isEditFamily(ctrl) ? ctrl->focusPolicy() : Qt::ClickFocus;
}

// Without an earlier disabling the saved values are init's, false and StrongFocus: the control
// becomes writable, but one with WheelFocus keeps it, as both are tab stops. After a disabling the
// control has ClickFocus, no tab stop, so the saved policy is put back.
void TovkEditControl::restoreEnabledState(QWidget *ctrl)
{
    if (!isEditFamily(ctrl))
        return;
    setReadOnlyOf(ctrl, bEnabledReadonly);
    // A control that still is a tab stop keeps its own way of taking the focus.
    if (!(hasTabStop(enabledFocusPolicy) && hasTabStop(ctrl->focusPolicy())))
        ctrl->setFocusPolicy(enabledFocusPolicy);
}

void TovkEditControl::paintDisabled(QWidget *ctrl)
{
    const TColor back = qobject_cast<QCheckBox *>(ctrl) ? clBtnFace : gloColor(DISABLE_BACK, oParent);
    InternSetColor(back, gloColor(DISABLE_TEXT, oParent));
}

// --- Colours -----------------------------------------------------------------------------------------------------

TColor TovkEditControl::InternGetColor() const
{
    if (!oActiveControl) {
        warn(QStringLiteral("InternGetColor : ActiveControl not Assigned"), oParent);
        return -1;
    }
    switch (iColorMode) {
    case 0:
        return controlColor(oActiveControl);
    case 1:
        if (SubControlList.isEmpty()) {
            warn(QStringLiteral("InternGetColor : SubControlList is empty"), oParent);
            return -1;
        }
        // The first sub-control may have been freed; the active control then answers in its place.
        if (!SubControlList.first()) {
            warn(QStringLiteral("InternGetColor : SubControlList-Item not TControl"), oParent);
            return controlColor(oActiveControl);
        }
        return controlColor(SubControlList.first());
    default:
        warn(QStringLiteral("InternGetColor : invalid iColorMode : ") + QString::number(iColorMode), oParent);
        return -1;
    }
}

void TovkEditControl::InternSetColor(TColor Color, TColor FontColor)
{
    // An active control is needed even in mode 1, where only the sub-controls are painted.
    if (!oActiveControl) {
        warn(QStringLiteral("InternSetColor : ActiveControl not Assigned"), oParent);
        return;
    }
    // Checked before any painting, so an unknown mode changes nothing, sub-controls included.
    if (iColorMode != 0 && iColorMode != 1) {
        warn(QStringLiteral("InternSetColor : invalid iColorMode : ") + QString::number(iColorMode), oParent);
        return;
    }
    // The font colour goes to the control whenever it is a colour, system colours included: leaving out the
    // negative clWindowText would keep the disabled text colour on a control enabled again.
    if (iColorMode == 0) {
        setControlColor(oActiveControl, Color);
        setControlFontColor(oActiveControl, FontColor);
    }
    for (const QPointer<QWidget> &sub : std::as_const(SubControlList)) {
        if (!sub)
            continue;
        setControlColor(sub, Color);
        setControlFontColor(sub, FontColor);
    }
}

TColor TovkEditControl::StdColor()
{
    // A failed read gives -1, which counts as unknown, so the next call asks again.
    if (clStdColor < 0)
        clStdColor = InternGetColor();
    return clStdColor;
}

void TovkEditControl::setStdColor(TColor value)
{
    clStdColor = value;
    InternSetColor(value, clWindowText);
}

// --- Visibility and label ----------------------------------------------------------------------------------------

void TovkEditControl::setVisible(bool value)
{
    // Kept apart from the widget's own state: Visible tells what was last asked for, even while a
    // hidden parent keeps the owner off the screen or there is no owner widget.
    bCtrlVisible = value;
    if (QWidget *owner = ownerWidget())
        owner->setVisible(value);
    if (lblControl)
        lblControl->setVisible(value);
}

QLabel *TovkEditControl::LabelControl() const
{
    return lblControl;
}

void TovkEditControl::setLabelControl(QLabel *value)
{
    lblControl = value;
}

// --- Name keys ---------------------------------------------------------------------------------------------------

QVariant TovkEditControl::ParamByName(const QString &_ParamName) const
{
    if (_ParamName == QLatin1String("TABLE_NAME"))
        return sTable_Name;
    if (_ParamName == QLatin1String("FIELD_NAME"))
        return sField_Name;
    if (_ParamName == QLatin1String("FIELD_CODE"))
        return sFieldcode;
    if (_ParamName == QLatin1String("CAN_BE_BLANK"))
        return bCanBeBlank;
    if (_ParamName == QLatin1String("IS_OVKEDIT"))
        return true;
    warn(QStringLiteral("ParamByName : _ParamName not defined ") + _ParamName, oParent);
    return QVariant();
}

QObject *TovkEditControl::ObjByName(const QString &_ParamName)
{
    if (_ParamName == QLatin1String("EDIT_CONTROL"))
        return this;
    if (_ParamName == QLatin1String("LABEL_CONTROL"))
        return lblControl.data();
    warn(QStringLiteral("ObjByName : _ParamName not defined ") + _ParamName, oParent);
    return nullptr;
}

// --- Designer mode -----------------------------------------------------------------------------------------------

void TovkEditControl::SetDesignerMode(
    TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    m_designer.SetDesignerMode(std::move(_DesignerCallbackClick), std::move(_DesignerCallbackDblClick));
    setDesignerFilter(true);
}

void TovkEditControl::ResetDesignerMode()
{
    m_designer.ResetDesignerMode();
    setDesignerFilter(false);
}

void TovkEditControl::setDesignerFilter(bool on)
{
    QWidget *owner = ownerWidget();
    if (!owner)
        return;
    // The inner widgets too (buttons of an edit, the line of a spin box): a press there is a press on the control.
    QList<QWidget *> widgets = owner->findChildren<QWidget *>();
    // The list holds the inner widgets of all levels that exist now, without the owner itself; a
    // widget added later is caught only from the next SetDesignerMode on.
    widgets.prepend(owner);
    for (QWidget *widget : std::as_const(widgets)) {
        widget->removeEventFilter(this);
        if (on)
            widget->installEventFilter(this);
    }
}

void TovkEditControl::CallMouseDown(Qt::MouseButton _Button, TShiftState _Shift, int _X, int _Y)
{
    Q_UNUSED(_X)
    Q_UNUSED(_Y)
    QWidget *owner = ownerWidget();
    if (!owner || _Button != Qt::LeftButton)
        return;
    // IsCtrlDown is asked as well, so Ctrl counts even when _Shift lacks it.
    if (_Shift.testFlag(ssDouble) || _Shift.testFlag(ssCtrl) || IsCtrlDown())
        m_designer.reportDblClick(nullptr, owner);
    else
        m_designer.reportClick(nullptr, owner);
}

bool TovkEditControl::eventFilter(QObject *watched, QEvent *event)
{
    if (!DesignerMode())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // position() is relative to the watched widget, which may be an inner one, so the point
        // goes through global coordinates into the owner's.
        const QPoint pos = ownerWidget() ? ownerWidget()->mapFromGlobal(mouse->globalPosition().toPoint())
                                         : mouse->position().toPoint();
        runGuarded(oParent, QStringLiteral("TovkEditControl.CallMouseDown"),
            [&] { CallMouseDown(mouse->button(), shiftStateOf(mouse), pos.x(), pos.y()); });
        // Taken for every button, though CallMouseDown reports the left one only. Qt sends press,
        // release, double click, release for a double click, so a plain left one calls the click
        // callback first and then the double-click callback.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The press never arrived, so its release must not act either.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

TovkEditControl *EditControlOf(const QObject *control)
{
    if (!control)
        return nullptr;
    // Direct children only: the companion of an inner control belongs to that control. One whose
    // init has not run has no owner yet and is not found.
    const auto companions = control->findChildren<TovkEditControl *>(Qt::FindDirectChildrenOnly);
    for (TovkEditControl *companion : companions)
        if (companion->Owner() == control)
            return companion;
    return nullptr;
}
