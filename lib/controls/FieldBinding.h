#pragma once

// The data binding of the data-aware editors: a field data link plus the protocol between it and one control. The
// control shows the field whenever the data says so (never while the binding itself writes); a change the user
// makes puts the data set into edit mode and marks the control modified; when the record is written (posting, or
// the control is left) the control's value goes into the field. A control whose input could not be taken (read-only
// data) shows the field again when it is left; Esc shows it again before, cancelling the input.

#include "platform/dataset/FieldDataLink.h"

#include <QVariant>

#include <functional>

class QKeyEvent;
class QObject;

class FieldBinding {
public:
    explicit FieldBinding(QObject *Control);
    ~FieldBinding();
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;

    TDataSource *DataSource() const { return m_link.DataSource(); }
    // Kept while the link's data source is fixed.
    void setDataSource(TDataSource *Source);
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &Name);
    TFieldDataLink &DataLink() { return m_link; }

    // The field while the link is active; nil otherwise or when the data set has no field of that name.
    TField *Field() const { return m_link.Active() ? m_link.Field() : nullptr; }
    // The field can take a value now: link active and not read-only, field and data set writable.
    bool CanModify() const { return m_link.Active() && m_link.CanModify(); }
    // A field is bound that cannot take a value now (read-only field, link or data set).
    bool refusesInput() const { return Field() && !CanModify(); }

    // The control shows Field (nil: nothing to show).
    std::function<void(const TField *Field)> OnShow;
    // The control's value: a text, a number, a date-time (TDateTime as double) or a null variant for Null.
    std::function<QVariant()> OnFetch;

    // The user changed the control's value; false when the data set refused to edit (its error is shown).
    bool changed();
    // The control is left: its changed value goes into the field; input the field refused gives way to the field.
    void post();
    // Puts the data set into edit mode and writes Value into the field at once (a null variant or an empty text
    // clears it); the control shows the field afterwards. False when the field cannot be changed now.
    bool writeNow(const QVariant &Value);
    // writeNow from a control's change signal: an error is reported, and when the field did not take the value the
    // control shows the field again.
    void writeOrShow(const QVariant &Value);
    // Shows the field again, forgetting the control's input.
    void reset() { m_link.Reset(); }
    // Esc alone while the control holds input that is not in the field: the control shows the field again and the
    // key is taken (true). Any other key, and Esc with nothing to cancel, goes on (a dialog's Cancel).
    bool cancelInput(QKeyEvent *Event);
    // True while the control is being filled from the field.
    bool showing() const { return m_showing; }

private:
    void show();
    void write(const QVariant &Value);

    TFieldDataLink m_link;
    bool m_showing = false;
    bool m_writing = false;
    // The control holds input that the field did not take.
    bool m_refusedInput = false;
};

// What every data-aware editor publishes of its binding; the editor derives from its Qt control first and from this.
class FieldBoundControl {
public:
    FieldBinding &DataBinding() { return m_binding; }
    TDataSource *DataSource() const { return m_binding.DataSource(); }
    void setDataSource(TDataSource *Source) { m_binding.setDataSource(Source); }
    QString DataField() const { return m_binding.DataField(); }
    void setDataField(const QString &Name) { m_binding.setDataField(Name); }

protected:
    explicit FieldBoundControl(QObject *Control)
        : m_binding(Control)
    {
    }
    ~FieldBoundControl() = default;

    FieldBinding m_binding;
};
