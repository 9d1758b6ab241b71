/*
 * Tells forms and frames by type and finds the form around a control. The walk starts at the
 * parent, so a form asked about itself gets the one that contains it.
 */
#include "lib/controls/FormRoles.h"

TFrame::TFrame(QWidget *parent)
    : QWidget(parent)
{
}

bool isForm(const QObject *Obj)
{
    const auto *widget = qobject_cast<const QWidget *>(Obj);
    return widget && (widget->isWindow() || dynamic_cast<const FormRole *>(widget));
}

bool isFrame(const QObject *Obj)
{
    return qobject_cast<const TFrame *>(Obj) != nullptr;
}

QWidget *ctrlGetForm(const QObject *Control)
{
    const auto *widget = qobject_cast<const QWidget *>(Control);
    if (!widget || !widget->parentWidget())
        return nullptr;
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (isForm(parent))
            return parent;
    }
    return nullptr;
}

IovkStandardForm *standardFormOf(const QObject *Control)
{
    // Only the nearest form is tested; a standard form further out is not found through another
    // form.
    return dynamic_cast<IovkStandardForm *>(ctrlGetForm(Control));
}
