/*
 * Keeps a radio button in step with its field in both directions. The binding's OnShow sets the
 * checked state from the field's text; a click runs through nextCheckState, the toggled signal and
 * checkedChanged, which writes the value.
 */
#include "lib/controls/ovkDBRadioButton.h"

#include "platform/dataset/Field.h"

TovkDBRadioButton::TovkDBRadioButton(QWidget *parent)
    : TovkRadioButton(parent)
    , FieldBoundControl(this)
{
    init();
}

TovkDBRadioButton::TovkDBRadioButton(const QString &text, QWidget *parent)
    : TovkRadioButton(text, parent)
    , FieldBoundControl(this)
{
    init();
}

void TovkDBRadioButton::init()
{
    // Qt's exclusive group would refuse to uncheck the last checked button for a record with another value.
    setAutoExclusive(false);
    m_binding.OnShow = [this](const TField *field) { setChecked(field && field->Text() == m_valueChecked); };
    connect(this, &QAbstractButton::toggled, this, &TovkDBRadioButton::checkedChanged);
}

void TovkDBRadioButton::setovkValueChecked(const QString &Value)
{
    m_valueChecked = Value;
    // The checked state depends on the value, so the field is shown again.
    m_binding.reset();
}

void TovkDBRadioButton::Clear()
{
    setChecked(false);
}

void TovkDBRadioButton::nextCheckState()
{
    // A click on a checked button changes nothing, nor does one on a field that cannot be
    // modified.
    if (!isChecked() && m_binding.CanModify())
        setChecked(true);
}

void TovkDBRadioButton::checkedChanged(bool checked)
{
    // Without the showing() test, displaying a record would write the value back into its field.
    if (checked && !m_binding.showing())
        m_binding.writeOrShow(m_valueChecked);
}
