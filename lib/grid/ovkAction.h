#pragma once

// The actions of the data grid and the data tree list: a QAction that is set up in one call and carries the
// category and image index that Qt's actions lack. An exception of the handler never leaves the trigger.

#include "lib/controls/ovkDesignerMode.h"
#include "lib/controls/ovkNotifyEvent.h"

#include <QAction>
#include <QChar>

class TovkActionList;

class TovkAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Category MEMBER Category)
    // Named as the menu routines read a menu item's image index.
    Q_PROPERTY(int ImageIndex MEMBER ImageIndex)
public:
    explicit TovkAction(QObject *_Owner = nullptr);
    // CreateovkAction: sets name, caption, hint, category, image index, handler and list in this order; the list
    // holds its actions as children, so it becomes the parent. A _ShortCutChar of 0 leaves the shortcut unset.
    TovkAction(QObject *_Owner, const QString &_name, const QString &_caption, const QString &_hint,
        const QString &_category, int _imageindex, const TNotifyEvent &_onExecute, TovkActionList *_actionlist,
        QChar _ShortCutChar = QChar(), TShiftState _ShortCutShift = {});

    TovkActionList *ActionList() const;
    void setActionList(TovkActionList *_actionlist);

    QString Category;
    int ImageIndex = -1;
    TNotifyEvent OnExecute;

private:
    void execute();
};

class TovkGridAction : public TovkAction {
    Q_OBJECT
public:
    using TovkAction::TovkAction;
};

class TovkTreeAction : public TovkAction {
    Q_OBJECT
public:
    using TovkAction::TovkAction;
};

// The key of a character with the shift state, as a shortcut.
QKeySequence shortCutOf(QChar _ShortCutChar, TShiftState _ShortCutShift);
