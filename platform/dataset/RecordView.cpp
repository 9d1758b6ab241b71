/*
 * Keeps the visible rows of a data set as a list of record pointers it never deletes. rebuild()
 * filters and sorts the store's rows into that list or, for a plain view, points m_shared at the
 * store's own list. Changes of single rows go through ownRows() first, so that they never alter
 * the store's list. setOrder() moves no row by itself, so a rebuild() has to follow before place()
 * or holdsInPlace() can rely on the order.
 */
#include "platform/dataset/RecordView.h"

#include "platform/dataset/FieldValue.h"

#include <algorithm>

bool TRecordView::lessThan(const TRecord *a, const TRecord *b) const
{
    // The first key that differs decides. With c = 1 the row a comes later for an ascending key
    // and earlier for a descending one.
    for (const TSortKey &key : m_order) {
        const int c = compareFieldValues(a->value(key.column), b->value(key.column));
        if (c != 0)
            return key.descending ? c > 0 : c < 0;
    }
    return a->physKey < b->physKey;
}

// Each row's keys are read once before the sort, not in every comparison.
void TRecordView::sortRows()
{
    const size_t keyCount = size_t(m_order.size());
    std::vector<QVariant> keys;
    keys.reserve(m_rows.size() * keyCount);
    for (const TRecord *r : m_rows)
        for (const TSortKey &key : m_order)
            keys.push_back(r->value(key.column));
    std::vector<size_t> positions(m_rows.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    // The rows are in physical order already, so a stable sort keeps it between equal keys.
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        // The keys of a row lie side by side: with 3 keys, key 1 of row 2 is at 2 * 3 + 1 = 7.
        for (size_t k = 0; k < keyCount; ++k) {
            const int c = compareFieldValues(keys[a * keyCount + k], keys[b * keyCount + k]);
            if (c != 0)
                return m_order.at(qsizetype(k)).descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<TRecord *> sorted;
    sorted.reserve(m_rows.size());
    for (const size_t i : positions)
        sorted.push_back(m_rows[i]);
    m_rows = std::move(sorted);
}

// m_order stays, because rebuild() calls this first and then sorts by it.
void TRecordView::clear()
{
    m_rows = {};
    m_shared = nullptr;
}

std::vector<TRecord *> &TRecordView::ownRows()
{
    if (m_shared) {
        m_rows = *m_shared;
        m_shared = nullptr;
    }
    return m_rows;
}

void TRecordView::insertAt(int index, TRecord *record)
{
    std::vector<TRecord *> &rows = ownRows();
    rows.insert(rows.begin() + index, record);
}

void TRecordView::removeAt(int index)
{
    std::vector<TRecord *> &rows = ownRows();
    rows.erase(rows.begin() + index);
}

void TRecordView::rebuild(const TRecordStore &store, const Accept &accept)
{
    clear();
    if (!accept && m_order.isEmpty() && !store.holdsDeleted()) {
        m_shared = &store.records();
        return;
    }
    // Room for every row at once: growing by doubling would hold the old and the new array at the same time.
    m_rows.reserve(store.records().size());
    for (TRecord *r : store.records())
        if (r->status != TUpdateStatus::usDeleted && (!accept || accept(*r)))
            m_rows.push_back(r);
    if (!m_order.isEmpty())
        sortRows();
}

void TRecordView::appendFrom(const TRecordStore &store, int first, const Accept &accept)
{
    // The store's list holds the new rows already.
    if (m_shared && !accept)
        return;
    // Until now the view showed the first rows unfiltered, so they are copied as they are. With
    // first = 10 and 13 stored rows, 10 are copied and only the last 3 are tested.
    if (m_shared)
        m_rows.assign(m_shared->begin(), m_shared->begin() + first);
    m_shared = nullptr;
    for (size_t i = size_t(first); i < store.records().size(); ++i) {
        TRecord *r = store.records()[i];
        if (r->status != TUpdateStatus::usDeleted && (!accept || accept(*r)))
            m_rows.push_back(r);
    }
}

int TRecordView::indexOf(const TRecord *record) const
{
    const auto it = std::find(rows().begin(), rows().end(), record);
    return it == rows().end() ? -1 : int(it - rows().begin());
}

int TRecordView::place(TRecord *record)
{
    std::vector<TRecord *> &rows = ownRows();
    // The binary search needs rows that are sorted by lessThan() already; a row equal to others
    // goes behind them.
    const auto it = std::upper_bound(
        rows.begin(), rows.end(), record, [this](const TRecord *a, const TRecord *b) { return lessThan(a, b); });
    return int(rows.insert(it, record) - rows.begin());
}

bool TRecordView::holdsInPlace(int index) const
{
    const TRecord *record = at(index);
    // The same rule as upper_bound in place(): the row before may be equal, the row after must be
    // greater. A missing neighbour at either end counts as fitting.
    return (index == 0 || !lessThan(record, at(index - 1))) && (index + 1 == size() || lessThan(record, at(index + 1)));
}
