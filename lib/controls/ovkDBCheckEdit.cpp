/*
 * Ties the tick to a field in both directions: OnShow sets the box from the field, and each state
 * change outside of showing is written back, whether the user or code made it.
 */
#include "lib/controls/ovkDBCheckEdit.h"

#include "platform/dataset/Field.h"

const QString TovkDBCheckEdit::ValueChecked = QStringLiteral("1");
const QString TovkDBCheckEdit::ValueUnchecked = QStringLiteral("0");

TovkDBCheckEdit::TovkDBCheckEdit(QWidget *parent)
    : TovkCheckEdit(parent)
    , FieldBoundControl(this)
{
    setTransparent(true);
    // No field, or a text other than "1", shows the box cleared.
    m_binding.OnShow = [this](const TField *field) { setChecked(field && field->AsString() == ValueChecked); };
    m_binding.OnFetch = [this] { return QVariant(isChecked() ? ValueChecked : ValueUnchecked); };
    // Connected after the base, so that the user's click event has run when the field is written.
    connect(this, &QCheckBox::stateChanged, this, &TovkDBCheckEdit::toggled);
}

void TovkDBCheckEdit::nextCheckState()
{
    // The field is asked first; the base then applies the box's own read-only flag.
    if (m_binding.CanModify())
        TovkCheckEdit::nextCheckState();
}

void TovkDBCheckEdit::toggled()
{
    // Showing a record also changes the state, and without this test it would be written straight
    // back.
    if (!m_binding.showing())
        m_binding.writeOrShow(m_binding.OnFetch());
}
