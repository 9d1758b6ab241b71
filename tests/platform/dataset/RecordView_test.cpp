// The record view: a view of every stored row reads the store's own list instead of a copy; through fetches,
// edits, deletes, inserts, merges, reverts and a clear it shows the same rows as a view that copies them.
#include "platform/dataset/RecordView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QVariantList row(int value)
{
    return { QVariant(value) };
}

QList<int> shown(const TRecordView &view)
{
    QList<int> values;
    for (int i = 0; i < view.size(); ++i)
        values.append(view.at(i)->value(0).toInt());
    return values;
}

// The same store seen twice: without an acceptance (the store's list) and with one that takes every row (a copy).
struct Views {
    TRecordView plain;
    TRecordView copied;
    const TRecordView::Accept every = [](const TRecord &) { return true; };

    void rebuild(const TRecordStore &store)
    {
        plain.rebuild(store, {});
        copied.rebuild(store, every);
    }
    void each(const std::function<void(TRecordView &)> &step)
    {
        step(plain);
        step(copied);
    }
};

// The steps run in order on one store and each starts from what the one before left, so a step
// moved or taken out shifts the positions the later ones use.
TEST(RecordView, AViewOfTheStoresListShowsWhatACopyShows)
{
    TRecordStore store;
    for (int i = 0; i < 300; ++i)
        store.appendFetched(row(i));
    Views views;
    views.rebuild(store);
    const auto at = [&store](int index) { return store.records().at(size_t(index)); };
    const auto even = [](const TRecord &r) { return r.value(0).toInt() % 2 == 0; };

    const struct {
        const char *what;
        std::function<void()> step;
    } steps[] = {
        { "open", [] {} },
        { "fetch more",
            [&] {
                for (int i = 300; i < 310; ++i)
                    store.appendFetched(row(i));
                views.plain.appendFrom(store, 300, {});
                views.copied.appendFrom(store, 300, views.every);
            } },
        { "fetch more under a filter",
            [&] {
                for (int i = 310; i < 320; ++i)
                    store.appendFetched(row(i));
                // Only 310, 312, 314, 316 and 318 pass: the store then has 320 rows and the views
                // 315, so the plain view can no longer stand for the store's whole list.
                views.each([&](TRecordView &view) { view.appendFrom(store, 310, even); });
            } },
        { "modify and rebuild",
            [&] {
                store.storeModified(at(5), row(1005));
                views.rebuild(store);
            } },
        { "delete",
            [&] {
                TRecord *record = at(10);
                // The row leaves the views before the store marks it. Just after a rebuild of all
                // rows, index 10 is the same row in the views and in the store.
                views.each([](TRecordView &view) { view.removeAt(10); });
                store.storeDeleted(record);
            } },
        { "rebuild with a deleted row", [&] { views.rebuild(store); } },
        { "revert the delete and rebuild",
            [&] {
                // A deleted row keeps its place in the store's list until it is merged, so at(10)
                // still finds it.
                store.revert(at(10));
                views.rebuild(store);
            } },
        { "insert",
            [&] {
                auto pending = store.newRecord(1);
                pending->values = row(-1);
                // Taken now, since the move into the store below leaves pending empty.
                TRecord *inserted = pending.get();
                // The views get the row at 3 and the store gets it before its own row 3, which
                // must come to the same order: 0, 1, 2, -1, 3.
                views.each([inserted](TRecordView &view) { view.insertAt(3, inserted); });
                store.storeInserted(std::move(pending), at(3));
            } },
        { "rebuild with the inserted row", [&] { views.rebuild(store); } },
        { "revert the insert and rebuild",
            [&] {
                store.revertAll();
                views.rebuild(store);
            } },
        { "delete, merge and fetch",
            [&] {
                TRecord *record = at(0);
                views.each([](TRecordView &view) { view.removeAt(0); });
                store.storeDeleted(record);
                store.merge(record);
                store.appendFetched(row(320));
                // The merge takes one of the 320 rows out and the fetch adds one, so the new row
                // is the last, at 319.
                views.plain.appendFrom(store, store.size() - 1, {});
                views.copied.appendFrom(store, store.size() - 1, views.every);
            } },
        { "take out and place again",
            [&] {
                views.each([&](TRecordView &view) {
                    TRecord *record = view.at(7);
                    view.removeAt(7);
                    // No index is handed over: the view must find the position from the record
                    // itself.
                    view.place(record);
                });
            } },
        { "clear and open again",
            [&] {
                views.each([](TRecordView &view) { view.clear(); });
                store.clear();
                store.appendFetched(row(1));
                views.rebuild(store);
            } },
    };
    for (const auto &s : steps) {
        s.step();
        EXPECT_EQ(shown(views.plain), shown(views.copied)) << s.what;
        // Each row must also be found at the index it is shown at; a wrong one ends the test, as
        // later steps build on it.
        for (int i = 0; i < views.plain.size(); ++i)
            ASSERT_EQ(views.plain.indexOf(views.plain.at(i)), i) << s.what;
    }
    // Two equally wrong views would pass the comparison, so the last state is also checked against
    // the row itself.
    EXPECT_EQ(shown(views.plain), QList<int> { 1 });
}

} // namespace
