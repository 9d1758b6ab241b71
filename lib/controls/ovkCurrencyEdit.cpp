/*
 * Holds an amount as a nullable double beside the text that shows it. Typed text becomes the value
 * through commitText on Return, Enter or loss of focus, and showValue then rewrites the text from
 * the value, so input that cannot be read is replaced by the last value. With two places, "12,5"
 * becomes 12.5 and is shown as "12,50".
 */
#include "lib/controls/ovkCurrencyEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvStrings.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

TovkCurrencyEdit::TovkCurrencyEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    // Only what may become a German amount can be typed; the locale plays no part.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9]*(,[0-9]*)?")), this));
}

void TovkCurrencyEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkCurrencyEdit::setValue(const QVariant &Value)
{
    m_value = Value.isNull() ? QVariant() : QVariant(Value.toDouble());
    showValue();
}

void TovkCurrencyEdit::setDecimalPlaces(int Places)
{
    // Clamped to 0 to 15, so -1 gives 0 and 20 gives 15; the stored value is not rounded here.
    m_decimalPlaces = qBound(0, Places, 15);
    showValue();
}

void TovkCurrencyEdit::showValue()
{
    // setText clears Qt's modified flag, which focusOutEvent still needs to report whether the
    // user edited the text.
    const bool modified = isModified();
    setText(m_value.isNull() ? QString() : germanFixedText(m_value.toDouble(), m_decimalPlaces));
    setModified(modified);
}

bool TovkCurrencyEdit::commitText()
{
    // A blank text counts as success and gives null, not zero.
    if (strTrim(text()).isEmpty()) {
        m_value = QVariant();
        return true;
    }
    double amount = 0;
    if (!germanTextToDouble(text(), amount))
        return false;
    m_value = amount;
    return true;
}

void TovkCurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    runGuarded(this, QStringLiteral("TovkCurrencyEdit.keyPressEvent"), [&] {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Done before the base handles the key, so slots on returnPressed already find the new
            // value.
            commitText();
            showValue();
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TovkCurrencyEdit::focusInEvent(QFocusEvent *event)
{
    // From here on isModified() stands for edits since the focus came in.
    if (m_editControl->focusEntered(this, event))
        setModified(false);
    QLineEdit::focusInEvent(event);
}

void TovkCurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    // A text that is no amount gives way to the value it would have replaced.
    runGuarded(this, QStringLiteral("TovkCurrencyEdit.focusOutEvent"), [&] {
        commitText();
        showValue();
    });
    m_editControl->focusLeft(this, event, isModified());
    QLineEdit::focusOutEvent(event);
}
