#pragma once

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSet.h"

#include <QHash>

#include <memory>
#include <vector>

// A read-only data set over the rows of a data packet (what a provider's OnGetData sees).
class TPacketDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TPacketDataSet(QObject *Owner = nullptr);
    ~TPacketDataSet() override;

    // Closes the data set and opens it on these rows; the fields take the packet's flags and kinds.
    void OpenPacket(const TDataPacket &Packet);

protected:
    void InternalOpen() override;
    void InternalInitFields() override;
    bool LogsChanges() const override { return false; }
    bool GetCanModify() const override { return false; }
    // The field definitions of the packet's fields.
    void DefinePacketFields();

    // Fields of the next open, and its rows while OpenPacket runs.
    TPacketFields m_packetFields;
    const TRowSet *m_openingRows = nullptr;
};

// A view of change records, one row per change: Value is the new value where one was written, else the old
// one; OldValue, NewValue (unassigned when not written) and CurValue come from the change record.
// The provider positions it on each change (the delta, writable: Edit and field writes set NewValue, and its
// fields' ProviderFlags and ReadOnly can be changed per change); the client data set hands a read-only one to
// its reconcile handler, where NewValue stays writable (raCorrect).
class TDeltaDataSet : public TPacketDataSet {
    Q_OBJECT
public:
    explicit TDeltaDataSet(QObject *Owner = nullptr);
    ~TDeltaDataSet() override;

    // Closes the data set and opens it on these changes; CurValues (optional) holds the re-read row of each.
    void OpenDelta(const TDeltaPacket &Delta, const QList<QVariantList> &CurValues = {});
    // Read-only: Edit and Insert refuse, setNewValue still works.
    void setReadOnlyView(bool ReadOnly) { m_readOnlyView = ReadOnly; }

    // Posts a pending edit and moves to change Index (0-based) with scroll events.
    void GotoChange(int Index);
    // The change the cursor stands on, -1 without one.
    int ChangeIndex() const;
    TUpdateKind UpdateKind() const;
    // The change records with every write so far.
    const QList<TChangeRecord> &Changes() const { return *m_changes; }
    // The old and new value of the field at FieldIndex in the current change record, in place (OldValue and
    // NewValue as references); an unassigned value where there is none.
    const QVariant &OldItem(int FieldIndex) const { return CurrentItems().Old(FieldIndex); }
    const QVariant &NewItem(int FieldIndex) const { return CurrentItems().New(FieldIndex); }
    // The same for a reader of every field of the change: the change is found once, not per item. Valid while the
    // cursor stays on the change.
    class Items {
    public:
        Items(const TChangeRecord *Change, const std::vector<int> &Columns);
        const QVariant &Old(int FieldIndex) const { return item(*m_old, FieldIndex); }
        const QVariant &New(int FieldIndex) const { return item(*m_new, FieldIndex); }

    private:
        // Read for every field of every row: in place, without a call.
        const QVariant &item(const QVariantList &Items, int FieldIndex) const
        {
            const int column
                = FieldIndex >= 0 && size_t(FieldIndex) < m_columns.size() ? m_columns[size_t(FieldIndex)] : -1;
            return column >= 0 && column < Items.size() ? Items.at(column) : m_none;
        }

        const QVariantList *m_old; // of the change, or an empty list off a change
        const QVariantList *m_new;
        const std::vector<int> &m_columns; // the change record's column by field position
        const QVariant &m_none;
    };
    Items CurrentItems() const;

protected:
    void InternalOpen() override;
    bool GetCanModify() const override { return !m_readOnlyView; }
    void SetFieldValue(TField *Field, const QVariant &Value) override;
    QVariant GetOldValue(const TField *Field) const override;
    QVariant GetNewValue(const TField *Field) const override;
    void SetNewValue(TField *Field, const QVariant &Value) override;
    QVariant GetCurValue(const TField *Field) const override;
    void DoBeforeEdit() override;
    void DoBeforeCancel() override;

private:
    class ChangeRows;

    int changeOf(const TRecord *Record) const;
    int columnOf(const TField *Field) const;
    void recordNewValue(const TField *Field, const QVariant &Stored);

    // Shared with the rows' source, which reads its values straight from the change records.
    std::shared_ptr<QList<TChangeRecord>> m_changes;
    QList<QVariantList> m_curValues;
    const TRowSource *m_rowsSource = nullptr; // row n of it is change n
    mutable QHash<const TField *, int> m_columnOfField; // found by name once per field and open
    mutable std::vector<int> m_columnOfPosition; // the same by the field's position, made at the first item read
    QVariantList m_savedNewValues; // of the current change at Edit, back at Cancel
    bool m_readOnlyView = false;
};

// A stored value (NULL as QVariant()) as an assigned NewValue/CurValue item: NULL as null-but-valid.
QVariant assignedValue(const QVariant &Value);
