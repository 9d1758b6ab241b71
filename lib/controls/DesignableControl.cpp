/*
 * Passes left presses on a control to the designer callbacks while designer mode is on;
 * SetDesignerMode must have supplied them before.
 */
#include "lib/controls/DesignableControl.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

void DesignableControl::SetDesignerMode(
    TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    m_designer.SetDesignerMode(std::move(_DesignerCallbackClick), std::move(_DesignerCallbackDblClick));
}

void DesignableControl::reportPress(QWidget *control, const QMouseEvent *event) const
{
    if (!DesignerMode() || event->button() != Qt::LeftButton)
        return;
    // Qt sends the second press of a double click as its own event type, so the first press has
    // already reported a click.
    if (event->type() == QEvent::MouseButtonDblClick)
        m_designer.reportDblClick(control->parentWidget(), control);
    else
        m_designer.reportClick(control->parentWidget(), control);
}
