#include "platform/dataset/PacketDataSet.h"

#include "platform/dataset/FieldValue.h"

// A stored NULL is the invalid QVariant(), which in a NewValue would read as unassigned.
QVariant assignedValue(const QVariant &Value)
{
    return Value.isNull() ? QVariant::fromValue(nullptr) : Value;
}

namespace {

// The stored form of a NewValue or CurValue item (NULL as QVariant()).
QVariant storedValue(const QVariant &Value)
{
    return Value.isNull() ? QVariant() : Value;
}

} // namespace

// ---- TPacketDataSet --------------------------------------------------------------------------------------

TPacketDataSet::TPacketDataSet(QObject *Owner)
    : TDataSet(Owner)
{
}

TPacketDataSet::~TPacketDataSet()
{
    if (Active())
        Close();
}

void TPacketDataSet::OpenPacket(const TDataPacket &Packet)
{
    Close();
    m_packetFields = Packet.Fields;
    m_rows = Packet.Rows;
    Open();
}

void TPacketDataSet::InternalOpen()
{
    FieldDefs().Clear();
    for (const TPacketField &field : std::as_const(m_packetFields))
        FieldDefs().Add(field.Name, field.DataType, field.Size);
    AppendRows(m_rows);
    m_rows = TRowSet();
}

void TPacketDataSet::InternalInitFields()
{
    for (const TPacketField &packetField : std::as_const(m_packetFields)) {
        TField *field = FindField(packetField.Name);
        if (!field)
            continue;
        field->setProviderFlags(packetField.ProviderFlags);
        field->setReadOnly(packetField.ReadOnly);
        field->setFieldKind(packetField.FieldKind);
    }
}

// ---- TDeltaDataSet ---------------------------------------------------------------------------------------

TDeltaDataSet::TDeltaDataSet(QObject *Owner)
    : TPacketDataSet(Owner)
{
}

TDeltaDataSet::~TDeltaDataSet()
{
    if (Active())
        Close();
}

void TDeltaDataSet::OpenDelta(const TDeltaPacket &Delta, const QList<QVariantList> &CurValues)
{
    Close();
    m_packetFields = Delta.Fields;
    m_changes = Delta.Changes;
    m_curValues = CurValues;
    Open();
}

void TDeltaDataSet::InternalOpen()
{
    m_rows = TRowSet();
    for (const TChangeRecord &change : std::as_const(m_changes)) {
        QVariantList row = change.OldValues;
        for (int i = 0; i < change.NewValues.size() && i < row.size(); ++i)
            if (change.NewValues.at(i).isValid())
                row[i] = storedValue(change.NewValues.at(i));
        m_rows.appendValues(row);
    }
    TPacketDataSet::InternalOpen();
    m_columnOfField.clear();
    m_changeOfRecord.clear();
    int index = 0;
    for (const auto &record : Store().records())
        m_changeOfRecord.insert(record->id, index++);
}

void TDeltaDataSet::GotoChange(int Index)
{
    CheckBrowseMode();
    setRecNo(Index + 1);
}

int TDeltaDataSet::changeOf(const TRecord *Record) const
{
    return Record ? m_changeOfRecord.value(Record->id, -1) : -1;
}

int TDeltaDataSet::ChangeIndex() const
{
    return changeOf(CurrentRecord());
}

TUpdateKind TDeltaDataSet::UpdateKind() const
{
    const int index = ChangeIndex();
    return index < 0 ? TUpdateKind::ukModify : m_changes.at(index).UpdateKind;
}

// The provider asks for every field of every change: the search by name is done once per field.
int TDeltaDataSet::columnOf(const TField *Field) const
{
    const auto found = m_columnOfField.constFind(Field);
    if (found != m_columnOfField.constEnd())
        return *found;
    return *m_columnOfField.insert(Field, FieldDefs().IndexOf(Field->FieldName()));
}

void TDeltaDataSet::recordNewValue(const TField *Field, const QVariant &Stored)
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return;
    QVariantList &newValues = m_changes[index].NewValues;
    while (newValues.size() < FieldDefs().Count())
        newValues.append(QVariant());
    newValues[column] = Stored.isNull() ? QVariant::fromValue(nullptr) : Stored;
}

void TDeltaDataSet::SetFieldValue(TField *Field, const QVariant &Value)
{
    TPacketDataSet::SetFieldValue(Field, Value);
    recordNewValue(Field, Value);
}

// Works in browse state as well: the reconcile handler corrects a row it cannot edit.
void TDeltaDataSet::SetNewValue(TField *Field, const QVariant &Value)
{
    const QVariant stored = storageValue(Value, Field->DataType());
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert) {
        SetFieldValue(Field, stored);
        return;
    }
    const int column = columnOf(Field);
    if (ChangeIndex() < 0 || column < 0)
        return;
    recordNewValue(Field, stored);
    CurrentRecord()->writableValues()[column] = stored;
}

QVariant TDeltaDataSet::GetOldValue(const TField *Field) const
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return QVariant();
    return m_changes.at(index).OldValues.value(column);
}

QVariant TDeltaDataSet::GetNewValue(const TField *Field) const
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return QVariant();
    return m_changes.at(index).NewValues.value(column);
}

QVariant TDeltaDataSet::GetCurValue(const TField *Field) const
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return QVariant();
    return m_curValues.value(index).value(column);
}

void TDeltaDataSet::DoBeforeEdit()
{
    const int index = ChangeIndex();
    m_savedNewValues = index < 0 ? QVariantList() : m_changes.at(index).NewValues;
    TPacketDataSet::DoBeforeEdit();
}

void TDeltaDataSet::DoBeforeCancel()
{
    TPacketDataSet::DoBeforeCancel();
    const int index = ChangeIndex();
    if (index >= 0 && State() == TDataSetState::dsEdit)
        m_changes[index].NewValues = m_savedNewValues;
}
