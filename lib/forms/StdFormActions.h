#pragma once

// The standard actions of the data forms: one table of names and captions from which every data form makes its
// action list. The hint is the caption without its accelerator character, except where the table gives one.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class TovkActionList;

struct StdFormActionDef {
    const char *name;
    QString caption;
    // Empty: the caption without "&".
    QString hint;
};

const QList<StdFormActionDef> &stdFormActionDefs();
// The caption without its accelerator characters ("&&" stays one "&").
QString captionWithoutAccelerator(const QString &Caption);
// One TovkAction per definition, children of the list, in the table's order.
void createStdFormActions(TovkActionList *List);
// Runs Work when the action (a TovkAction) executes.
void onActionExecute(QAction *Action, std::function<void()> Work);
