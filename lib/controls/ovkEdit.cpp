/*
 * Runs each focus event past the edit companion before QLineEdit handles it, and sends both ways
 * of pasting, the slot and the key, through pasteFirstLine, with QLineEdit's own paste as the
 * fallback.
 */
#include "lib/controls/ovkEdit.h"

#include "lib/controls/ovkEditControl.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>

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
    // A popup menu must not clear the selection, or its copy command would find nothing to copy.
    if (m_editControl->isFocusChange(event)) {
        deselect();
        setCursorPosition(0);
    }
    m_editControl->focusLeft(this, event);
    QLineEdit::focusOutEvent(event);
}

// A copied spreadsheet cell ends with a line break, which has no place in one line.
bool TovkEdit::pasteFirstLine()
{
    if (isReadOnly())
        return false;
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    const QString pasted = QGuiApplication::clipboard()->text();
    const qsizetype lineBreak = pasted.indexOf(lineBreaks);
    if (lineBreak < 0)
        return false;
    // insert replaces the selection, as a paste does; "12\r\n34" puts in "12" alone.
    insert(pasted.left(lineBreak));
    return true;
}

void TovkEdit::paste()
{
    if (!pasteFirstLine())
        QLineEdit::paste();
}

void TovkEdit::keyPressEvent(QKeyEvent *event)
{
    // QLineEdit's key handling does not reach the paste above, which is no virtual method, so the
    // key is caught here.
    if (event->matches(QKeySequence::Paste) && pasteFirstLine()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
