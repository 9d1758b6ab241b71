/*
 * Searches the object tree and the focus chain for components by name, class or position.
 * ownedComponents follows the object tree and stops at nested frames and forms, while tabOrderList
 * follows the focus order and takes in what lies inside them. formFindControl combines both, going
 * from the owner's own components outwards. The searches for a parent share one helper that climbs
 * until it meets the form.
 */
#include "lib/controls/ComponentFinding.h"

#include "lib/controls/TabSheets.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvStrings.h"

namespace {

// Qt's own inner widgets (viewports, stacks, tab bars) carry names starting "qt_"; they are no components.
bool isQtInnerWidget(const QObject *obj)
{
    return obj->objectName().startsWith(QLatin1String("qt_"));
}

bool isComponentName(const QObject *obj)
{
    return !obj->objectName().isEmpty() && !isQtInnerWidget(obj);
}

void collectOwned(const QObject *parent, QList<QObject *> &components)
{
    for (QObject *child : parent->children()) {
        // An object without a name is left out but still searched, so a named button inside an
        // unnamed container counts as the owner's.
        if (isComponentName(child))
            components.append(child);
        // What a frame or an embedded form holds is its own.
        if (!isFrame(child) && !isForm(child))
            collectOwned(child, components);
    }
}

bool isPageWithTag(const QWidget *widget)
{
    return isTabSheet(widget) && GetPropVariant(const_cast<QWidget *>(widget), QStringLiteral("Tag"), 0).toInt() != 0;
}

template <class Accept> QWidget *nearestParentBelowForm(const QWidget *control, Accept &&accept)
{
    // The climb starts at the parent, so the control itself is never the result, and neither is
    // the form.
    for (QWidget *parent = control ? control->parentWidget() : nullptr; parent && !isForm(parent);
         parent = parent->parentWidget()) {
        if (accept(parent) && !isPageWithTag(parent))
            return parent;
    }
    return nullptr;
}

} // namespace

void TovkComponentList::setComponent(int Index, QObject *AObject)
{
    if (Index >= 0 && Index < m_components.size())
        m_components[Index] = AObject;
}

void TovkComponentList::add(const QString &Name, QObject *AObject)
{
    // Names and components are parallel lists: one index serves both, so they must grow and be
    // cleared together.
    m_names.append(Name);
    m_components.append(AObject);
}

int TovkComponentList::indexOf(const QString &Name) const
{
    return int(m_names.indexOf(Name));
}

void TovkComponentList::clear()
{
    m_names.clear();
    m_components.clear();
}

QList<QObject *> ownedComponents(const QObject *Owner)
{
    QList<QObject *> components;
    if (Owner)
        collectOwned(Owner, components);
    return components;
}

void formListComponents(const QObject *Owner, TovkComponentList &List, bool bClear, const QString &Prefix)
{
    if (bClear)
        List.clear();
    for (QObject *component : ownedComponents(Owner)) {
        List.add(Prefix + component->objectName(), component);
        // The recursion passes false for bClear to keep what is gathered so far. The prefix is
        // replaced, not extended: frame A holding frame B holding Edit1 gives "A", "A.B" and
        // "B.Edit1" when started with an empty prefix.
        if (isFrame(component))
            formListComponents(component, List, false, component->objectName() + u'.');
    }
}

QWidget *formFindControl(const QObject *Owner, const QString &Name)
{
    const QList<QObject *> components = ownedComponents(Owner);
    for (QObject *component : components) {
        if (SameTextTrim(component->objectName(), Name))
            return qobject_cast<QWidget *>(component);
    }
    // Frames come after all direct components, so the owner's own control wins over one of the
    // same name in a frame.
    for (QObject *component : components) {
        if (!isFrame(component))
            continue;
        if (QWidget *found = formFindControl(component, Name))
            return found;
    }
    const auto *form = qobject_cast<const QWidget *>(Owner);
    return isForm(form) ? formFindTabOrderControl(form, Name) : nullptr;
}

QWidget *formFindTabOrderControl(const QWidget *Form, const QString &Name)
{
    for (QWidget *control : tabOrderList(Form)) {
        if (control->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

QString formGetClassBaseName(const QObject *Form)
{
    // A class TMainForm gives "MainForm"; no form gives an empty string.
    return Form ? QString::fromLatin1(Form->metaObject()->className()).mid(1) : QString();
}

bool formHasClassName(const QObject *Form)
{
    return Form && Form->objectName().compare(formGetClassBaseName(Form), Qt::CaseInsensitive) == 0;
}

QWidget *ctrlGetParentOfClass(const QWidget *Control, const QMetaObject &Class)
{
    // inherits() is also true for the class itself, so exact matches and subclasses both count.
    return nearestParentBelowForm(
        Control, [&Class](const QWidget *parent) { return parent->metaObject()->inherits(&Class); });
}

QWidget *ctrlGetTabSheet(const QWidget *Control)
{
    return nearestParentBelowForm(Control, [](const QWidget *parent) { return isTabSheet(parent); });
}

QWidget *ctrlGetMaster(const QObject *Control)
{
    if (const auto *panel = qobject_cast<const TovkPanel *>(Control))
        return panel->MasterControl;
    if (const auto *button = qobject_cast<const TovkBitBtn *>(Control))
        return button->MasterControl;
    return nullptr;
}

QList<QWidget *> tabOrderList(const QWidget *Control)
{
    QList<QWidget *> list;
    if (!Control)
        return list;
    // Qt's focus chain holds every widget of the window once, in tab order; Qt's inner widgets (a page control's
    // tab bar) are no controls of the form.
    for (QWidget *next = Control->nextInFocusChain(); next && next != Control; next = next->nextInFocusChain()) {
        // The chain is circular and covers the whole window: the loop ends on coming back to
        // Control, and this test drops the widgets outside it.
        if (Control->isAncestorOf(next) && !isQtInnerWidget(next))
            list.append(next);
    }
    return list;
}

void ctrlTabOrderList(const QWidget *Control, QList<QWidget *> &List, bool bClear)
{
    if (bClear)
        List.clear();
    // For a part of a composite nothing is added, but with bClear the list has been emptied by
    // then.
    if (!ctrlGetMaster(Control))
        List.append(tabOrderList(Control));
}
