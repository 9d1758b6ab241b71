#include "platform/dataset/RecordStore.h"

#include "platform/dataset/FieldValue.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 KeyGap = 1 << 16;
// The highest key a record holds (its key has 48 bits).
constexpr qint64 MaxKey = (qint64(1) << 47) - 1;
// Inserted rows take ids of their own, apart from the positions of the fetched rows.
constexpr quint64 InsertedId = quint64(1) << 63;

// Kept out of line: the steps of a row, taken for every fetched row, then stay small enough to go in line.
Q_NEVER_INLINE void addBlock(std::vector<std::unique_ptr<TRecord[]>> &blocks, size_t rows)
{
    blocks.push_back(std::make_unique<TRecord[]>(rows));
}

} // namespace

TRecordValues &TRecordValues::operator=(const QVariantList &values)
{
    if (values.isEmpty())
        m_list.reset();
    else if (m_list)
        *m_list = values;
    else
        m_list = std::make_unique<QVariantList>(values);
    return *this;
}

const QVariantList &TRecordValues::list() const
{
    static const QVariantList none;
    return m_list ? *m_list : none;
}

QVariantList &TRecordValues::writable()
{
    if (!m_list)
        m_list = std::make_unique<QVariantList>();
    return *m_list;
}

QVariant TRecord::sourceValue(int column) const
{
    return column >= 0 && column < source->columnCount() ? source->value(row, column) : QVariant();
}

bool TRecord::sourceIsNull(int column) const
{
    return column < 0 || column >= source->columnCount() || source->isNull(row, column);
}

QVariantList TRecord::sourceValues() const
{
    QVariantList list;
    list.reserve(source->columnCount());
    for (int c = 0; c < source->columnCount(); ++c)
        list.append(source->value(row, c));
    return list;
}

QString TRecord::ownText(int column, TFieldType type) const
{
    return valueText(values.value(column), type);
}

QVariantList &TRecord::writableValues()
{
    if (!ownValues) {
        values = sourceValues();
        ownValues = true;
    }
    return values.writable();
}

QVariantList &TRecord::writableOriginal()
{
    if (!ownOriginal) {
        original = sourceValues();
        ownOriginal = true;
    }
    return original.writable();
}

void TRecordStore::clear()
{
    // The room of a large read goes back with it; a short read's next open makes its array again.
    m_records = Records();
    m_sources.clear();
    // The first block stays for the next rows, blank again: a short read opens and closes with one row.
    if (!m_blocks.empty()) {
        const size_t used = std::min<size_t>(m_fetched, BlockRows);
        for (size_t i = 0; i < used; ++i)
            m_blocks.front()[i] = TRecord();
        m_blocks.resize(1);
    }
    m_inserted.clear();
    m_deleted = 0;
    m_firstFetchedId += m_fetched;
    m_fetched = 0;
}

TRecordStore::Records::iterator TRecordStore::position(const TRecord *record)
{
    return std::find(m_records.begin(), m_records.end(), record);
}

inline TRecord *TRecordStore::nextFetched()
{
    if (m_fetched == m_blocks.size() * BlockRows)
        addBlock(m_blocks, BlockRows);
    TRecord *record = fetchedAt(m_fetched);
    record->id = m_firstFetchedId + m_fetched++;
    record->physKey = keyAfterLast();
    m_records.push_back(record);
    return record;
}

TRecord *TRecordStore::appendFetched(const QVariantList &values)
{
    TRecord *record = nextFetched();
    record->values = values;
    record->original = values;
    return record;
}

void TRecordStore::appendSourceRow(const TRowSource *source, int row)
{
    TRecord *record = nextFetched();
    record->source = source;
    record->row = row;
    record->ownValues = record->ownOriginal = false;
}

void TRecordStore::keepSource(const TRowSourcePtr &source)
{
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

// Room for that many more rows. A read in batches appends again and again: growing to the exact size each time
// would copy all earlier rows at every batch.
void TRecordStore::reserveMore(size_t rows)
{
    const size_t needed = m_records.size() + rows;
    if (needed > m_records.capacity())
        m_records.reserve(std::max(needed, 2 * m_records.capacity()));
}

void TRecordStore::appendSource(const TRowSourcePtr &source)
{
    keepSource(source);
    const int rows = source->rowCount();
    reserveMore(size_t(rows));
    for (int row = 0; row < rows; ++row)
        appendSourceRow(source.get(), row);
}

void TRecordStore::appendRows(const TRowSet &rows)
{
    for (const TRowSourcePtr &source : rows.Sources)
        keepSource(source);
    reserveMore(rows.Rows.size());
    for (const TRowRef &ref : rows.Rows) {
        if (ref.Source >= 0)
            appendSourceRow(rows.Sources.at(ref.Source).get(), ref.Row);
        else
            appendFetched(rows.ownValues(ref));
    }
}

TRowSourcePtr TRecordStore::sharedSource(const TRowSource *source) const
{
    for (const TRowSourcePtr &kept : m_sources)
        if (kept.get() == source)
            return kept;
    return nullptr;
}

std::unique_ptr<TRecord> TRecordStore::newRecord(int columns)
{
    auto record = std::make_unique<TRecord>();
    record->id = InsertedId | m_nextInsertedId++;
    for (int i = 0; i < columns; ++i)
        record->values.append(QVariant());
    return record;
}

// The keys are spread anew before the next one would pass the highest.
qint64 TRecordStore::keyAfterLast()
{
    if (m_records.empty())
        return KeyGap;
    if (m_records.back()->physKey > MaxKey - KeyGap)
        renumber();
    return m_records.back()->physKey + KeyGap;
}

void TRecordStore::renumber()
{
    qint64 key = 0;
    for (TRecord *r : m_records)
        r->physKey = key += KeyGap;
}

TRecord *TRecordStore::storeInserted(std::unique_ptr<TRecord> record, const TRecord *before)
{
    auto it = before ? position(before) : m_records.end();
    const qint64 low = it == m_records.begin() ? 0 : (*(it - 1))->physKey;
    const qint64 high = it == m_records.end() ? low + 2 * KeyGap : (*it)->physKey;
    if (high - low < 2 || high > MaxKey) {
        const auto index = it - m_records.begin();
        renumber();
        it = m_records.begin() + index;
        return storeInserted(std::move(record), it == m_records.end() ? nullptr : *it);
    }
    record->physKey = low + (high - low) / 2;
    record->status = TUpdateStatus::usInserted;
    record->original.clear();
    record->ownOriginal = true;
    logChange(record.get());
    TRecord *stored = record.get();
    m_inserted.emplace(stored->id, std::move(record));
    m_records.insert(it, stored);
    return stored;
}

void TRecordStore::logChange(TRecord *record)
{
    if (record->changeSeq != 0)
        return;
    if (m_nextChange == std::numeric_limits<quint32>::max())
        renumberChanges();
    record->changeSeq = m_nextChange++;
}

// The numbers run out only after billions of changes: the pending ones are numbered again from 1, in their order.
void TRecordStore::renumberChanges()
{
    m_nextChange = 1;
    for (TRecord *r : changes())
        if (r->changeSeq != 0)
            r->changeSeq = m_nextChange++;
}

void TRecordStore::storeModified(TRecord *record, const QVariantList &values)
{
    record->values = values;
    record->ownValues = true;
    if (record->status == TUpdateStatus::usUnmodified)
        record->status = TUpdateStatus::usModified;
    logChange(record);
}

void TRecordStore::storeDeleted(TRecord *record)
{
    if (record->status == TUpdateStatus::usInserted) {
        remove(record);
        return;
    }
    if (record->status != TUpdateStatus::usDeleted)
        ++m_deleted;
    record->status = TUpdateStatus::usDeleted;
    logChange(record);
}

void TRecordStore::remove(const TRecord *record)
{
    const auto it = position(record);
    if (it == m_records.end())
        return;
    m_records.erase(it);
    if (record->status == TUpdateStatus::usDeleted)
        --m_deleted;
    const quint64 id = record->id;
    if (m_inserted.erase(id) > 0)
        return;
    // The block keeps the slot; a row without its id is no longer found.
    *find(id) = TRecord();
}

TRecord *TRecordStore::find(quint64 id) const
{
    if (id & InsertedId) {
        const auto it = m_inserted.find(id);
        return it == m_inserted.end() ? nullptr : it->second.get();
    }
    if (id < m_firstFetchedId || id - m_firstFetchedId >= m_fetched)
        return nullptr;
    TRecord *record = fetchedAt(size_t(id - m_firstFetchedId));
    return record->id == id ? record : nullptr;
}

QList<TRecord *> TRecordStore::changes() const
{
    QList<TRecord *> list;
    for (TRecord *r : m_records)
        if (r->status != TUpdateStatus::usUnmodified)
            list.append(r);
    std::stable_sort(
        list.begin(), list.end(), [](const TRecord *a, const TRecord *b) { return a->changeSeq < b->changeSeq; });
    return list;
}

int TRecordStore::changeCount() const
{
    return int(std::count_if(
        m_records.begin(), m_records.end(), [](const TRecord *r) { return r->status != TUpdateStatus::usUnmodified; }));
}

void TRecordStore::merge(TRecord *record)
{
    if (record->status == TUpdateStatus::usDeleted) {
        remove(record);
        return;
    }
    // Values still in the source make the source the original again.
    record->original = record->ownValues ? record->values.list() : QVariantList();
    record->ownOriginal = record->ownValues;
    record->status = TUpdateStatus::usUnmodified;
    record->changeSeq = 0;
}

void TRecordStore::mergeAll()
{
    for (TRecord *r : changes())
        merge(r);
}

void TRecordStore::revert(TRecord *record)
{
    if (record->status == TUpdateStatus::usInserted) {
        remove(record);
        return;
    }
    if (record->status == TUpdateStatus::usDeleted)
        --m_deleted;
    // Back to the source when the originals are still there: the row holds no values of its own again.
    record->values = record->ownOriginal ? record->original.list() : QVariantList();
    record->ownValues = record->ownOriginal;
    record->status = TUpdateStatus::usUnmodified;
    record->changeSeq = 0;
}

void TRecordStore::revertAll()
{
    for (TRecord *r : changes())
        revert(r);
}
