#pragma once

#include <QList>
#include <QVariant>

#include <memory>
#include <unordered_map>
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
// Fetched rows live in blocks of many rows and are found by their position; only inserted rows are hashed.
class TRecordStore {
public:
    using Records = std::vector<TRecord *>;

    const Records &records() const { return m_records; }
    int size() const { return int(m_records.size()); }
    void clear();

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
    static constexpr size_t BlockRows = 256;

    Records::iterator position(const TRecord *record);
    TRecord *fetchedAt(size_t index) const { return &m_blocks[index / BlockRows][index % BlockRows]; }
    void logChange(TRecord *record);
    void renumber();

    Records m_records;
    std::vector<std::unique_ptr<TRecord[]>> m_blocks; // fetched rows; their addresses stay put
    size_t m_fetched = 0;
    quint64 m_firstFetchedId = 1; // the id of fetched row n is m_firstFetchedId + n
    // Inserted rows by id: applying and reconciling look rows up once per change.
    std::unordered_map<quint64, std::unique_ptr<TRecord>> m_inserted;
    quint64 m_nextInsertedId = 1;
    quint64 m_nextChange = 1;
};
