#pragma once

#include "platform/dataset/RecordStore.h"

#include <QList>

#include <functional>
#include <vector>

// One key of a data set's order: a column, ascending or descending.
struct TSortKey {
    int column;
    bool descending;
};

// The rows a data set shows, in its order: the keys, then physical order. NULL sorts first ascending.
// While it shows every stored row in physical order (no order, no filter, none deleted: a plain open) it reads the
// store's own list instead of holding a copy, until a row is inserted or taken out of the view.
class TRecordView {
public:
    using Accept = std::function<bool(const TRecord &)>;

    void setOrder(const QList<TSortKey> &keys) { m_order = keys; }
    const QList<TSortKey> &order() const { return m_order; }

    // Every stored row that is not deleted and passes `accept` (every one when it is empty), in order.
    void rebuild(const TRecordStore &store, const Accept &accept);
    // Without an order: appends the stored rows from position `first` on that pass `accept` (all when empty).
    void appendFrom(const TRecordStore &store, int first, const Accept &accept);
    // Gives the room back too: a closed data set keeps no array the size of its last open.
    void clear();

    int size() const { return int(rows().size()); }
    bool isEmpty() const { return rows().empty(); }
    TRecord *at(int index) const { return rows().at(size_t(index)); }
    // at() for an index the caller has checked against size(): read for every cell, so it checks no more.
    TRecord *checkedAt(int index) const { return rows()[size_t(index)]; }
    int indexOf(const TRecord *record) const;
    void insertAt(int index, TRecord *record);
    void removeAt(int index);
    // Inserts the row at its place in the order and returns that index.
    int place(TRecord *record);
    // Whether the row at the index is where place() would put it again after taking it out.
    bool holdsInPlace(int index) const;

private:
    const std::vector<TRecord *> &rows() const { return m_shared ? *m_shared : m_rows; }
    // The view's own list, copied from the store's first while it reads that.
    std::vector<TRecord *> &ownRows();
    bool lessThan(const TRecord *a, const TRecord *b) const;
    void sortRows();

    std::vector<TRecord *> m_rows;
    const TRecordStore::Records *m_shared = nullptr; // the store's list while the view shows it as it is
    QList<TSortKey> m_order;
};
