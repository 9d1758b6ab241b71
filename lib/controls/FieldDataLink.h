#pragma once

// The link of a data-aware control to one field of its data source's data set: it tells the control when the
// field's value may have changed, asks the control for its value when the record is written, and writes a value
// of the control into the field, putting the data set into edit mode first.

#include "platform/dataset/DataSource.h"

#include <QString>

#include <functional>

class TField;

class FieldDataLink : public TDataLink {
public:
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &Name);
    // The field while the data set is open; nil else or when it has no field of that name.
    TField *Field() const;

    // Writes Text into the field (an empty text clears it); false when the field cannot be changed now.
    bool writeText(const QString &Text);

    // The control shows the field's value again.
    std::function<void()> OnDataChange;
    // The record is written: the control hands its value over with writeText.
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override { dataChanged(); }
    void DataSetChanged() override { dataChanged(); }
    void DataSetScrolled(int Distance) override { dataChanged(); }
    void RecordChanged(TField *Changed) override;
    void UpdateData() override;

private:
    void dataChanged() const;

    QString m_fieldName;
};
