#pragma once

// Menu items made at run time. A menu item is a QAction; each new item is owned by AOwner.

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QObject;

// Caption "-": a separator.
QAction *NewSeparatorMenuItem(QObject *AOwner);
// An item of that component name that shows and triggers Action, following its later changes.
QAction *NewActionMenuItem(QObject *AOwner, const QString &Name, QAction *Action);
QAction *NewClickMenuItem(QObject *AOwner, const QString &Name, const QString &Caption,
    const std::function<void(QObject *Sender)> &OnClick, const QKeySequence &ShortCut);
// Runs OnClick on each click of the item; an exception of it is reported and stops there.
void connectMenuClick(QAction *Item, const std::function<void(QObject *Sender)> &OnClick);
