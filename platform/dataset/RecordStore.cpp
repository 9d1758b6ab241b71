#include "platform/dataset/RecordStore.h"

#include <algorithm>

namespace {

constexpr qint64 KeyGap = 1 << 16;

} // namespace

TRecordStore::Records::iterator TRecordStore::position(const TRecord *record)
{
    return std::find_if(m_records.begin(), m_records.end(), [record](const auto &r) { return r.get() == record; });
}

TRecord *TRecordStore::appendFetched(const QVariantList &values)
{
    auto record = std::make_unique<TRecord>();
    record->id = m_nextId++;
    record->physKey = m_records.empty() ? KeyGap : m_records.back()->physKey + KeyGap;
    record->values = values;
    record->original = values;
    m_byId.insert(record->id, record.get());
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

std::unique_ptr<TRecord> TRecordStore::newRecord(int columns)
{
    auto record = std::make_unique<TRecord>();
    record->id = m_nextId++;
    for (int i = 0; i < columns; ++i)
        record->values.append(QVariant());
    return record;
}

void TRecordStore::renumber()
{
    qint64 key = 0;
    for (const auto &r : m_records)
        r->physKey = key += KeyGap;
}

TRecord *TRecordStore::storeInserted(std::unique_ptr<TRecord> record, const TRecord *before)
{
    auto it = before ? position(before) : m_records.end();
    const qint64 low = it == m_records.begin() ? 0 : (*(it - 1))->physKey;
    const qint64 high = it == m_records.end() ? low + 2 * KeyGap : (*it)->physKey;
    if (high - low < 2) {
        const auto index = it - m_records.begin();
        renumber();
        it = m_records.begin() + index;
        return storeInserted(std::move(record), it == m_records.end() ? nullptr : it->get());
    }
    record->physKey = low + (high - low) / 2;
    record->status = TUpdateStatus::usInserted;
    record->original.clear();
    logChange(record.get());
    m_byId.insert(record->id, record.get());
    return m_records.insert(it, std::move(record))->get();
}

void TRecordStore::logChange(TRecord *record)
{
    if (record->changeSeq == 0)
        record->changeSeq = m_nextChange++;
}

void TRecordStore::storeModified(TRecord *record, const QVariantList &values)
{
    record->values = values;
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
    record->status = TUpdateStatus::usDeleted;
    logChange(record);
}

void TRecordStore::remove(const TRecord *record)
{
    const auto it = position(record);
    if (it == m_records.end())
        return;
    m_byId.remove(record->id);
    m_records.erase(it);
}

TRecord *TRecordStore::find(quint64 id) const
{
    return m_byId.value(id, nullptr);
}

QList<TRecord *> TRecordStore::changes() const
{
    QList<TRecord *> list;
    for (const auto &r : m_records)
        if (r->status != TUpdateStatus::usUnmodified)
            list.append(r.get());
    std::stable_sort(
        list.begin(), list.end(), [](const TRecord *a, const TRecord *b) { return a->changeSeq < b->changeSeq; });
    return list;
}

int TRecordStore::changeCount() const
{
    return int(std::count_if(
        m_records.begin(), m_records.end(), [](const auto &r) { return r->status != TUpdateStatus::usUnmodified; }));
}

void TRecordStore::merge(TRecord *record)
{
    if (record->status == TUpdateStatus::usDeleted) {
        remove(record);
        return;
    }
    record->original = record->values;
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
    record->values = record->original;
    record->status = TUpdateStatus::usUnmodified;
    record->changeSeq = 0;
}

void TRecordStore::revertAll()
{
    for (TRecord *r : changes())
        revert(r);
}
