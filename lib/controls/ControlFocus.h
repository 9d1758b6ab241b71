#pragma once

// Whether a control is shown and may take the focus, and moving the focus there: across inactive pages, out of
// scrolled-away areas, and through grids whose in-place editor holds it.

#include <QMetaObject>

class QAbstractItemView;
class QWidget;

// A page that is not its page control's active one counts with a positive size; any other control must be
// visible as well.
bool ctrlIsShown(const QWidget *Control);
bool ctrlIsShownAll(const QWidget *Control);
// The control is shown, and each parent is shown, enabled (when asked) and no page with a hidden tab.
bool ctrlParentsAllow(const QWidget *Control, bool bCheckEnabled);
bool ctrlCanFocus(const QWidget *Control, const QWidget *exceptParent, bool bCheckTabStop);
bool ctrlVisibleChain(const QWidget *Control);
bool ctrlCanFocusSimple(const QWidget *Control, const QWidget *exceptParent, bool bCheckTabStop);
// The first control in the container's tab order that may take the focus and is no page control.
QWidget *ctrlFirstFocusable(const QWidget *Container);
// The control before this one in its form's tab order (wrapping round) that can take the focus, or without
// Class, or that is shown and of the class; nil for the first control of the tab order.
QWidget *ctrlFindPrevious(const QWidget *Control, const QMetaObject *Class = nullptr);
bool ctrlActivateTabSheet(QWidget *Control);
// Activates the control's page and focuses it; false when it cannot take the focus.
bool ctrlSetFocus(QWidget *Control);
void ctrlShowInView(QWidget *Control);
// Moves the focus to the control and back, so that an edit pending in the active control is posted.
void ctrlChangeFocus(QWidget *Form, QWidget *Control, bool bOtherFormOnly);
// The control that has the focus, a grid or tree list in place of its in-place editor.
QWidget *formGetActiveControl(QWidget *Form);
// The in-place editor of the view, when it has the focus, hands its value to the model as leaving it would: the rows
// are about to change, which closes the editor without taking its value.
void ctrlCommitCellEditor(QAbstractItemView *View);
