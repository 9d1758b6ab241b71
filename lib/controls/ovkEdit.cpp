#include "lib/controls/ovkEdit.h"

#include "lib/controls/ovkEditControl.h"

#include <QFocusEvent>

TovkEdit::TovkEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
}

void TovkEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkEdit::focusInEvent(QFocusEvent *event)
{
    m_editControl->focusEntered(this, event);
    QLineEdit::focusInEvent(event);
}

void TovkEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_editControl->isFocusChange(event)) {
        deselect();
        setCursorPosition(0);
    }
    m_editControl->focusLeft(this, event);
    QLineEdit::focusOutEvent(event);
}
