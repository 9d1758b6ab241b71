#include "lib/controls/ovkDBEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>

TovkDBEdit::TovkDBEdit(QWidget *parent)
    : TovkEdit(parent)
    , FieldBoundControl(this)
{
    m_binding.OnShow = [this](const TField *field) { setText(field ? field->Text() : QString()); };
    m_binding.OnFetch = [this] { return QVariant(text()); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_binding.changed(); });
}

void TovkDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_binding.cancelInput(event))
        TovkEdit::keyPressEvent(event);
}

void TovkDBEdit::focusOutEvent(QFocusEvent *event)
{
    if (EditControl()->isFocusChange(event)) {
        runGuarded(this, QStringLiteral("TovkDBEdit.Exit"), [this] {
            if (acceptsTextOnExit())
                m_binding.post();
        });
    }
    TovkEdit::focusOutEvent(event);
}
