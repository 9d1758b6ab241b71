#include "platform/dataset/PacketDataSet.h"

#include "platform/dataset/FieldValue.h"

#include <QScopeGuard>

// A stored NULL is the invalid QVariant(), which in a NewValue would read as unassigned.
QVariant assignedValue(const QVariant &Value)
{
    return Value.isNull() ? QVariant::fromValue(nullptr) : Value;
}

namespace {

// What a change has where it has no item.
const QVariant noItem;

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
    // The rows are read by the open only: pointed at while it runs, not copied.
    m_openingRows = &Packet.Rows;
    const auto forget = qScopeGuard([this] { m_openingRows = nullptr; });
    Open();
}

void TPacketDataSet::InternalOpen()
{
    DefinePacketFields();
    if (m_openingRows)
        AppendRows(*m_openingRows);
}

void TPacketDataSet::DefinePacketFields()
{
    FieldDefs().Clear();
    for (const TPacketField &field : std::as_const(m_packetFields))
        FieldDefs().Add(field.Name, field.DataType, field.Size);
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

// The rows of the delta, one per change: the new value where one was written, else the old one. Read from the
// change records as they are now, so that no row is copied; a row that is written takes values of its own.
class TDeltaDataSet::ChangeRows : public TRowSource {
public:
    ChangeRows(std::shared_ptr<QList<TChangeRecord>> Changes, int Columns)
        : m_changes(std::move(Changes))
        , m_columns(Columns)
    {
    }
    int rowCount() const override { return int(m_changes->size()); }
    int columnCount() const override { return m_columns; }
    QVariant value(int row, int column) const override
    {
        // A change record carries a value per old value; a new value beyond them is none.
        const TChangeRecord &change = m_changes->at(row);
        if (column >= change.OldValues.size())
            return QVariant();
        if (column < change.NewValues.size()) {
            const QVariant &written = change.NewValues.at(column);
            if (written.isValid())
                return storedValue(written);
        }
        return change.OldValues.at(column);
    }

private:
    std::shared_ptr<QList<TChangeRecord>> m_changes;
    int m_columns;
};

TDeltaDataSet::TDeltaDataSet(QObject *Owner)
    : TPacketDataSet(Owner)
    , m_changes(std::make_shared<QList<TChangeRecord>>())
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
    // A source of an earlier open may still be kept by someone: it keeps the records it was opened on.
    m_changes = std::make_shared<QList<TChangeRecord>>(Delta.Changes);
    m_curValues = CurValues;
    Open();
}

void TDeltaDataSet::InternalOpen()
{
    DefinePacketFields();
    const auto rows = std::make_shared<const ChangeRows>(m_changes, int(m_packetFields.size()));
    m_rowsSource = rows.get();
    AppendRows(rows);
    m_columnOfField.clear();
    m_columnOfPosition.clear();
}

void TDeltaDataSet::GotoChange(int Index)
{
    CheckBrowseMode();
    setRecNo(Index + 1);
}

int TDeltaDataSet::changeOf(const TRecord *Record) const
{
    return Record && Record->source == m_rowsSource ? Record->row : -1;
}

int TDeltaDataSet::ChangeIndex() const
{
    return changeOf(CurrentRecord());
}

TUpdateKind TDeltaDataSet::UpdateKind() const
{
    const int index = ChangeIndex();
    return index < 0 ? TUpdateKind::ukModify : m_changes->at(index).UpdateKind;
}

// The provider asks for every field of every change: the search by name is done once per field.
int TDeltaDataSet::columnOf(const TField *Field) const
{
    const auto found = m_columnOfField.constFind(Field);
    if (found != m_columnOfField.constEnd())
        return *found;
    return *m_columnOfField.insert(Field, FieldDefs().IndexOf(Field->FieldName()));
}

TDeltaDataSet::Items TDeltaDataSet::CurrentItems() const
{
    if (m_columnOfPosition.size() != size_t(FieldCount())) {
        m_columnOfPosition.resize(size_t(FieldCount()));
        for (int i = 0; i < FieldCount(); ++i)
            m_columnOfPosition[size_t(i)] = columnOf(Fields(i));
    }
    const int index = ChangeIndex();
    return Items(index < 0 ? nullptr : &m_changes->at(index), m_columnOfPosition);
}

TDeltaDataSet::Items::Items(const TChangeRecord *Change, const std::vector<int> &Columns)
    : m_columns(Columns)
    , m_none(noItem)
{
    static const QVariantList none;
    m_old = Change ? &Change->OldValues : &none;
    m_new = Change ? &Change->NewValues : &none;
}

void TDeltaDataSet::recordNewValue(const TField *Field, const QVariant &Stored)
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return;
    QVariantList &newValues = (*m_changes)[index].NewValues;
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
    return m_changes->at(index).OldValues.value(column);
}

QVariant TDeltaDataSet::GetNewValue(const TField *Field) const
{
    const int index = ChangeIndex(), column = columnOf(Field);
    if (index < 0 || column < 0)
        return QVariant();
    return m_changes->at(index).NewValues.value(column);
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
    m_savedNewValues = index < 0 ? QVariantList() : m_changes->at(index).NewValues;
    TPacketDataSet::DoBeforeEdit();
}

void TDeltaDataSet::DoBeforeCancel()
{
    TPacketDataSet::DoBeforeCancel();
    const int index = ChangeIndex();
    if (index >= 0 && State() == TDataSetState::dsEdit)
        (*m_changes)[index].NewValues = m_savedNewValues;
}
