/*
 * Keeps one control and one data field in step through the callbacks of a data link. Data changes
 * reach show(), which hands the field to OnShow; user input comes in through changed(), which asks
 * for edit mode; OnUpdateData fetches the control's value and write() puts it into the field.
 * Three flags hold the state: m_showing and m_writing stop the two directions from triggering each
 * other, m_refusedInput remembers input without a home.
 */
#include "lib/controls/FieldBinding.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/KeyModifiers.h"
#include "platform/dataset/Field.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

FieldBinding::FieldBinding(QObject *Control)
{
    m_link.setControl(Control);
    // The data set tells of its changes from wherever it is changed; showing them may raise nothing through it.
    m_link.OnDataChange
        = [this, Control] { runGuarded(Control, QStringLiteral("DataBinding.DataChange"), [this] { show(); }); };
    m_link.OnActiveChange = m_link.OnDataChange;
    m_link.OnUpdateData = [this] {
        if (OnFetch)
            write(OnFetch());
    };
}

FieldBinding::~FieldBinding()
{
    // The callbacks capture this, so they are cleared before the link goes down and can no longer
    // reach a binding being destroyed.
    m_link.OnDataChange = nullptr;
    m_link.OnActiveChange = nullptr;
    m_link.OnUpdateData = nullptr;
}

void FieldBinding::setDataSource(TDataSource *Source)
{
    if (!m_link.DataSourceFixed())
        m_link.setDataSource(Source);
}

void FieldBinding::setDataField(const QString &Name)
{
    m_link.setFieldName(Name);
    show();
}

void FieldBinding::show()
{
    if (m_writing || !OnShow)
        return;
    // While this is set, changed() ignores the signals that filling the control sends, so showing
    // a value does not start an edit.
    const QScopedValueRollback showing(m_showing, true);
    m_refusedInput = false;
    OnShow(Field());
}

bool FieldBinding::changed()
{
    if (m_showing)
        return false;
    // Set before the checks and taken back only after a successful Edit, so post() and
    // cancelInput() find the refused input on either way out.
    m_refusedInput = true;
    if (!CanModify())
        return false;
    // Called from the controls' change signals: a data set that refuses to edit may raise nothing through them.
    bool editing = false;
    runGuarded(m_link.Control(), QStringLiteral("DataBinding.Change"), [this, &editing] { editing = m_link.Edit(); });
    if (editing) {
        m_link.Modified();
        m_refusedInput = false;
    }
    return editing;
}

void FieldBinding::post()
{
    if (m_link.IsModified())
        m_link.UpdateRecord();
    else if (m_refusedInput)
        reset();
}

bool FieldBinding::writeNow(const QVariant &Value)
{
    if (!CanModify() || !m_link.Edit())
        return false;
    write(Value);
    // show() did nothing while write() ran, so the control is brought up to date here.
    reset();
    return true;
}

void FieldBinding::writeOrShow(const QVariant &Value)
{
    bool written = false;
    runGuarded(m_link.Control(), QStringLiteral("DataBinding.Write"), [&] { written = writeNow(Value); });
    if (!written)
        reset();
}

bool FieldBinding::cancelInput(QKeyEvent *Event)
{
    if (Event->key() != Qt::Key_Escape || !pressedAlone(*Event) || !(m_link.IsModified() || m_refusedInput))
        return false;
    reset();
    Event->accept();
    return true;
}

void FieldBinding::write(const QVariant &Value)
{
    TField *field = Field();
    if (!field)
        return;
    const QScopedValueRollback writing(m_writing, true);
    if (Value.isNull() || (Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
        field->Clear();
    else if (Value.typeId() == QMetaType::QString)
        field->setAsString(Value.toString());
    else if (Value.typeId() == QMetaType::Double && isDateTimeType(field->DataType()))
        field->setAsDateTime(Value.toDouble());
    else
        field->setAsVariant(Value);
}
