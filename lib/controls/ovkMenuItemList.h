#pragma once

// Collects the items of a popup menu while it is built once (grids, tree lists, file match edits). The items
// belong to MenuOwner; the list only holds them.

#include <QList>
#include <QPointer>
#include <QString>

class QAction;

class TovkMenuItemList {
public:
    TovkMenuItemList();

    // Starts adding mode with room for _InitValue items; the index stays where it was.
    void StartAddItems(QObject *_Owner, int _InitValue);
    // Drops the unused room and ends adding mode.
    void EndAddItems();
    // Raises outside adding mode.
    void AddMenuItem(QAction *_MenuItem);
    void AddMenuItem(const QString &_sName, QAction *_act);
    void AddSeparator();
    int MenuItemCount() const { return MenuItemIndex + 1; }
    QAction *getMenuSep() const;
    QAction *getMenuItem(const QString &_sName, QAction *_act) const;
    void Reset();
    void clear();

    int MenuItemIndex = -1;
    bool Adding = false;
    QPointer<QObject> MenuOwner;
    QList<QAction *> MenuItems;

private:
    void requireAddingMode() const;
};
