/*
 * Binds a control to a field by name and looks that field up afresh on each call instead of
 * keeping a pointer. Changes of state, data, row or name all end in OnDataChange.
 */
#include "lib/controls/FieldDataLink.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

void FieldDataLink::setFieldName(const QString &Name)
{
    m_fieldName = Name;
    dataChanged();
}

TField *FieldDataLink::Field() const
{
    TDataSet *data = DataSet();
    return Active() && data && !m_fieldName.isEmpty() ? data->FindField(m_fieldName) : nullptr;
}

bool FieldDataLink::writeText(const QString &Text)
{
    TField *field = Field();
    // The field is checked before Edit, so a read-only one does not put the data set into edit
    // mode.
    if (!field || !field->CanModify() || !Edit())
        return false;
    // Edit may have moved the record's state; the field is asked for again.
    field = Field();
    if (!field)
        return false;
    if (Text.isEmpty())
        field->Clear();
    else
        field->setAsString(Text);
    return true;
}

void FieldDataLink::RecordChanged(TField *Changed)
{
    // Without a named field the change may concern this one too.
    if (!Changed || Changed == Field())
        dataChanged();
}

void FieldDataLink::UpdateData()
{
    if (OnUpdateData)
        OnUpdateData();
}

void FieldDataLink::dataChanged() const
{
    if (OnDataChange)
        OnDataChange();
}
