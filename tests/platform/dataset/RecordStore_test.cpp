// The record store: fetched rows found by position across blocks, inserted rows by their own ids, removed rows
// no longer found, physical order kept through inserts, merges and reverts.
#include "platform/dataset/RecordStore.h"

#include <gtest/gtest.h>

namespace {

QVariantList row(int value)
{
    return { QVariant(value) };
}

QList<int> physical(const TRecordStore &store)
{
    QList<int> values;
    for (const TRecord *r : store.records())
        values.append(r->values.at(0).toInt());
    return values;
}

TEST(RecordStore, FetchedRowsAreFoundByIdAcrossBlocksAndAfterRemoval)
{
    TRecordStore store;
    QList<TRecord *> fetched;
    for (int i = 0; i < 1000; ++i)
        fetched.append(store.appendFetched(row(i)));
    for (int i : { 0, 255, 256, 511, 999 })
        EXPECT_EQ(store.find(fetched.at(i)->id), fetched.at(i)) << i;
    EXPECT_EQ(fetched.at(300)->values, row(300));
    EXPECT_EQ(fetched.at(300)->original, row(300));

    const quint64 deletedId = fetched.at(256)->id;
    store.storeDeleted(fetched.at(256));
    EXPECT_EQ(store.find(deletedId), fetched.at(256));
    store.merge(fetched.at(256));
    EXPECT_EQ(store.find(deletedId), nullptr);
    EXPECT_EQ(store.size(), 999);
    EXPECT_EQ(store.find(fetched.at(257)->id), fetched.at(257));
    EXPECT_EQ(store.find(0), nullptr);
    EXPECT_EQ(store.find(fetched.at(999)->id + 1), nullptr);
}

TEST(RecordStore, InsertedRowsTakeIdsApartFromFetchedRows)
{
    TRecordStore store;
    TRecord *first = store.appendFetched(row(1));
    TRecord *second = store.appendFetched(row(3));
    auto pending = store.newRecord(1);
    pending->values = row(2);
    TRecord *inserted = store.storeInserted(std::move(pending), second);
    // Fetched after the insert: its id must not meet the inserted row's.
    TRecord *third = store.appendFetched(row(4));
    EXPECT_EQ(physical(store), (QList<int> { 1, 2, 3, 4 }));
    for (TRecord *r : { first, second, inserted, third })
        EXPECT_EQ(store.find(r->id), r);
    EXPECT_EQ(store.changes(), QList<TRecord *> { inserted });

    const quint64 insertedId = inserted->id;
    store.revert(inserted);
    EXPECT_EQ(store.find(insertedId), nullptr);
    EXPECT_EQ(physical(store), (QList<int> { 1, 3, 4 }));
}

TEST(RecordStore, ModifiedRowsRevertAndMergeAndClearStartsAfresh)
{
    TRecordStore store;
    TRecord *first = store.appendFetched(row(1));
    TRecord *second = store.appendFetched(row(2));
    store.storeModified(second, row(20));
    store.storeModified(first, row(10));
    EXPECT_EQ(store.changes(), (QList<TRecord *> { second, first }));
    store.revert(second);
    EXPECT_EQ(second->values, row(2));
    store.mergeAll();
    EXPECT_EQ(first->original, row(10));
    EXPECT_EQ(store.changeCount(), 0);

    // Ids of rows fetched after a reopen do not find the rows of before.
    const quint64 oldId = first->id;
    store.clear();
    TRecord *fresh = store.appendFetched(row(5));
    EXPECT_NE(fresh->id, oldId);
    EXPECT_EQ(store.find(oldId), nullptr);
    EXPECT_EQ(store.find(fresh->id), fresh);
}

} // namespace
