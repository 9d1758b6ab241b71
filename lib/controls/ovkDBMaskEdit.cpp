#include "lib/controls/ovkDBMaskEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/KeyModifiers.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>

TovkDBMaskEdit::TovkDBMaskEdit(QWidget *parent)
    : MaskedLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    // The data set tells of its changes from wherever it is changed; nothing it does may raise through here.
    m_link.OnDataChange
        = [this] { runGuarded(this, QStringLiteral("TovkDBMaskEdit.DataChange"), [&] { loadField(); }); };
    m_link.OnUpdateData = [this] { writeField(); };
    connect(this, &QLineEdit::textEdited, this, [this] { startEditing(); });
}

void TovkDBMaskEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkDBMaskEdit::setMaskApplyMode(TMaskApplyMode value)
{
    m_properties.MaskApplyMode = value;
    refresh(cursorPosition(), isModified());
}

void TovkDBMaskEdit::setDataSource(TDataSource *Source)
{
    m_link.setDataSource(Source);
}

void TovkDBMaskEdit::setDataField(const QString &Name)
{
    m_link.setFieldName(Name);
}

bool TovkDBMaskEdit::showsMask() const
{
    return m_focused || m_properties.MaskApplyMode == msmAlways;
}

// An unchanged value is shown as the field has it, also where it does not fit the mask (a code typed under the
// alternative mask, a code of an earlier format).
QString TovkDBMaskEdit::unmaskedText(bool Modified) const
{
    const TField *field = m_link.Field();
    return field && !Modified ? field->AsString() : MaskedLineEdit::unmaskedText(Modified);
}

void TovkDBMaskEdit::loadField()
{
    const TField *field = m_link.Field();
    setEditValue(field ? field->AsString() : QString());
}

// A value the user changed goes into the field; an unchanged one is left as the field has it.
bool TovkDBMaskEdit::writeField()
{
    return !isModified() || m_link.writeText(EditValue());
}

void TovkDBMaskEdit::startEditing()
{
    const TField *field = m_link.Field();
    if (field && field->CanModify())
        runGuarded(this, QStringLiteral("TovkDBMaskEdit.Change"), [this] { m_link.Edit(); });
}

void TovkDBMaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels a changed value; with nothing to cancel it goes on (a dialog's Cancel).
    if (event->key() == Qt::Key_Escape && pressedAlone(*event) && isModified() && m_link.Field()) {
        runGuarded(this, QStringLiteral("TovkDBMaskEdit.Cancel"), [this] { loadField(); });
        event->accept();
        return;
    }
    // The mask's keys change the text without textEdited; switching masks leaves the edit unmodified.
    const QString before = EditValue();
    MaskedLineEdit::keyPressEvent(event);
    if (isModified() && EditValue() != before)
        startEditing();
}

void TovkDBMaskEdit::focusInEvent(QFocusEvent *event)
{
    if (m_editControl->isFocusChange(event)) {
        m_focused = true;
        refresh(cursorPosition(), isModified());
    }
    MaskedLineEdit::focusInEvent(event);
}

void TovkDBMaskEdit::focusOutEvent(QFocusEvent *event)
{
    // A popup menu takes the focus for a moment only: the value stays in the edit.
    if (m_editControl->isFocusChange(event)) {
        m_focused = false;
        runGuarded(this, QStringLiteral("TovkDBMaskEdit.focusOutEvent"), [&] {
            // Input that the field cannot take gives way to the field, as the record does not hold it.
            if (!writeField() && m_link.Field())
                loadField();
        });
        refresh(cursorPosition(), isModified());
    }
    MaskedLineEdit::focusOutEvent(event);
}
