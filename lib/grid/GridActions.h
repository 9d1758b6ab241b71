#pragma once

// The grid's fixed commands: one table of the actions with their names, texts, images and keys, from which
// actionInit makes the grid's action list.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class TovkActionList;
class TovkDBGrid;

struct GridActionDef {
    QString name;
    QString caption;
    QString hint;
    int imageIndex = -1;
    QKeySequence shortcut;
    std::function<void(TovkDBGrid &grid)> run;
};

// Every action of the grid, in the order they are made.
const QList<GridActionDef> &gridActionDefs();

// Every action's category.
inline const QString GridActionCategory = QStringLiteral("beabeiten");

// The list "actGrid99List1" + grid name, owned by the grid, with one action per definition. The actions run on
// the grid; their shortcuts work while the focus is in the grid.
TovkActionList *CreateGridActions(TovkDBGrid &grid);

// The action of that name in the list, nullptr when there is none.
QAction *findGridAction(const TovkActionList *list, const QString &name);
