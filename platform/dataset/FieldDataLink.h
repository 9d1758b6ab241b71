#pragma once

#include "platform/dataset/DataSource.h"

#include <QPointer>

#include <functional>

// The link of a control that shows and edits one field.
class TFieldDataLink : public TDataLink {
public:
    using TNotify = std::function<void()>;

    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &FieldName);
    // Resolved on activation and when the data set changes; nullptr when missing.
    TField *Field() const { return m_field; }
    QObject *Control() const { return m_control; }
    void setControl(QObject *Control) { m_control = Control; }
    bool CanModify() const;
    // The control's input differs from the field since the last data change.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Forgets the control's input and shows the field again (OnDataChange).
    void Reset();

    TNotify OnDataChange;
    TNotify OnEditingChange;
    TNotify OnUpdateData;
    TNotify OnActiveChange;

protected:
    void ActiveChanged() override;
    // The data set may have been closed and opened while its controls were off: its fields are new ones then.
    void DataSetChanged() override
    {
        updateField();
        RecordChanged(nullptr);
    }
    void DataSetScrolled(int Distance) override { RecordChanged(nullptr); }
    void RecordChanged(TField *Field) override;
    void EditingChanged() override;
    void UpdateData() override;
    void LayoutChanged() override { updateField(); }

private:
    void updateField();
    static void call(const TNotify &notify)
    {
        if (notify)
            notify();
    }

    QString m_fieldName;
    QPointer<TField> m_field;
    QPointer<QObject> m_control;
    bool m_modified = false;
};
