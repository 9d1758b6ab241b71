#pragma once

// Building and searching popup menus at run time. A menu item is a QAction; sub-items hang in its menu().

#include "lib/controls/ovkNotifyEvent.h"

#include <QString>
#include <QStringList>

class QAbstractButton;
class QAction;
class QMenu;
class QObject;

// Appends (Index < 0) or inserts an item owned by AOwner; a caption the menu already has (other than "-") is
// refused with false.
bool addMenu(QObject *AOwner, QMenu *Popup, const QString &Caption, int Index, int Tag, int ImageIndex,
    const TNotifyEvent &OnClick);
// Lines "key;image;caption" (CR LF between lines) become items of Popup, sorted by caption with bSort; Strings
// gets the keys, each item's tag is its key's index there. The number of keys, -1 after an error.
int menuFromLines(
    QObject *AOwner, QStringList &Strings, const QString &Text, bool bSort, const TNotifyEvent &OnClick, QMenu *Popup);
// Deletes the item with its sub-items; false when that failed.
bool freeMenu(QAction *Item);
// The item itself or the first below it, depth first, whose caption without "&" is the caption without "&".
QAction *findMenu(QAction *Item, const QString &Caption);
void popupMenuAtButton(QMenu *Popup, QAbstractButton *Button);
// Enables the first top-level item of that caption; false when there is none.
bool enableMenu(QMenu *Popup, const QString &Caption, bool bEnabled);

// The item's Tag and image index, which Qt's actions lack.
int menuItemTag(const QAction *Item);
int menuItemImageIndex(const QAction *Item);
