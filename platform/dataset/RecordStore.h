#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// One row of a data set: its current values, the values as fetched or last applied, and its pending change.
struct TRecord {
    quint64 id = 0; // stable identity, the bookmark
    qint64 physKey = 0; // physical order (ascending keys, gaps between them)
    QVariantList values; // current values, one per column
    QVariantList original; // as fetched or last applied; empty for an inserted row
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    quint64 changeSeq = 0; // position in the change log; 0 while the row has no pending change
};

// The rows of a data set in physical order, deleted rows included until their change is merged or reverted.
class TRecordStore {
public:
    using Records = std::vector<std::unique_ptr<TRecord>>;

    const Records &records() const { return m_records; }
    int size() const { return int(m_records.size()); }
    void clear()
    {
        m_records.clear();
        m_byId.clear();
    }

    // A fetched row: unmodified, original = values.
    TRecord *appendFetched(const QVariantList &values);
    // A blank row of that many NULL columns, not yet stored (the pending row of an insert).
    std::unique_ptr<TRecord> newRecord(int columns);
    // Stores an inserted row physically before `before` (at the end for nullptr) and logs it.
    TRecord *storeInserted(std::unique_ptr<TRecord> record, const TRecord *before);
    // Takes new values for a stored row and logs the change.
    void storeModified(TRecord *record, const QVariantList &values);
    // Logs the deletion, or drops the row at once when it was inserted since the last merge.
    void storeDeleted(TRecord *record);
    // Drops the row whatever its status.
    void remove(const TRecord *record);

    TRecord *find(quint64 id) const;

    // The change log: rows with a pending change, in the order of their first change.
    QList<TRecord *> changes() const;
    int changeCount() const;
    // original := current, status unmodified; a deleted row disappears.
    void merge(TRecord *record);
    void mergeAll();
    // Back to the original: an inserted row disappears, a deleted or modified row gets its original values.
    void revert(TRecord *record);
    void revertAll();

private:
    Records::iterator position(const TRecord *record);
    void logChange(TRecord *record);
    void renumber();

    Records m_records;
    // Rows by id: applying and reconciling look rows up once per change.
    QHash<quint64, TRecord *> m_byId;
    quint64 m_nextId = 1;
    quint64 m_nextChange = 1;
};
