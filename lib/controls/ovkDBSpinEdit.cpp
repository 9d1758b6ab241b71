#include "lib/controls/ovkDBSpinEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>
#include <QLineEdit>

TovkDBSpinEdit::TovkDBSpinEdit(QWidget *parent)
    : TovkSpinEdit(parent)
    , FieldBoundControl(this)
{
    m_binding.OnShow
        = [this](const TField *field) { setValue(field && !field->IsNull() ? field->AsVariant() : QVariant()); };
    // A record posted while the edit still has the focus takes the typed number as well; a text that is no number
    // refuses the post and stays for the user.
    m_binding.OnFetch = [this] {
        QString error;
        if (!takeText(error))
            throw EovkException(error);
        return Value();
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_binding.changed(); });
}

void TovkDBSpinEdit::stepBy(int steps)
{
    if (!isReadOnly())
        m_binding.changed();
    TovkSpinEdit::stepBy(steps);
}

void TovkDBSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_binding.cancelInput(event))
        TovkSpinEdit::keyPressEvent(event);
}

void TovkDBSpinEdit::focusOutEvent(QFocusEvent *event)
{
    const bool exit = EditControl()->isFocusChange(event);
    // The spin edit takes the typed text as its value first.
    TovkSpinEdit::focusOutEvent(event);
    if (exit)
        runGuarded(this, QStringLiteral("TovkDBSpinEdit.Exit"), [this] { m_binding.post(); });
}
