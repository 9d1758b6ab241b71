/*
 * Puts buttons into a line edit as trailing actions. A mouse click and the default key both end in
 * clickButton, which runs the owner's callback under runGuarded. Focus changes are passed to the
 * edit companion, which learns on leaving whether the text was modified.
 */
#include "lib/controls/ovkButtonEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws three dots of 2 x 2 pixels, since an outlined rectangle of size 1 covers one pixel more
// each way.
QIcon ellipsisIcon(const QWidget *edit)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(edit->palette().color(QPalette::ButtonText));
    for (int x : { 3, 7, 11 })
        painter.drawRect(x, 11, 1, 1);
    return QIcon(pixmap);
}

bool isDefaultButtonKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_F2 || event->key() == Qt::Key_F4;
}

} // namespace

TovkButtonEdit::TovkButtonEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
}

void TovkButtonEdit::enable(bool bEnable)
{
    m_editControl->enable(this, bEnable, false);
}

int TovkButtonEdit::addButton(const QIcon &icon, const QString &hint)
{
    const int index = int(m_buttons.size());
    QAction *action = addAction(icon.isNull() ? ellipsisIcon(this) : icon, QLineEdit::TrailingPosition);
    action->setToolTip(hint);
    // The index is captured by value and stays right because buttons are only appended, never
    // removed.
    connect(action, &QAction::triggered, this, [this, index] { clickButton(index); });
    m_buttons.append(action);
    return index;
}

QAction *TovkButtonEdit::button(int index) const
{
    // An index outside the list, such as the default -1, gives null, which keyPressEvent relies
    // on.
    return m_buttons.value(index);
}

void TovkButtonEdit::clickButton(int index)
{
    // Calling an empty std::function would throw, so a missing handler is caught here.
    if (index < 0 || index >= m_buttons.size() || !OnButtonClick)
        return;
    runGuarded(this, QStringLiteral("TovkButtonEdit.OnButtonClick"), [&] { OnButtonClick(this, index); });
}

void TovkButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (isDefaultButtonKey(event) && button(m_defaultButton)) {
        clickButton(m_defaultButton);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TovkButtonEdit::focusInEvent(QFocusEvent *event)
{
    // The line edit's own modified flag counts the user's changes since the entry. Coming back from another window
    // is no entry: what was typed before it came up is still to be taken.
    if (m_editControl->focusEntered(this, event) && event->reason() != Qt::ActiveWindowFocusReason)
        setModified(false);
    QLineEdit::focusInEvent(event);
}

void TovkButtonEdit::focusOutEvent(QFocusEvent *event)
{
    // The modified flag is only passed on here; the next entry clears it.
    m_editControl->focusLeft(this, event, isModified());
    QLineEdit::focusOutEvent(event);
}
