/*
 * Makes menu items that either mirror an existing action or run a callback. A mirroring item
 * copies the action's state when made and again on each changed signal, and passes its clicks
 * back, so the work stays with the action. Callbacks run under runGuarded.
 */
#include "lib/controls/MenuItemFactories.h"

#include "lib/controls/EventGuard.h"

#include <QAction>
#include <QPointer>

namespace {

void copyFromAction(QAction *item, const QAction *action)
{
    item->setText(action->text());
    item->setIcon(action->icon());
    item->setShortcut(action->shortcut());
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
    // Checkable goes before checked: setChecked has no effect on an action that is not checkable.
    item->setCheckable(action->isCheckable());
    item->setChecked(action->isChecked());
    item->setToolTip(action->toolTip());
}

} // namespace

QAction *NewSeparatorMenuItem(QObject *AOwner)
{
    auto *item = new QAction(QStringLiteral("-"), AOwner);
    item->setSeparator(true);
    return item;
}

QAction *NewActionMenuItem(QObject *AOwner, const QString &Name, QAction *Action)
{
    auto *item = new QAction(AOwner);
    item->setObjectName(Name);
    if (!Action)
        return item;
    copyFromAction(item, Action);
    const QPointer<QAction> bound(Action);
    // With item as the context object the connection ends when item is destroyed, so the captured
    // pointer cannot outlive it; the action is watched by the QPointer.
    QObject::connect(Action, &QAction::changed, item, [item, bound] {
        if (bound)
            copyFromAction(item, bound);
    });
    QObject::connect(item, &QAction::triggered, Action, [bound] {
        if (bound)
            bound->trigger();
    });
    return item;
}

QAction *NewClickMenuItem(QObject *AOwner, const QString &Name, const QString &Caption,
    const std::function<void(QObject *Sender)> &OnClick, const QKeySequence &ShortCut)
{
    auto *item = new QAction(Caption, AOwner);
    item->setObjectName(Name);
    item->setShortcut(ShortCut);
    connectMenuClick(item, OnClick);
    return item;
}

void connectMenuClick(QAction *Item, const std::function<void(QObject *Sender)> &OnClick)
{
    // An empty function would throw when called, so the item is left without a handler.
    if (!OnClick)
        return;
    QObject::connect(Item, &QAction::triggered, Item,
        [Item, OnClick] { runGuarded(Item, QStringLiteral("OnClick"), [&] { OnClick(Item); }); });
}
