// The record store: fetched rows found by position across blocks, inserted rows by their own ids, removed rows
// no longer found, physical order kept through inserts, merges and reverts; rows of a source read from it until
// they are written, and back to it when reverted.
#include "platform/dataset/RecordStore.h"

#include <gtest/gtest.h>

namespace {

QVariantList row(int value)
{
    return { QVariant(value) };
}

// Rows of two columns: the row number and its text; counts the values it makes.
class CountingSource : public TRowSource {
public:
    explicit CountingSource(int rows)
        : m_rows(rows)
    {
    }
    int rowCount() const override { return m_rows; }
    int columnCount() const override { return 2; }
    QVariant value(int row, int column) const override
    {
        ++made;
        return column == 0 ? QVariant(row) : QVariant(QStringLiteral("Zeile %1").arg(row));
    }
    mutable int made = 0;

private:
    int m_rows;
};

QList<int> physical(const TRecordStore &store)
{
    QList<int> values;
    for (const TRecord *r : store.records())
        values.append(r->value(0).toInt());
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

// The rows after a clear take the slots of the rows before it: nothing of those may show through.
TEST(RecordStore, RowsAfterAClearCarryNothingOfTheRowsBefore)
{
    TRecordStore store;
    QList<TRecord *> before;
    for (int i = 0; i < 300; ++i)
        before.append(store.appendFetched(row(i)));
    store.storeModified(before.at(0), row(100));
    store.storeDeleted(before.at(1));
    const quint64 lastId = before.last()->id;
    store.clear();

    auto source = std::make_shared<CountingSource>(300);
    store.appendSource(source);
    const auto &after = store.records();
    ASSERT_EQ(after.size(), 300u);
    for (int i : { 0, 1, 255, 256, 299 }) {
        const TRecord *r = after.at(i);
        EXPECT_GT(r->id, lastId) << i;
        EXPECT_EQ(store.find(r->id), r) << i;
        EXPECT_EQ(r->status, TUpdateStatus::usUnmodified) << i;
        EXPECT_EQ(r->changeSeq, 0u) << i;
        EXPECT_FALSE(r->ownValues) << i;
        EXPECT_FALSE(r->ownOriginal) << i;
        EXPECT_TRUE(r->values.list().isEmpty()) << i;
        EXPECT_TRUE(r->original.list().isEmpty()) << i;
        EXPECT_EQ(r->value(0), QVariant(i)) << i;
    }
    EXPECT_LT(after.at(0)->physKey, after.at(1)->physKey);
    EXPECT_EQ(store.changeCount(), 0);
    EXPECT_EQ(store.find(lastId), nullptr);

    store.clear();
    TRecord *fetched = store.appendFetched(row(7));
    EXPECT_TRUE(fetched->ownValues);
    EXPECT_EQ(fetched->values, row(7));
    EXPECT_EQ(fetched->original, row(7));
    EXPECT_EQ(fetched->source, nullptr);
    EXPECT_EQ(fetched->row, -1);
}

TEST(RecordStore, RowsOfASourceAreReadFromItUntilWrittenAndGoBackToItWhenReverted)
{
    auto source = std::make_shared<CountingSource>(300);
    TRecordStore store;
    store.appendSource(source);
    store.appendFetched({ 1000, QStringLiteral("eigene") });
    ASSERT_EQ(store.size(), 301);
    EXPECT_EQ(source->made, 0);
    TRecord *r = store.records().at(257);
    EXPECT_EQ(store.find(r->id), r);
    EXPECT_EQ(r->value(1), QVariant("Zeile 257"));
    EXPECT_EQ(r->value(2), QVariant());
    EXPECT_EQ(r->text(0, TFieldType::ftInteger), "257");
    for (const int outside : { -1, 2 })
        EXPECT_TRUE(r->text(outside, TFieldType::ftString).isNull()) << outside;
    EXPECT_EQ(store.records().at(300)->value(1), QVariant("eigene"));

    store.storeModified(r, { 257, QStringLiteral("neu") });
    EXPECT_TRUE(r->ownValues);
    EXPECT_EQ(r->value(1), QVariant("neu"));
    EXPECT_EQ(r->originalValue(1), QVariant("Zeile 257"));
    store.revert(r);
    EXPECT_FALSE(r->ownValues);
    EXPECT_EQ(r->value(1), QVariant("Zeile 257"));

    store.storeModified(r, { 257, QStringLiteral("neu") });
    store.merge(r);
    EXPECT_EQ(r->originalValues(), (QVariantList { 257, QStringLiteral("neu") }));
    r->writableValues()[1] = QStringLiteral("wieder");
    store.revert(r);
    EXPECT_EQ(r->value(1), QVariant("neu"));

    // The store keeps the source alive while its rows are there, and lets it go with them.
    const std::weak_ptr<CountingSource> kept = source;
    source.reset();
    EXPECT_FALSE(kept.expired());
    store.clear();
    EXPECT_TRUE(kept.expired());
}

} // namespace
