#pragma once

// Finding the components of a form or frame and the forms and containers of a control, without knowing their
// classes. A form or frame owns the named objects below it, up to the next frame or form, which owns its own.

#include "lib/controls/FormRoles.h"

#include <QList>
#include <QStringList>

struct QMetaObject;

// A string list whose objects are components.
class TovkComponentList {
public:
    int count() const { return int(m_names.size()); }
    QString name(int Index) const { return m_names.value(Index); }
    QObject *getComponent(int Index) const { return m_components.value(Index); }
    void setComponent(int Index, QObject *AObject);
    void add(const QString &Name, QObject *AObject);
    int indexOf(const QString &Name) const;
    void clear();

private:
    QStringList m_names;
    QList<QObject *> m_components;
};

// The components the form or frame owns, in creation order.
QList<QObject *> ownedComponents(const QObject *Owner);

// Adds each component as Prefix + name; the components of a frame follow it, prefixed by the frame's name + ".".
void formListComponents(const QObject *Owner, TovkComponentList &List, bool bClear, const QString &Prefix);
// The control of that name (trimmed, case ignored) among the owner's components, then in its frames, and for a
// form finally in its tab order; nil when the name is that of a component that is no control.
QWidget *formFindControl(const QObject *Owner, const QString &Name);
QWidget *formFindTabOrderControl(const QWidget *Form, const QString &Name);
// Whether the form's name is its class name without the leading letter, as a default instance's is.
bool formHasClassName(const QObject *Form);
QString formGetClassBaseName(const QObject *Form);
// The nearest parent of the class below the form; pages whose Tag is not 0 do not count.
QWidget *ctrlGetParentOfClass(const QWidget *Control, const QMetaObject &Class);
QWidget *ctrlGetTabSheet(const QWidget *Control);
// The composite that the control is a part of; nil for a control of its own.
QWidget *ctrlGetMaster(const QObject *Control);
// Every widget below the control in focus order; nothing for the part of a composite.
void ctrlTabOrderList(const QWidget *Control, QList<QWidget *> &List, bool bClear);
QList<QWidget *> tabOrderList(const QWidget *Control);
