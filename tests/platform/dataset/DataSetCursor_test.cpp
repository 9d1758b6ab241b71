// The cursor engine: the state table, Bof/Eof and RecNo, editing and the rule that a posted row takes its place
// in an ordered or filtered view, with the renumbering and soft-delete loops of the framework as oracles.
#include "DataSetFixture.h"
#include "platform/dataset/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Drives the cursor of small in-memory data sets and checks the current row, the order of the
// visible rows and the state after each step. Most tests follow one path: move, Edit or Insert,
// write fields, then Post, Cancel or move away, which settles the pending row. Callers of setInt
// therefore put the row into edit or insert first. Later tests derive data sets that override the
// protected hooks for opening, fetching, posting and deleting, and use flags and counters to make
// these fail or deliver rows in batches at a chosen moment.
void setInt(TDataSet &ds, const char *field, int value)
{
    ds.FieldByName(QString::fromLatin1(field))->setAsInteger(value);
}

TEST(DataSetCursor, ClosedDataSetRefusesWorkButCloseAndCancelAreNoOps)
{
    TDataSet ds;
    // The field is defined but the data set is never opened, so the refusals come from the closed
    // state and not from a missing field.
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    const QString closed = QStringLiteral("Cannot perform this operation on a closed dataset");
    const std::function<void()> refused[] = {
        [&] { ds.First(); },
        [&] { ds.Next(); },
        [&] { ds.Last(); },
        [&] { ds.MoveBy(2); },
        [&] { ds.Edit(); },
        [&] { ds.Insert(); },
        [&] { ds.Append(); },
        [&] { ds.Post(); },
        [&] { ds.Delete(); },
        [&] { ds.Locate(QStringLiteral("ID"), 1, {}); },
        [&] { ds.setRecNo(1); },
    };
    // Each action only has to fail with some message; the exact wording is checked once, for
    // First.
    for (const auto &action : refused)
        EXPECT_FALSE(failure(action).isEmpty());
    EXPECT_EQ(failure([&] { ds.First(); }), closed);
    ds.Cancel();
    ds.Close();
    EXPECT_EQ(ds.State(), TDataSetState::dsInactive);
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(DataSetCursor, OpenStandsOnTheFirstRow)
{
    auto ds = makeNumbered(3);
    ds->Close();
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->FieldCount(), 0) << "fields made at open go with Close";
    ds->CreateDataSet();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
    // With no rows, Bof and Eof hold together and RecNo is 0, since rows count from 1.
    EXPECT_EQ(ds->RecNo(), 0);

    auto full = makeNumbered(3);
    full->Close();
    full->setActive(true);
    EXPECT_EQ(full->State(), TDataSetState::dsBrowse);
    full->Open(); // no-op
    EXPECT_TRUE(full->IsEmpty()) << "an in-memory data set keeps no rows over Close";
}

TEST(DataSetCursor, BofEofAndRecNo)
{
    auto ds = makeNumbered(3);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->RecordCount(), 3);

    ds->Next();
    EXPECT_FALSE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    ds->Last();
    EXPECT_TRUE(ds->Eof()) << "Last sets Eof";
    EXPECT_FALSE(ds->Bof());
    EXPECT_EQ(currentId(*ds), 3);
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    ds->Next();
    // Prior went from row 3 to row 2, and this Next arrives on row 3 again. Standing on the last
    // row is not Eof; only Last or a failed step beyond it sets the flag.
    EXPECT_FALSE(ds->Eof()) << "a successful move clears Eof";
    ds->Next();
    EXPECT_TRUE(ds->Eof()) << "Next on the last row sets Eof without moving";
    EXPECT_EQ(currentId(*ds), 3);
    ds->First();
    EXPECT_TRUE(ds->Bof());
    ds->Prior();
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(currentId(*ds), 1);

    // The result is the distance really moved: from row 1 of 3 only 2 of the 5 steps are possible,
    // and running into the end sets Eof.
    EXPECT_EQ(ds->MoveBy(5), 2);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->MoveBy(-1), -1);
    EXPECT_EQ(currentId(*ds), 2);

    ds->setRecNo(3);
    EXPECT_EQ(currentId(*ds), 3);
    // Valid numbers are 1 to 3; the values just outside and a negative one leave the cursor on row
    // 3 without an error.
    for (int ignored : { 0, 4, -1 }) {
        ds->setRecNo(ignored);
        EXPECT_EQ(ds->RecNo(), 3);
    }

    QList<int> visited;
    // The usual loop depends on Eof coming only from the Next that fails on row 3. If merely
    // reaching row 3 set it, that row would never be visited.
    for (ds->First(); !ds->Eof(); ds->Next())
        visited << currentId(*ds);
    EXPECT_EQ(visited, QList<int>({ 1, 2, 3 }));
}

TEST(DataSetCursor, EditOnAnEmptyViewInserts)
{
    auto ds = makeNumbered(0);
    ds->Edit();
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
    // A row that is being inserted has no number yet, hence -1. It isn't counted in RecordCount
    // before it is posted, yet the data set no longer counts as empty.
    EXPECT_EQ(ds->RecNo(), -1);
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_FALSE(ds->IsEmpty());
    ds->Edit(); // no-op while inserting
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
}

TEST(DataSetCursor, PostingOutsideEditFailsAndEditIsANoOpWhileEditing)
{
    auto ds = makeNumbered(2);
    EXPECT_EQ(failure([&] { ds->Post(); }), "Dataset not in edit or insert mode");
    // Cancel outside edit does nothing, unlike Post, which throws.
    ds->Cancel();
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    ds->Edit();
    setInt(*ds, "ID", 10);
    ds->Edit();
    EXPECT_TRUE(ds->Modified()) << "a second Edit keeps the pending values";
    ds->Post();
    EXPECT_EQ(viewIds(*ds), QList<int>({ 10, 2 }));
}

TEST(DataSetCursor, ReadOnlyAndEmptyDataSetsRefuseChanges)
{
    auto ds = makeNumbered(1);
    ds->setReadOnly(true);
    EXPECT_FALSE(ds->CanModify());
    // Every lambda has a type of its own, so each is wrapped in std::function to give the braced
    // list a single element type.
    for (const auto &action : { std::function<void()>([&] { ds->Edit(); }),
             std::function<void()>([&] { ds->Insert(); }), std::function<void()>([&] { ds->Delete(); }) })
        EXPECT_EQ(failure(action), "Cannot modify a read-only dataset");
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);

    auto empty = makeNumbered(0);
    EXPECT_EQ(failure([&] { empty->Delete(); }), "Cannot perform this operation on an empty dataset");
}

TEST(DataSetCursor, AnUnmodifiedInsertVanishesWhenTheCursorLeaves)
{
    auto ds = makeNumbered(5);
    ds->setRecNo(3);
    ds->Insert();
    EXPECT_EQ(ds->viewCount(), 6);
    // The pending row takes index 2, the place of row 3, and pushes that row down; the view shows
    // 5 + 1 = 6 rows.
    EXPECT_EQ(ds->currentViewIndex(), 2);
    ds->Next();
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 2, 3, 4, 5 }));
    EXPECT_EQ(currentId(*ds), 4) << "back on the former row, then one on";

    ds->setRecNo(3);
    ds->Insert();
    setInt(*ds, "ID", 99);
    // The pending row now has a value, so Next posts it at index 2 and steps on from there to the
    // row with ID 3.
    ds->Next();
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 2, 99, 3, 4, 5 })) << "a written insert is posted before the old row";
    EXPECT_EQ(currentId(*ds), 3);
}

TEST(DataSetCursor, PostingAnInsertStoresItEvenWhenNothingWasWritten)
{
    auto ds = makeNumbered(2);
    ds->Append();
    // An explicit Post stores the row even without values, whereas moving away from it would have
    // dropped it.
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ID"))->IsNull());
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usInserted);
}

TEST(DataSetCursor, CancelRestoresValuesAndPosition)
{
    auto ds = makeNumbered(4);
    ds->setRecNo(2);
    // The status is remembered rather than spelled out, because the point is only that Cancel
    // brings back whatever it was before.
    const TUpdateStatus status = ds->UpdateStatus();
    ds->Edit();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("changed"));
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NAME"))->AsString(), "B");
    EXPECT_EQ(ds->UpdateStatus(), status);
    EXPECT_EQ(ds->RecNo(), 2);

    ds->setRecNo(3);
    ds->Insert();
    setInt(*ds, "ID", 50);
    ds->Cancel();
    // Cancelling an insert returns to the row it was started from, here ID 3.
    EXPECT_EQ(currentId(*ds), 3);
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 2, 3, 4 }));

    ds->First();
    ds->Append();
    // The append was started on row 1, but Cancel does not go back there.
    ds->Cancel();
    EXPECT_EQ(currentId(*ds), 4) << "after an append the last row";

    ds->setRecNo(2);
    ds->Insert();
    ds->Delete(); // deleting the pending insert cancels it
    EXPECT_EQ(currentId(*ds), 2);
    EXPECT_EQ(ds->RecordCount(), 4);
}

TEST(DataSetCursor, DeleteMovesToTheFollowingRow)
{
    auto ds = makeNumbered(3);
    ds->setRecNo(2);
    ds->Delete();
    // ID 3 has moved up into position 2, so the cursor keeps its position and gets a new record.
    // Deleting that one too leaves nothing behind it, and the cursor falls back to ID 1.
    EXPECT_EQ(currentId(*ds), 3);
    ds->Delete();
    EXPECT_EQ(currentId(*ds), 1) << "the new last row";
    ds->Edit();
    setInt(*ds, "ID", 7);
    ds->Delete(); // pending values are discarded
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
}

TEST(DataSetCursor, CloseDiscardsAPendingEdit)
{
    auto ds = makeNumbered(2);
    bool posted = false;
    // Serves as a witness: the flag would be set if Close posted the edit instead of dropping it.
    ds->BeforePost = [&](TDataSet *) { posted = true; };
    ds->Edit();
    setInt(*ds, "ID", 5);
    ds->Close();
    EXPECT_FALSE(posted);
    EXPECT_EQ(ds->State(), TDataSetState::dsInactive);
}

TEST(DataSetCursor, APostedRowThatLeavesTheFilterMovesTheCursorOn)
{
    auto ds = makeNumbered(5);
    ds->setFilter(QStringLiteral("DELETED = 0"));
    ds->setFiltered(true);
    ds->setRecNo(2);
    ds->Edit();
    setInt(*ds, "DELETED", 1);
    EXPECT_EQ(ds->RecordCount(), 5) << "visible until posted";
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 4);
    // ID 2 left the view at position 2 and ID 3 moved up into it, so the Next below goes to ID 4
    // and skips nothing.
    EXPECT_EQ(currentId(*ds), 3) << "the row that now holds the position";
    ds->Next();
    EXPECT_EQ(currentId(*ds), 4);

    ds->Last();
    ds->Edit();
    setInt(*ds, "DELETED", 1);
    ds->Post();
    EXPECT_EQ(currentId(*ds), 4) << "the new last row";
    // Landing on the last row because the posted one vanished is not a failed move, so Eof stays
    // clear.
    EXPECT_FALSE(ds->Eof());

    ds->Append();
    setInt(*ds, "ID", 6);
    setInt(*ds, "DELETED", 1);
    // Rows 1, 3 and 4 plus the pending one make 4, although DELETED = 1 does not pass the filter.
    // The filter is applied to it at Post, which hides the row and puts the cursor on the last
    // visible one.
    EXPECT_EQ(ds->viewCount(), 4) << "the new row shows while pending";
    ds->Post();
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 3, 4 }));
    EXPECT_EQ(currentId(*ds), 4);
}

TEST(DataSetCursor, APostedRowTakesItsPlaceInTheIndexAndStaysCurrent)
{
    auto ds = makeNumbered(4);
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    ds->First();
    ds->Edit();
    // 2.5 sorts behind row 2 and before row 3, so the edited row goes from first to second place
    // and the cursor goes with it.
    ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(2.5);
    ds->Post();
    EXPECT_EQ(viewIds(*ds), QList<int>({ 2, 1, 3, 4 }));
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Edit();
    ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(100);
    ds->Post();
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_EQ(ds->RecNo(), 4);
    // The row with 100 is now the last one and is still current, so the next step runs into the
    // end at once.
    ds->Next();
    EXPECT_TRUE(ds->Eof());

    ds->First();
    // Insert opens the new row at the top, but Post places it by the index: 3.5 lies between rows
    // 3 and 4, so it ends up third.
    ds->Insert();
    ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(3.5);
    setInt(*ds, "ID", 9);
    ds->Post();
    EXPECT_EQ(viewIds(*ds), QList<int>({ 2, 3, 9, 4, 1 }));
    EXPECT_EQ(currentId(*ds), 9);
}

// The renumbering pass: each row gets a temporary value below every unprocessed one, so the posted row keeps
// its place and the loop visits every row once; a value above them moves the row to the end instead.
TEST(DataSetCursor, RenumberingLoopVisitsEveryRowOnce)
{
    auto ds = makeDataSet(
        { { 1, "a", 0, 40.0, {} }, { 2, "b", 0, 10.0, {} }, { 3, "c", 0, 30.0, {} }, { 4, "d", 0, 20.0, {} } });
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    QList<int> visited;
    int n = 0;
    // There is no Post in the loop: Next posts the pending row, moves it to its place in the index
    // and steps on from there.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        visited << currentId(*ds);
        ds->Edit();
        // Gives -999, -998, -997 and -996 in turn. Each is above the rows already done and below
        // the untouched 10 to 40, so no row changes its place.
        ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(-1000 + ++n);
    }
    EXPECT_EQ(visited, QList<int>({ 2, 4, 3, 1 }));
    EXPECT_EQ(viewIds(*ds), QList<int>({ 2, 4, 3, 1 }));

    visited.clear();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        visited << currentId(*ds);
        ds->Edit();
        // Row 2 rises from -999 to 1000 and lands behind the other three. Next then starts from
        // the last place and sets Eof after a single visit.
        ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(1000);
    }
    EXPECT_EQ(visited, QList<int>({ 2 })) << "the posted row moved to the end and the cursor with it";
}

// Soft deletion in a view that hides deleted rows: step on only when the count did not change.
TEST(DataSetCursor, SoftDeleteLoopDeletesEveryRowOnceAndEnds)
{
    // One pass hides every row, the other only the even IDs, so the loop meets posts that remove
    // the row as well as posts that keep it.
    for (const bool everyRow : { true, false }) {
        auto ds = makeNumbered(5);
        ds->setFilter(QStringLiteral("DELETED = 0"));
        ds->setFiltered(true);
        QList<int> visited;
        ds->First();
        while (!ds->Eof()) {
            const int count = ds->RecordCount();
            const int id = currentId(*ds);
            visited << id;
            ds->Edit();
            setInt(*ds, "DELETED", everyRow || id % 2 == 0 ? 1 : 0);
            ds->Post();
            // ID 1 stays when only even rows go: the count is still 5, so Next is needed. ID 2
            // disappears, the count falls to 4 and the cursor already stands on ID 3; another Next
            // would skip it.
            if (ds->RecordCount() == count)
                ds->Next();
            // Five visits are expected; the bound ends the test with a failure if the cursor never
            // reaches Eof.
            ASSERT_LT(visited.size(), 20);
        }
        if (everyRow) {
            EXPECT_EQ(visited, QList<int>({ 1, 2, 3, 4, 5 }));
            EXPECT_TRUE(ds->IsEmpty());
        } else {
            EXPECT_EQ(visited, QList<int>({ 1, 2, 3, 4, 5 }));
            EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 3, 5 }));
        }
    }
}

TEST(DataSetCursor, BookmarksSurviveFilterAndIndexChanges)
{
    auto ds = makeNumbered(5);
    ds->setRecNo(4);
    const TBookmark four = ds->GetBookmark();
    ds->setRecNo(2);
    const TBookmark two = ds->GetBookmark();
    // The result depends on the rows' order in the current view and not on the IDs: -1 here, and 1
    // once the index runs downwards.
    EXPECT_EQ(ds->CompareBookmarks(two, four), -1);
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    ds->AddIndex(QStringLiteral("desc"), QStringLiteral("ID"), TIndexOption::ixDescending);
    ds->setIndexName(QStringLiteral("desc"));
    EXPECT_EQ(ds->CompareBookmarks(two, four), 1);
    ds->GotoBookmark(four);
    EXPECT_EQ(currentId(*ds), 4);
    ds->setFilter(QStringLiteral("ID <> 4"));
    ds->setFiltered(true);
    // A bookmark whose record the filter hides is only invalid for the time being; it works again
    // below when filtering is off. The bookmark of a deleted record stays invalid.
    EXPECT_FALSE(ds->BookmarkValid(four));
    EXPECT_EQ(failure([&] { ds->GotoBookmark(four); }), "Record not found");
    ds->GotoBookmark(two);
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(two));
    ds->setFiltered(false);
    EXPECT_TRUE(ds->BookmarkValid(four));
    EXPECT_FALSE(ds->BookmarkValid(TBookmark()));
}

// The row a bookmark was taken from is looked at first; once another record stands there, the bookmark still
// finds its own.
TEST(DataSetCursor, ABookmarkFindsItsRecordAfterAnotherTookItsRow)
{
    auto ds = makeNumbered(5);
    ds->setRecNo(3);
    const TBookmark three = ds->GetBookmark();
    ds->setRecNo(1);
    ds->Delete();
    ds->setRecNo(4);
    ds->GotoBookmark(three);
    EXPECT_EQ(currentId(*ds), 3);
    // Deleting ID 1 moved ID 3 from position 3 to 2, while ID 4 now stands at 3. Going by the
    // remembered position alone would give the wrong record.
    EXPECT_EQ(ds->RecNo(), 2);
    ds->AddIndex(QStringLiteral("desc"), QStringLiteral("ID"), TIndexOption::ixDescending);
    ds->setIndexName(QStringLiteral("desc"));
    ds->GotoBookmark(three);
    EXPECT_EQ(currentId(*ds), 3);
    // Downwards the remaining rows are 5, 4, 3, 2, which puts ID 3 in third place.
    EXPECT_EQ(ds->RecNo(), 3);
    // bookmarkAt counts from 0, unlike RecNo, so 3 means the fourth row, ID 2.
    const TBookmark last = ds->bookmarkAt(3);
    ds->setIndexName(QString());
    ds->GotoBookmark(last);
    EXPECT_EQ(currentId(*ds), 2);
    EXPECT_EQ(ds->RecNo(), 1);
}

// The using-declaration makes Store public, so the test can look at the change log directly;
// nothing else differs from the base class.
class LoggingDataSet : public TDataSet {
public:
    using TDataSet::Store;
};

TEST(DataSetCursor, UpdateStatusAndTheChangeLog)
{
    LoggingDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.Fields(0)->setAsInteger(i);
        ds.Post();
    }
    // Turns the three appended rows into the starting state. Otherwise they would count as
    // inserted, and the later edit could not show up as modified.
    ds.Store().mergeAll();
    EXPECT_EQ(ds.Store().changeCount(), 0);
    ds.First();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usUnmodified);
    ds.Edit();
    ds.Fields(0)->setAsInteger(1); // same value still counts
    ds.Post();
    ds.Edit();
    ds.Fields(0)->setAsInteger(11);
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usModified);
    ds.Append();
    ds.Fields(0)->setAsInteger(4);
    ds.Post();
    ds.Edit();
    ds.Fields(0)->setAsInteger(44);
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usInserted) << "stays inserted through later edits";
    // The log counts records and not posts: four posts since the merge touched only ID 1 and the
    // new row, which makes 2.
    EXPECT_EQ(ds.Store().changeCount(), 2);
    ds.Delete(); // inserted and deleted: nothing left to log
    EXPECT_EQ(ds.Store().changeCount(), 1);
    ds.setRecNo(2);
    ds.Delete();
    // What is left are the changes to rows that existed at the merge: ID 1, now reading 11 with
    // the 1 kept in original, and the deleted second row.
    const QList<TRecord *> log = ds.Store().changes();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]->status, TUpdateStatus::usModified);
    EXPECT_EQ(log[0]->original.value(0), QVariant(1));
    EXPECT_EQ(log[1]->status, TUpdateStatus::usDeleted);
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Store().revertAll();
    ds.Cancel();
    EXPECT_EQ(ds.Store().changeCount(), 0);
}

// A data set that writes each row elsewhere: no change log, and a failed write keeps the edit.
class WritingDataSet : public TDataSet {
public:
    bool failPost = false;
    bool failDelete = false;
    QStringList written;

protected:
    void InternalPost() override
    {
        // Throwing before the row is noted means that written lists only successful writes, and
        // the caller can expect the row to be still in edit.
        if (failPost)
            throw EDatabaseError(QStringLiteral("Record not found or changed by another user"));
        // OldValue is the value before the edit and is null for a new row, so the first insert
        // reads "->1" and the later edit "1->2".
        written << QStringLiteral("%1->%2").arg(Fields(0)->OldValue().toString(), Fields(0)->AsString());
    }
    void InternalDelete() override
    {
        if (failDelete)
            throw EDatabaseError(QStringLiteral("locked"));
        written << QStringLiteral("delete %1").arg(Fields(0)->AsString());
    }
    // Without a change log a posted row counts as unmodified straight away, and its new values
    // become the old values for the next edit.
    bool LogsChanges() const override { return false; }
};

// One row with ID 1, written at once.
void appendFirstRow(WritingDataSet &ds)
{
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.CreateDataSet();
    ds.Append();
    ds.Fields(0)->setAsInteger(1);
    ds.Post();
}

TEST(DataSetCursor, SubclassWritesRowsAndFailuresKeepTheState)
{
    WritingDataSet ds;
    appendFirstRow(ds);
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usUnmodified) << "applied at once";
    ds.Edit();
    ds.Fields(0)->setAsInteger(2);
    ds.failPost = true;
    EXPECT_THROW(ds.Post(), EDatabaseError);
    // The exception leaves both the state and the typed 2 in place, so the same Post can simply be
    // repeated once the cause is gone.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 2);
    ds.failPost = false;
    ds.Post();
    // After the successful post the old value has moved on from 1 to 2.
    EXPECT_EQ(ds.Fields(0)->OldValue(), QVariant(2));
    ds.failDelete = true;
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.failDelete = false;
    ds.Delete();
    EXPECT_EQ(ds.written, QStringList({ "->1", "1->2", "delete 2" }));
}

// A delete refused while a row is edited leaves the edit as it was, as a refused post does.
TEST(DataSetCursor, ARefusedDeleteOfAnEditedRowKeepsTheEdit)
{
    WritingDataSet ds;
    appendFirstRow(ds);
    ds.Edit();
    ds.Fields(0)->setAsInteger(2);
    ds.failDelete = true;
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // The delete may discard the pending values only after InternalDelete has succeeded; had it
    // done so earlier, the Post below could not write "1->2".
    EXPECT_TRUE(ds.Modified());
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 2);
    ds.failDelete = false;
    ds.Post();
    EXPECT_EQ(ds.written, QStringList({ "->1", "1->2" }));
}

// A cursor that fetches two rows at a time; the connection breaks once failAt rows are in, if set.
class OnDemandDataSet : public TDataSet {
public:
    int fetched = 0;
    int total = 5;
    int failAt = -1;

protected:
    void InternalOpen() override
    {
        // InternalOpen runs again on every reopening; without clearing, ID would be defined a
        // second time.
        FieldDefs().Clear();
        FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        fetched = 0;
        // Brings in the first batch, so an opened data set already has rows 1 and 2 to stand on.
        FetchMoreRows();
    }
    bool FetchMoreRows() override
    {
        // Compared only at the start of a batch, so failAt has to be a count that a batch ends on,
        // such as 2 or 4; with -1 it never matches.
        if (fetched == failAt)
            throw EDatabaseError(QStringLiteral("server closed the connection unexpectedly"));
        // With five rows in total the batches are 1 and 2, then 3 and 4, then 5 alone.
        for (int i = 0; i < 2 && fetched < total; ++i)
            AppendRecord({ ++fetched });
        return fetched <= total;
    }
};

TEST(DataSetCursor, FilteredRowsFetchedOnDemandAreAllReached)
{
    struct Case {
        const char *filter;
        QList<int> ids;
    } const cases[] = {
        { "ID > 3", { 4, 5 } }, // the first batch is hidden completely
        { "ID = 1 OR ID = 5", { 1, 5 } }, // a whole batch in between is hidden
        { "ID > 9", {} },
    };
    for (const auto &c : cases) {
        OnDemandDataSet ds;
        ds.setFilter(QString::fromLatin1(c.filter));
        // Filtering is on before Open, so with "ID > 3" opening must go on past the hidden rows 1
        // and 2 until row 4 arrives. With "ID > 9" no row ever shows and Eof holds from the start.
        ds.setFiltered(true);
        ds.Open();
        QList<int> visited;
        for (; !ds.Eof(); ds.Next())
            visited << ds.Fields(0)->AsInteger();
        EXPECT_EQ(visited, c.ids) << c.filter;
    }
}

TEST(DataSetCursor, RowsAreFetchedOnDemand)
{
    OnDemandDataSet ds;
    ds.Open();
    // RecordCount covers only what has been fetched so far, so it is 2 now and 5 once Last has
    // brought in the rest.
    EXPECT_EQ(ds.RecordCount(), 2);
    QList<int> visited;
    for (; !ds.Eof(); ds.Next())
        visited << ds.Fields(0)->AsInteger();
    EXPECT_EQ(visited, QList<int>({ 1, 2, 3, 4, 5 }));
    ds.Close();
    ds.Open();
    ds.Last();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 5);
    ds.Close();
    ds.Open();
    // Only rows 1 and 2 are there after the reopening, so Locate has to fetch further batches
    // before it can find ID 5.
    EXPECT_TRUE(ds.Locate(QStringLiteral("ID"), 5, {}));
}

TEST(DataSetCursor, RowsFetchedBeforeALostConnectionStayInTheView)
{
    OnDemandDataSet ds;
    // Open fetches two rows and Last two more; the following fetch finds four rows in and throws.
    // Those four must remain visible.
    ds.failAt = 4;
    ds.Open();
    EXPECT_THROW(ds.Last(), EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 4);
}

class FailingOpen : public TDataSet {
protected:
    void InternalOpen() override
    {
        FieldDefs().Clear();
        FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        // Thrown after the field definitions are in place, so the open fails halfway and has
        // something to undo.
        throw EDatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
    }
};

TEST(DataSetCursor, AFailedOpenLeavesTheDataSetClosed)
{
    FailingOpen ds;
    bool afterOpen = false;
    // A witness again: the event must not fire for an open that failed, and no field may be left
    // over from it.
    ds.AfterOpen = [&](TDataSet *) { afterOpen = true; };
    EXPECT_EQ(failure([&] { ds.Open(); }), "ORA-00942: table or view does not exist");
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(afterOpen);
    EXPECT_EQ(ds.FieldCount(), 0);
}

} // namespace
