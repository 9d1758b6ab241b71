#include "platform/dataset/RecordView.h"

#include "platform/dataset/FieldValue.h"

#include <algorithm>

bool TRecordView::lessThan(const TRecord *a, const TRecord *b) const
{
    for (const TSortKey &key : m_order) {
        const int c = compareFieldValues(a->values.at(key.column), b->values.at(key.column));
        if (c != 0)
            return key.descending ? c > 0 : c < 0;
    }
    return a->physKey < b->physKey;
}

void TRecordView::rebuild(const TRecordStore &store, const Accept &accept)
{
    m_rows.clear();
    for (TRecord *r : store.records())
        if (r->status != TUpdateStatus::usDeleted && accept(*r))
            m_rows.push_back(r);
    // The store is in physical order already.
    if (!m_order.isEmpty())
        std::sort(m_rows.begin(), m_rows.end(), [this](const TRecord *a, const TRecord *b) { return lessThan(a, b); });
}

int TRecordView::indexOf(const TRecord *record) const
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), record);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

int TRecordView::place(TRecord *record)
{
    const auto it = std::upper_bound(
        m_rows.begin(), m_rows.end(), record, [this](const TRecord *a, const TRecord *b) { return lessThan(a, b); });
    return int(m_rows.insert(it, record) - m_rows.begin());
}
