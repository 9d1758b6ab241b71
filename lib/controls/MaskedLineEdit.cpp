/*
 * Edits a mask's value instead of the raw text. While a mask is set, m_mask holds the value, and
 * the text of the line edit is only a picture of it that refresh writes anew after each change.
 * Keys are offered to the mask switch, then to the mask, and what neither takes goes to QLineEdit.
 * Edits that reach the text by another way arrive through textEdited and are read back into the
 * mask.
 */
#include "lib/controls/MaskedLineEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/KeyModifiers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace {

// Ctrl alone: no Shift, Alt or Meta with it (the keypad flag does not count).
bool isCtrlOnly(const QKeyEvent *event)
{
    return heldModifiers(*event) == Qt::ControlModifier;
}

bool isTypedText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Backspace, Tab and Return also carry a text, but a control character, which isPrint rejects.
    // Shift is not among the commands, so capitals count as typed.
    return !event->text().isEmpty() && event->text().at(0).isPrint() && !(event->modifiers() & commands);
}

} // namespace

MaskedLineEdit::MaskedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit emits textEdited for user edits but not for setText, so the refresh inside
    // takeForeignEdit does not call it again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &Text) {
        runGuarded(this, QStringLiteral("MaskedLineEdit.textEdited"), [&] { takeForeignEdit(Text); });
    });
}

QString MaskedLineEdit::EditMask() const
{
    return m_mask.mask();
}

void MaskedLineEdit::setEditMask(const QString &Mask)
{
    // Read before m_mask is replaced, because EditValue goes through the old mask.
    const QString value = EditValue();
    const bool modified = isModified();
    m_mask = ::EditMask(Mask);
    // Input method text does not come as key presses and would bypass the mask, so it is switched
    // off while one is set.
    setAttribute(Qt::WA_InputMethodEnabled, !m_mask.isMasked());
    if (!m_mask.isMasked()) {
        setText(value);
        // setText clears the modified flag, so it is put back afterwards.
        setModified(modified);
        return;
    }
    m_mask.setValue(value);
    refresh(m_mask.inputPositionFrom(0), modified);
}

QString MaskedLineEdit::EditValue() const
{
    return m_mask.isMasked() ? m_mask.value() : text();
}

void MaskedLineEdit::setEditValue(const QString &Value)
{
    if (!m_mask.isMasked()) {
        setText(Value);
        return;
    }
    m_mask.setValue(Value);
    refresh(m_mask.inputPositionFrom(0), false);
}

bool MaskedLineEdit::showsEmptyValue() const
{
    return text() == m_mask.emptyDisplayText();
}

void MaskedLineEdit::refresh(int Position, bool Modified)
{
    if (!m_mask.isMasked())
        return;
    // setText moves the cursor to the end and clears the modified flag; both are therefore set
    // after it.
    setText(showsMask() ? m_mask.displayText() : unmaskedText(Modified));
    setCursorPosition(Position);
    setModified(Modified);
}

void MaskedLineEdit::convertTypedChars(QChar (*Convert)(QChar))
{
    if (m_mask.convertChars(Convert))
        refresh(cursorPosition(), isModified());
}

void MaskedLineEdit::keyPressEvent(QKeyEvent *event)
{
    runGuarded(this, QStringLiteral("MaskedLineEdit.keyPressEvent"), [&] { handleKey(event); });
}

void MaskedLineEdit::handleKey(QKeyEvent *event)
{
    // The mask switch is asked first and has no read-only test, so it also works in an edit whose
    // text maskKey refuses to change.
    if (switchMaskKey(event) || maskKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool MaskedLineEdit::switchMaskKey(QKeyEvent *event)
{
    const bool left = event->key() == Qt::Key_Left;
    if (!(left || event->key() == Qt::Key_Right) || !isCtrlOnly(event) || !switchesMasks())
        return false;
    // The hook still sees the old mask and its value; setEditMask then carries the value over to
    // the new mask.
    beforeMaskSwitch();
    setEditMask(left ? sMaskOpt : sMaskEdit);
    return true;
}

int MaskedLineEdit::selectionOrCursorStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// The keys that change a masked text; navigation, selection and copying stay the line edit's.
bool MaskedLineEdit::maskKey(QKeyEvent *event)
{
    if (!m_mask.isMasked() || isReadOnly())
        return false;
    const int start = selectionOrCursorStart();
    // Three characters selected from position 2 give start 2 and end 5; without a selection both
    // are the cursor position, which the branches below use to tell the two cases apart.
    const int end = hasSelectedText() ? start + int(selectedText().size()) : start;
    const QString before = m_mask.displayText();
    int position = -1;
    if (event->matches(QKeySequence::Paste)) {
        m_mask.clearRange(start, end);
        position = m_mask.typeText(start, QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        // Cut without a selection is taken and does nothing.
        if (start == end)
            return true;
        copy();
        position = m_mask.clearRange(start, end);
    } else if (event->key() == Qt::Key_Backspace) {
        position = start < end ? m_mask.clearRange(start, end) : m_mask.backspace(start);
    } else if (event->key() == Qt::Key_Delete) {
        position = start < end ? m_mask.clearRange(start, end) : m_mask.deleteChar(start);
    } else if (isTypedText(event)) {
        if (start < end)
            m_mask.clearRange(start, end);
        position = m_mask.typeText(start, event->text());
    } else {
        return false;
    }
    // The displays are compared so that a key the mask turned down does not mark the edit as
    // modified; a flag already set stays.
    refresh(position, isModified() || m_mask.displayText() != before);
    return true;
}

void MaskedLineEdit::takeForeignEdit(const QString &Text)
{
    if (!m_mask.isMasked())
        return;
    // The text comes from the display, so the mask's blank characters have to become spaces again
    // before it is read as a value.
    m_mask.setValue(QString(Text).replace(m_mask.blank(), u' '));
    refresh(m_mask.inputPositionFrom(0), true);
}
