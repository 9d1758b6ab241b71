/*
 * Adds a menu entry that mirrors an action one way: text, hint and key are copied once, while
 * enabled and visible state follow each later change, and triggering the entry triggers the
 * action.
 */
#include "lib/grid/ActionMenuItem.h"

#include <QAction>
#include <QMenu>

QAction *actionMenuItem(QAction *Action, const QString &Name, QMenu *Menu, QAction *Before)
{
    auto *item = new QAction(Action->text(), Menu);
    item->setObjectName(Name);
    item->setToolTip(Action->toolTip());
    item->setShortcut(Action->shortcut());
    item->setEnabled(Action->isEnabled());
    item->setVisible(Action->isVisible());
    QObject::connect(item, &QAction::triggered, Action, &QAction::trigger);
    QObject::connect(Action, &QAction::changed, item, [item, Action] {
        item->setEnabled(Action->isEnabled());
        item->setVisible(Action->isVisible());
    });
    Menu->insertAction(Before, item);
    return item;
}
