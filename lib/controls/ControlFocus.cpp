/*
 * Decides whether a control can take the focus, finds focusable controls in tab order, and moves
 * the focus or the view. ctrlCanFocus checks size, enabled state and pages all the way up, while
 * ctrlCanFocusSimple looks only at visibility in the chain of parents. Controls on a page in the
 * background still count as shown for the first test, because ctrlSetFocus can bring that page to
 * the front. ctrlSetFocus and ctrlChangeFocus catch the framework's exceptions and report them as
 * debug warnings.
 */
#include "lib/controls/ControlFocus.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/TabSheets.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeView>

namespace {

bool hasSize(const QWidget *control)
{
    return control->width() > 0 && control->height() > 0;
}

// The control's own Enabled, as the class library keeps it apart from its parents'.
bool ownEnabled(const QWidget *control)
{
    // isEnabled() would also be false when only a parent is disabled; this attribute marks a
    // widget that was disabled itself.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool isTabStop(const QWidget *control)
{
    // Compared as a mask because StrongFocus and WheelFocus include the TabFocus bit.
    return (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool hasNamedParent(const QWidget *control, const QWidget *exceptParent)
{
    const QWidget *parent = control->parentWidget();
    return parent && !parent->objectName().isEmpty() && parent != exceptParent;
}

bool isReadOnly(const QWidget *control)
{
    return GetPropVariant(const_cast<QWidget *>(control), QStringLiteral("readonly"), false).toBool();
}

template <class Visit> bool allParents(const QWidget *control, Visit &&visit)
{
    // The climb does not stop at the form but goes on to the topmost parent; a control without
    // parents passes.
    for (const QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!visit(parent))
            return false;
    }
    return true;
}

// A candidate of ctrlFindPrevious.
bool acceptsAsPrevious(const QWidget *candidate, const QWidget *control, const QMetaObject *cls)
{
    if (!cls)
        return ctrlCanFocus(candidate, nullptr, true);
    if (!candidate->metaObject()->inherits(cls) || candidate == control->parentWidget())
        return false;
    if (!ctrlIsShownAll(candidate))
        return false;
    // A panel counts only if something inside it can take the focus. This applies when TovkPanel
    // itself is the class asked for.
    return cls != &TovkPanel::staticMetaObject || ctrlFirstFocusable(candidate) != nullptr;
}

// The outermost page that holds the control, and the outermost scroll box.
template <class Accept> QWidget *outermostParent(QWidget *control, Accept &&accept)
{
    QWidget *found = nullptr;
    for (QWidget *parent = control->parentWidget(); parent && !isForm(parent); parent = parent->parentWidget()) {
        if (accept(parent))
            found = parent;
    }
    return found;
}

QString formIdentity(const QWidget *form)
{
    if (!form)
        return QString();
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

} // namespace

bool ctrlIsShown(const QWidget *Control)
{
    if (!Control)
        return false;
    // Qt hides the pages that are not current, so isHidden() would rule out everything on them;
    // for such a page the size alone decides.
    if (isTabSheet(Control) && !isActiveTabSheet(Control))
        return hasSize(Control);
    return !Control->isHidden() && hasSize(Control);
}

bool ctrlIsShownAll(const QWidget *Control)
{
    return ctrlIsShown(Control) && allParents(Control, [](const QWidget *parent) { return ctrlIsShown(parent); });
}

bool ctrlParentsAllow(const QWidget *Control, bool bCheckEnabled)
{
    return ctrlIsShown(Control) && allParents(Control, [bCheckEnabled](const QWidget *parent) {
        // isHiddenTabSheet is asked separately because ctrlIsShown can accept an inactive page on
        // its size alone.
        return ctrlIsShown(parent) && (!bCheckEnabled || ownEnabled(parent)) && !isHiddenTabSheet(parent);
    });
}

bool ctrlCanFocus(const QWidget *Control, const QWidget *exceptParent, bool bCheckTabStop)
{
    // The page test is repeated for the control itself, since ctrlParentsAllow applies it to the
    // parents only.
    if (!Control || isHiddenTabSheet(Control) || qobject_cast<const QLabel *>(Control))
        return false;
    return hasNamedParent(Control, exceptParent) && (!bCheckTabStop || isTabStop(Control)) && !Control->isHidden()
        && ownEnabled(Control) && ctrlParentsAllow(Control, true) && !isReadOnly(Control);
}

bool ctrlVisibleChain(const QWidget *Control)
{
    // Unlike ctrlIsShownAll this makes no exception for inactive pages and ignores sizes, so a
    // control on a background page fails.
    return Control && !Control->isHidden()
        && allParents(Control, [](const QWidget *parent) { return !parent->isHidden(); });
}

bool ctrlCanFocusSimple(const QWidget *Control, const QWidget *exceptParent, bool bCheckTabStop)
{
    if (!Control)
        return false;
    // From here on the page control is tested in place of the control passed in, its tab stop,
    // enabled state and parents included.
    if (const QTabWidget *pageControl = pageControlOf(Control))
        Control = pageControl;
    return (!bCheckTabStop || isTabStop(Control)) && !Control->isHidden() && ownEnabled(Control)
        && hasNamedParent(Control, exceptParent) && ctrlVisibleChain(Control);
}

QWidget *ctrlFirstFocusable(const QWidget *Container)
{
    for (QWidget *control : tabOrderList(Container)) {
        if (!qobject_cast<QTabWidget *>(control) && ctrlCanFocus(control, nullptr, true))
            return control;
    }
    return nullptr;
}

QWidget *ctrlFindPrevious(const QWidget *Control, const QMetaObject *Class)
{
    const QList<QWidget *> order = tabOrderList(ctrlGetForm(Control));
    const qsizetype position = order.indexOf(const_cast<QWidget *>(Control));
    // Covers both a control missing from the tab order (-1) and the first one, which has no
    // predecessor.
    if (position <= 0)
        return nullptr;
    const qsizetype count = order.size();
    for (qsizetype step = 1; step <= count; ++step) {
        // Adding count keeps the index from going negative. With 5 entries and position 2, steps 1
        // to 5 give 1, 0, 4, 3 and 2: back to the start, round from the end, and last the control
        // itself.
        QWidget *candidate = order.at((position - step + count) % count);
        if (Class && !candidate->metaObject()->inherits(Class))
            continue;
        if (acceptsAsPrevious(candidate, Control, Class))
            return candidate;
        // The entry just before a refused candidate is skipped.
        if (Class)
            ++step;
    }
    return nullptr;
}

bool ctrlActivateTabSheet(QWidget *Control)
{
    QWidget *sheet = ctrlGetTabSheet(Control);
    return sheet && activateTabSheet(sheet);
}

bool ctrlSetFocus(QWidget *Control)
{
    try {
        // Has to come first: a widget on a hidden page does not get the focus at once. The result
        // is ignored, as a control need not be on a page.
        ctrlActivateTabSheet(Control);
        if (!ctrlCanFocus(Control, nullptr, false))
            return false;
        Control->setFocus(Qt::OtherFocusReason);
        return true;
    } catch (const Exception &E) {
        DebugExceptionWarning(E, QStringLiteral("focus"));
        return false;
    }
}

void ctrlShowInView(QWidget *Control)
{
    if (!Control)
        return;
    if (QWidget *sheet = outermostParent(Control, [](const QWidget *parent) { return isTabSheet(parent); }))
        activateTabSheet(sheet);
    if (isTabSheet(Control))
        activateTabSheet(Control);
    auto *scrollBox = qobject_cast<QScrollArea *>(
        outermostParent(Control, [](const QWidget *parent) { return qobject_cast<const QScrollArea *>(parent); }));
    // Scrolls to the parent rather than the control, so the control's surroundings come into view.
    if (scrollBox && Control->parentWidget())
        scrollBox->ensureWidgetVisible(Control->parentWidget());
}

void ctrlChangeFocus(QWidget *Form, QWidget *Control, bool bOtherFormOnly)
{
    try {
        if (!Form || !Form->isVisible())
            return;
        // The form's own focus widget, which it remembers even while another window is active.
        QWidget *active = Form->focusWidget();
        const auto canTake = [](const QWidget *control) {
            return ctrlCanFocusSimple(control, nullptr, false) && !qobject_cast<const QTreeView *>(control)
                && !qobject_cast<const QRadioButton *>(control);
        };
        // Both ends are tested because the focus goes to Control and back again; a null Control
        // fails in ctrlCanFocusSimple.
        if (!active || !canTake(active) || !canTake(Control))
            return;
        // Forms are compared by name, or by class name when unnamed, so two instances with the
        // same name count as one form.
        if (bOtherFormOnly && formIdentity(ctrlGetForm(active)) == formIdentity(ctrlGetForm(Control)))
            return;
        // Handlers run by the change of focus or by the posted calls may delete the widget, hence
        // the guarded pointer and a test before each use.
        const QPointer<QWidget> left = active;
        Control->setFocus(Qt::OtherFocusReason);
        // What the control does on leaving once the focus has settled (a match edit matches its text) is done before
        // it gets the focus back, which starts a new entry.
        if (left)
            QCoreApplication::sendPostedEvents(left, QEvent::MetaCall);
        if (left)
            left->setFocus(Qt::OtherFocusReason);
    } catch (const Exception &E) {
        DebugExceptionWarning(E, QStringLiteral("changeFocus"));
    }
}

void ctrlCommitCellEditor(QAbstractItemView *View)
{
    QWidget *editor = QApplication::focusWidget();
    // The focus may be on a widget inside a composite editor, so this climbs to the direct child
    // of the viewport. It ends at null when the focus is outside the view.
    while (editor && editor->parentWidget() != View->viewport())
        editor = editor->parentWidget();
    // commitData is a protected slot, so it is invoked by name; the direct connection means it has
    // run when this returns.
    if (editor)
        QMetaObject::invokeMethod(View, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
}

QWidget *formGetActiveControl(QWidget *Form)
{
    QWidget *focused = QApplication::focusWidget();
    // An in-place editor lives in the view's viewport.
    for (QWidget *parent = focused ? focused->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(parent);
        // The viewport test leaves out widgets that belong to the view but lie outside its cells,
        // such as a header.
        if (view && view->viewport()->isAncestorOf(focused))
            return view;
    }
    if (Form && Form->focusWidget())
        return Form->focusWidget();
    return focused;
}
