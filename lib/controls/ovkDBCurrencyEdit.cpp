#include "lib/controls/ovkDBCurrencyEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>

TovkDBCurrencyEdit::TovkDBCurrencyEdit(QWidget *parent)
    : TovkCurrencyEdit(parent)
    , FieldBoundControl(this)
{
    m_binding.OnShow = [this](const TField *field) {
        setValue(field && !field->IsNull() ? QVariant(field->AsFloat()) : QVariant());
    };
    // A record posted while the edit still has the focus takes the typed amount as well.
    m_binding.OnFetch = [this] {
        commitText();
        return Value();
    };
    connect(this, &QLineEdit::textEdited, this, [this] { m_binding.changed(); });
}

void TovkDBCurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_binding.cancelInput(event))
        TovkCurrencyEdit::keyPressEvent(event);
}

void TovkDBCurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    const bool exit = EditControl()->isFocusChange(event);
    // The currency edit takes the typed text as its value first.
    TovkCurrencyEdit::focusOutEvent(event);
    if (exit)
        runGuarded(this, QStringLiteral("TovkDBCurrencyEdit.Exit"), [this] { m_binding.post(); });
}
