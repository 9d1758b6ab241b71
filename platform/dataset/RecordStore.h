#pragma once

#include "platform/dataset/RowSource.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <unordered_map>
#include <vector>

enum class TUpdateStatus : quint8 { usUnmodified, usModified, usInserted, usDeleted };

// A row's own list of values, held apart: a row whose values stay in its source (most rows of an open data set) pays
// one pointer for it instead of a list. An empty list is held as none.
class TRecordValues {
public:
    TRecordValues() = default;
    TRecordValues(const TRecordValues &other) { *this = other; }
    TRecordValues(TRecordValues &&other) noexcept = default;
    TRecordValues &operator=(const TRecordValues &other) { return *this = other.list(); }
    TRecordValues &operator=(TRecordValues &&other) noexcept = default;
    TRecordValues &operator=(const QVariantList &values);

    const QVariantList &list() const;
    operator const QVariantList &() const { return list(); }
    // The list to change, made when there is none.
    QVariantList &writable();

    qsizetype size() const { return m_list ? m_list->size() : 0; }
    bool isEmpty() const { return size() == 0; }
    // NULL (an invalid QVariant) outside the list.
    QVariant value(qsizetype index) const { return m_list ? m_list->value(index) : QVariant(); }
    void append(const QVariant &value) { writable().append(value); }
    void clear() { m_list.reset(); }

private:
    std::unique_ptr<QVariantList> m_list;
};

inline bool operator==(const TRecordValues &a, const QVariantList &b)
{
    return a.list() == b;
}

// One row of a data set: its current values, the values as fetched or last applied, and its pending change.
// A fetched row may leave both in its source (row `row` of `source`); it takes lists of its own once written.
// Kept small (48 bytes): an open data set holds one per fetched row.
struct TRecord {
    quint64 id = 0; // stable identity, the bookmark
    const TRowSource *source = nullptr;
    TRecordValues values; // current values, one per column, when ownValues
    TRecordValues original; // as fetched or last applied when ownOriginal; empty for an inserted row
    int row = -1;
    quint32 changeSeq = 0; // position in the change log; 0 while the row has no pending change
    qint64 physKey : 48 = 0; // physical order (ascending keys, gaps between them)
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    bool ownValues : 1 = true;
    bool ownOriginal : 1 = true;

    int columnCount() const { return ownValues ? int(values.size()) : source->columnCount(); }
    // NULL (an invalid QVariant) outside the columns.
    QVariant value(int column) const { return ownValues ? values.value(column) : sourceValue(column); }
    // Whether value() is NULL; an unchanged row asks its source, which need not make the value (a large blob).
    bool isNull(int column) const { return ownValues ? values.value(column).isNull() : sourceIsNull(column); }
    QVariant originalValue(int column) const { return ownOriginal ? original.value(column) : sourceValue(column); }
    // valueText() of the current value, from the source's own text while the row is unchanged. Read for every
    // cell a reader shows: the source is asked straight away, and answers columns it lacks itself.
    QString text(int column, TFieldType type) const
    {
        return ownValues ? ownText(column, type) : source->text(row, column, type);
    }
    // text(), and whether it may hold a line break (see TRowSource::textWithBreakHint).
    QString text(int column, TFieldType type, bool &mayHoldBreak) const
    {
        if (!ownValues)
            return source->textWithBreakHint(row, column, type, mayHoldBreak);
        mayHoldBreak = true;
        return ownText(column, type);
    }
    QVariantList currentValues() const { return ownValues ? values.list() : sourceValues(); }
    QVariantList originalValues() const { return ownOriginal ? original.list() : sourceValues(); }
    // The lists of the row's own, taken from the source first.
    QVariantList &writableValues();
    QVariantList &writableOriginal();

private:
    QString ownText(int column, TFieldType type) const;
    QVariant sourceValue(int column) const;
    bool sourceIsNull(int column) const;
    QVariantList sourceValues() const;
};

static_assert(sizeof(TRecord) <= 48, "a record is held per fetched row");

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
    // Every row of a source, which the store keeps for as long as they live.
    void appendSource(const TRowSourcePtr &source);
    // Rows handed over from another data set; shared sources are kept as well.
    void appendRows(const TRowSet &rows);
    // The kept source behind a record's `source`.
    TRowSourcePtr sharedSource(const TRowSource *source) const;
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
    // Whether a deleted row waits for its merge or revert.
    bool holdsDeleted() const { return m_deleted > 0; }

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
    TRecord *nextFetched();
    void reserveMore(size_t rows);
    void appendSourceRow(const TRowSource *source, int row);
    void keepSource(const TRowSourcePtr &source);
    void logChange(TRecord *record);
    void renumberChanges();
    qint64 keyAfterLast();
    void renumber();

    Records m_records;
    std::vector<TRowSourcePtr> m_sources;
    std::vector<std::unique_ptr<TRecord[]>> m_blocks; // fetched rows; their addresses stay put
    size_t m_fetched = 0;
    quint64 m_firstFetchedId = 1; // the id of fetched row n is m_firstFetchedId + n
    // Inserted rows by id: applying and reconciling look rows up once per change.
    std::unordered_map<quint64, std::unique_ptr<TRecord>> m_inserted;
    quint64 m_nextInsertedId = 1;
    quint32 m_nextChange = 1;
    int m_deleted = 0;
};
