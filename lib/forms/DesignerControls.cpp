/*
 * Decides whether a control may go to the layout designer, and switches designer mode on and off
 * for it. The check asks for an edit companion first and compares class names after that; a
 * refusal can leave a warning. Switching descends through frames and hands the call to the first
 * taker that fits: the companion, a DesignableControl or the date-time edit. Setting and resetting
 * test in the same order, so both reach the same object.
 */
#include "lib/forms/DesignerControls.h"

#include "lib/controls/CompanionAccess.h"
#include "lib/controls/DesignableControl.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/TabSheets.h"
#include "lib/controls/ovkDateTimeEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvMessages.h"

#include <QWidget>

#include <initializer_list>

namespace {

// By class name, so that classes built on later floors (tree lists, match edits) count too.
bool inheritsAny(const QObject *control, std::initializer_list<const char *> classNames)
{
    for (const char *className : classNames)
        if (control->inherits(className))
            return true;
    return false;
}

bool isDesignableClass(const QObject *control)
{
    return isTabSheet(control) || isFrame(control)
        || inheritsAny(control,
            { "TovkPanel", "TovkTabControl", "QTabWidget", "TovkDBGrid", "TovkDBTreeList", "TovkCustomDateTimeEdit",
                "TovkBitBtn", "QLabel", "QRadioButton", "TOleContainer" });
}

bool isEditNeedingLabel(const QObject *control)
{
    return inheritsAny(
        control, { "TovkEdit", "TovkDBEdit", "TovkMatchEdit", "TovkMaskEdit", "TovkDBMaskEdit", "TovkPopupMemo" });
}

// The widgets that are plainly not for the designer and need no word about it.
bool isQuietlyIgnored(const QWidget *control)
{
    const QMetaObject *meta = control->metaObject();
    // Matches only an object whose own class is plain QWidget or QFrame. An inherits test for
    // QWidget would be true of every widget and silence all warnings about them.
    if (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject)
        return true;
    return inheritsAny(control,
        { "QSplitter", "QSplitterHandle", "QScrollArea", "QToolBar", "QToolButton", "QStatusBar", "QLineEdit",
            "QAbstractSpinBox", "QPlainTextEdit", "QTextEdit", "QAbstractButton", "QLabel", "TOleContainer" });
}

void warnNotDesignable(const QObject *control)
{
    const QString className = QString::fromLatin1(control->metaObject()->className());
    if (const auto *widget = qobject_cast<const QWidget *>(control)) {
        if (!isQuietlyIgnored(widget))
            IntWarning(QStringLiteral("IsRechteDesignable : Komponentenklasse nicht beruecksichtigt : ") + className);
        return;
    }
    IntWarning(QStringLiteral("Komponentenklasse nicht erlaubt - ") + control->objectName() + QStringLiteral(": ")
        + className);
}

// A companion settles the answer before the class list is asked, so a control that has one counts
// even if its class is not listed. A missing LABEL_CONTROL only warns; the result stays true.
bool designable(QObject *control, bool bWarn)
{
    if (TovkEditControl *companion = ctrlEditCompanion(control)) {
        if (bWarn && isEditNeedingLabel(control) && !companion->ObjByName(QStringLiteral("LABEL_CONTROL")))
            IntWarning(QStringLiteral("ovk-Edit hat kein Label : ") + control->objectName());
        return true;
    }
    if (isDesignableClass(control))
        return true;
    if (bWarn)
        warnNotDesignable(control);
    return false;
}

template <class Apply> void forFrameControls(QObject *frame, Apply &&apply)
{
    // Direct children only: a nested frame is expanded by its own recursive call. Listing the
    // whole subtree would reach the controls of an inner frame twice.
    for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        apply(child);
}

} // namespace

bool IsRechteDesignable(QObject *Control, bool bWarn)
{
    // Stays false for a null Control, and also when designable does not run to its end.
    bool result = false;
    if (Control)
        runGuarded(Control, QStringLiteral("IsRechteDesignable"), [&] { result = designable(Control, bWarn); });
    return result;
}

void ctrlSetDesignerMode(
    QObject *Control, TDesignerCallbackProc _DesignerCallbackDblClick, TDesignerCallbackProc _DesignerCallbackClick)
{
    if (!Control || isTabSheet(Control))
        return;
    if (isFrame(Control)) {
        forFrameControls(Control,
            [&](QWidget *child) { ctrlSetDesignerMode(child, _DesignerCallbackDblClick, _DesignerCallbackClick); });
    } else if (TovkEditControl *companion = ctrlEditCompanion(Control)) {
        // The callbacks come in double-click first but are passed on click first, here and in the
        // two branches below.
        companion->SetDesignerMode(_DesignerCallbackClick, _DesignerCallbackDblClick);
    } else if (auto *control = dynamic_cast<DesignableControl *>(Control)) {
        control->SetDesignerMode(_DesignerCallbackClick, _DesignerCallbackDblClick);
    } else if (auto *dateTime = qobject_cast<TovkCustomDateTimeEdit *>(Control)) {
        dateTime->SetDesignerMode(_DesignerCallbackClick, _DesignerCallbackDblClick);
    }
}

// Keep the branches in step with ctrlSetDesignerMode, so that a control is reset through the
// branch that switched it on. One that fits no branch is left as it is, without a warning.
void ctrlResetDesignerMode(QObject *Control)
{
    if (!Control || isTabSheet(Control))
        return;
    if (isFrame(Control))
        forFrameControls(Control, [](QWidget *child) { ctrlResetDesignerMode(child); });
    else if (TovkEditControl *companion = ctrlEditCompanion(Control))
        companion->ResetDesignerMode();
    else if (auto *control = dynamic_cast<DesignableControl *>(Control))
        control->ResetDesignerMode();
    else if (auto *dateTime = qobject_cast<TovkCustomDateTimeEdit *>(Control))
        dateTime->ResetDesignerMode();
}
