/*
 * Connects a QAction's trigger to the OnExecute handler through a guarded call. The trigger is
 * connected once, in the short constructor, to which the long one delegates before it fills in the
 * properties. The action list is not stored separately: it is the QObject parent, so joining a
 * list also hands it ownership of the action.
 */
#include "lib/grid/ovkAction.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/ovkStringList.h"

TovkAction::TovkAction(QObject *_Owner)
    : QAction(_Owner)
{
    connect(this, &QAction::triggered, this, &TovkAction::execute);
}

TovkAction::TovkAction(QObject *_Owner, const QString &_name, const QString &_caption, const QString &_hint,
    const QString &_category, int _imageindex, const TNotifyEvent &_onExecute, TovkActionList *_actionlist,
    QChar _ShortCutChar, TShiftState _ShortCutShift)
    : TovkAction(_Owner)
{
    setObjectName(_name);
    setText(_caption);
    setToolTip(_hint);
    Category = _category;
    ImageIndex = _imageindex;
    OnExecute = _onExecute;
    // With a list given, the action moves from _Owner to that list; with null it stays with
    // _Owner.
    setActionList(_actionlist);
    if (!_ShortCutChar.isNull())
        setShortcut(shortCutOf(_ShortCutChar, _ShortCutShift));
}

TovkActionList *TovkAction::ActionList() const
{
    // Null when the parent is some other kind of object or there is none.
    return qobject_cast<TovkActionList *>(parent());
}

void TovkAction::setActionList(TovkActionList *_actionlist)
{
    if (_actionlist)
        setParent(_actionlist);
}

void TovkAction::execute()
{
    runGuarded(this, QStringLiteral("TovkAction.OnExecute"), [this] {
        // The handler is looked up at each trigger, so it may be set or replaced after
        // construction; an unset one does nothing.
        if (OnExecute)
            OnExecute(this);
    });
}

// Both 'c' and 'C' with ssCtrl give Ctrl+C; Shift counts just when ssShift is set, not from the
// letter's case.
QKeySequence shortCutOf(QChar _ShortCutChar, TShiftState _ShortCutShift)
{
    Qt::KeyboardModifiers modifiers;
    if (_ShortCutShift.testFlag(ssShift))
        modifiers |= Qt::ShiftModifier;
    if (_ShortCutShift.testFlag(ssCtrl))
        modifiers |= Qt::ControlModifier;
    if (_ShortCutShift.testFlag(ssAlt))
        modifiers |= Qt::AltModifier;
    // Letter keys are the upper-case letters' codes.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(_ShortCutChar.toUpper().unicode())));
}
