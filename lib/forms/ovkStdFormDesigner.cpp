// The standard form in the layout designer: designable controls report to the designer, and the designer
// highlights one control by name.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/ControlFocus.h"
#include "lib/controls/ControlState.h"
#include "lib/forms/DesignerControls.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"

#include <QStringList>

#include <utility>

namespace {

// The dialog's buttons and the list must go on working while the designer is attached.
bool staysWorking(const QObject *control)
{
    // The comparison is exact, including case, so a control renamed on the form loses its
    // exemption unless this list is changed too.
    static const QStringList names = { QStringLiteral("btnOk"), QStringLiteral("btnCancel"), QStringLiteral("gList"),
        QStringLiteral("gTreeList") };
    return names.contains(control->objectName());
}

// Of the components the form owns, only widgets accepted by IsRechteDesignable remain. Attaching
// asks with warnings, detaching without, so the same controls are not reported twice.
QList<QObject *> designableControls(const QObject *form, bool bWarn)
{
    QList<QObject *> controls;
    for (QObject *component : ownedComponents(form))
        if (component->isWidgetType() && IsRechteDesignable(component, bWarn))
            controls.append(component);
    return controls;
}

TColor gloColor(const char *name)
{
    return GlobalContext ? GlobalContext->GloParamInt(QString::fromLatin1(name), 0) : 0;
}

} // namespace

// The callbacks are moved into the members before the loop, so the loop must pass the members: the
// parameters no longer hold them. The tool bar is refreshed last, when the mode and the controls
// are set.
void TfrmovkStdForm::AttachDesignerForm(
    QWidget *, TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    bDesignerMode = true;
    DesignerCallbackProcClick = std::move(_DesignerCallbackClick);
    DesignerCallbackDblClick = std::move(_DesignerCallbackDblClick);
    for (QObject *control : designableControls(this, true))
        if (!staysWorking(control))
            ctrlSetDesignerMode(control, DesignerCallbackDblClick, DesignerCallbackProcClick);
    refreshToolbar();
}

void TfrmovkStdForm::DetachDesignerForm()
{
    // The highlight goes first, so the control has its kept colour and enabled state back before
    // its designer mode is reset.
    ResetDesignControl();
    // This also covers the controls that AttachDesignerForm left out through staysWorking.
    for (QObject *control : designableControls(this, false))
        ctrlResetDesignerMode(control);
    bDesignerMode = false;
    DesignerCallbackProcClick = nullptr;
    DesignerCallbackDblClick = nullptr;
    refreshToolbar();
}

void TfrmovkStdForm::setControlDesigning(const QString &_ControlName)
{
    QWidget *control = formFindControl(this, _ControlName);
    if (!control) {
        // A qualified name is tried as a whole first, then by the part after its last dot:
        // "frmA.panel.edName" is searched again as "edName".
        const qsizetype dot = _ControlName.lastIndexOf(u'.');
        if (dot >= 0)
            control = formFindControl(this, _ControlName.mid(dot + 1));
    }
    // An unknown name only warns; the control highlighted before stays highlighted.
    if (!control) {
        IntWarning(QStringLiteral("TfrmovkStdForm.setControlDesigning : Control not found  ") + _ControlName);
        return;
    }
    // The old highlight must be undone before the new one is set. There is one set of kept values,
    // so the former control would lose its colour, and choosing the same control twice would keep
    // the highlight colour as its own.
    ResetDesignControl();
    SetDesignControl(control);
    ctrlShowInView(control);
}

void TfrmovkStdForm::ClearControlDesigning()
{
    ResetDesignControl();
}

void TfrmovkStdForm::SetDesignControl(QWidget *_Control)
{
    if (!_Control)
        return;
    m_designControl = _Control;
    // Colour and enabled state are kept before the lines below change them, for ResetDesignControl
    // to put back.
    DesignCtrlLastColor = ctrlGetColor(_Control);
    DesignCtrlLastEnabled = _Control->isEnabled();
    _Control->setEnabled(true);
    ctrlSetColor(_Control, gloColor("GloColor_Ctrl_Active_Back"), gloColor("GloColor_Ctrl_Active_Text"));
}

// Without a highlighted control this changes nothing, so it can be called before every new
// highlight and on detaching.
void TfrmovkStdForm::ResetDesignControl()
{
    if (QWidget *control = m_designControl.data()) {
        ctrlSetColor(control, DesignCtrlLastColor, colorToRGB(clWindowText));
        control->setEnabled(DesignCtrlLastEnabled);
    }
    m_designControl = nullptr;
}
