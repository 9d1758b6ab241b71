/*
 * Keeps the field pointer and the modified flag in step with the data set's events, and tells the
 * control through its callbacks when to show the field or write its input.
 */
#include "platform/dataset/FieldDataLink.h"

void TFieldDataLink::setFieldName(const QString &FieldName)
{
    if (FieldName == m_fieldName)
        return;
    m_fieldName = FieldName;
    updateField();
    RecordChanged(nullptr);
}

void TFieldDataLink::updateField()
{
    const TDataSet *dataSet = DataSet();
    m_field = Active() && dataSet && !m_fieldName.isEmpty() ? dataSet->FindField(m_fieldName) : nullptr;
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && m_field && m_field->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    updateField();
    call(OnActiveChange);
}

void TFieldDataLink::RecordChanged(TField *Field)
{
    // Null stands for the whole record and passes; another field's change must not discard the
    // pending input.
    if (Field && Field != m_field)
        return;
    m_modified = false;
    call(OnDataChange);
}

void TFieldDataLink::EditingChanged()
{
    call(OnEditingChange);
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified)
        return;
    if (m_field)
        call(OnUpdateData);
    m_modified = false;
}
