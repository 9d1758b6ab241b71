#pragma once

// The grid's popup menu as fixed item names: submenus of items that show the grid's actions, separators, and
// the conditions under which each item is there.

#include <QList>
#include <QString>

struct GridPopupItem {
    // Empty for a separator.
    QString name;
    // The action shown; empty for a submenu.
    QString action;
    QString caption;
    QList<GridPopupItem> items;
    // The item is left out when false.
    bool present = true;
    bool visible = true;
};

struct GridPopupConditions {
    bool filterRowGrid = false;
    bool canMove = false;
    bool hasLfdNrField = false;
    bool toolbarEnabled = false;
    bool toolbarNew = false;
    bool toolbarEdit = false;
    bool toolbarDelete = false;
    bool debugMode = false;
};

// The top-level items in their order, those left out already removed.
QList<GridPopupItem> gridPopupItems(const GridPopupConditions &conditions);

inline const QString GridPopupName = QStringLiteral("popupmenuGrid99");
inline const QString FilterGridPopupName = QStringLiteral("popupmenuFilterGrid");
inline const QString TabelleCaption = QStringLiteral("Tabelle");
