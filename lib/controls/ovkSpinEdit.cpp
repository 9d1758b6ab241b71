/*
 * Keeps a bounded value and the text of its line edit in step. Typed text stays mere text until
 * commitText, run by Return, by leaving the edit or before a step, has it checked and converted by
 * the properties. Each new value goes through takeValue, which stores it, shows it and then
 * signals a change. The line edit's modified flag tells user input from set values.
 */
#include "lib/controls/ovkSpinEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvMessages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

// The first value is taken from m_properties, so that member must stay declared before m_value.
TovkSpinEdit::TovkSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
    , m_editControl(new TovkEditControl(this))
    , m_value(m_properties.bounded(QVariant()))
{
    m_editControl->init(this);
    showValue(false);
}

void TovkSpinEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
    setButtonSymbols(m_editControl->CtrlEnabled() ? UpDownArrows : NoButtons);
}

void TovkSpinEdit::setValue(const QVariant &Value)
{
    takeValue(m_properties.bounded(Value), false);
}

void TovkSpinEdit::takeValue(const QVariant &Value, bool Modified)
{
    // Null is compared separately, so that a change between empty and 0 is signalled too.
    const bool changed = Value != m_value || Value.isNull() != m_value.isNull();
    m_value = Value;
    // Shown even when the value is unchanged, because the typed text may be written differently;
    // and before the signal, so that receivers find the matching text.
    showValue(Modified);
    if (changed)
        Q_EMIT valueChanged();
}

void TovkSpinEdit::showValue(bool Modified)
{
    lineEdit()->setText(m_properties.textOf(m_value));
    lineEdit()->setModified(Modified);
}

bool TovkSpinEdit::commitText()
{
    QString errorText;
    if (takeText(errorText))
        return true;
    ShowError(errorText);
    // The flag is read before showValue runs, as setText clears it.
    showValue(lineEdit()->isModified());
    return false;
}

bool TovkSpinEdit::takeText(QString &ErrorText)
{
    QString text = lineEdit()->text();
    bool error = false;
    m_properties.ValidateDisplayValue(text, ErrorText, error);
    if (error)
        return false;
    takeValue(m_properties.PrepareEditValue(text), lineEdit()->isModified());
    return true;
}

void TovkSpinEdit::stepBy(int steps)
{
    if (isReadOnly())
        return;
    runGuarded(this, QStringLiteral("TovkSpinEdit.stepBy"), [&] {
        if (!commitText())
            return;
        // Steps from the text just committed: with 12 typed over 5 and an increment of 1, one step
        // up gives 13.
        takeValue(m_properties.stepped(m_value, steps), true);
    });
}

// Anything may be typed; the text is checked as a whole when it is taken.
QValidator::State TovkSpinEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(input)
    Q_UNUSED(pos)
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TovkSpinEdit::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void TovkSpinEdit::keyPressEvent(QKeyEvent *event)
{
    runGuarded(this, QStringLiteral("TovkSpinEdit.keyPressEvent"), [&] {
        // Committed before the base class handles the key, so that receivers of its
        // editingFinished read the new value.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            commitText();
        QAbstractSpinBox::keyPressEvent(event);
    });
}

void TovkSpinEdit::focusInEvent(QFocusEvent *event)
{
    if (m_editControl->focusEntered(this, event))
        lineEdit()->setModified(false);
    QAbstractSpinBox::focusInEvent(event);
}

void TovkSpinEdit::focusOutEvent(QFocusEvent *event)
{
    runGuarded(this, QStringLiteral("TovkSpinEdit.focusOutEvent"), [&] { commitText(); });
    // Follows the commit, so that it gets the modified flag as the commit left it.
    m_editControl->focusLeft(this, event, lineEdit()->isModified());
    QAbstractSpinBox::focusOutEvent(event);
}
