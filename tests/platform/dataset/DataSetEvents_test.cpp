// The order of the data-set events for each operation, and the virtual hooks behind them.
#include "DataSetFixture.h"
#include "platform/dataset/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Records every event as its name; the hooks of a subclass see them too.
class RecordingDataSet : public TDataSet {
public:
    // Names of the events fired since the last fill() or take(), oldest first; the handlers set in
    // the constructor append to it.
    QStringList log;
    // Written by the overrides below. Unlike log it is not emptied by take(), so a test that wants
    // a fresh list must clear it.
    QStringList hooks;

    RecordingDataSet()
    {
        // Builds one handler per event. The inner lambda copies the name pointer, not the text,
        // which works because the callers pass string literals that live as long as the program.
        const auto record
            = [this](const char *name) { return [this, name](TDataSet *) { log << QString::fromLatin1(name); }; };
        BeforeOpen = record("BeforeOpen");
        AfterOpen = record("AfterOpen");
        BeforeClose = record("BeforeClose");
        AfterClose = record("AfterClose");
        BeforeInsert = record("BeforeInsert");
        AfterInsert = record("AfterInsert");
        BeforeEdit = record("BeforeEdit");
        AfterEdit = record("AfterEdit");
        BeforePost = record("BeforePost");
        AfterPost = record("AfterPost");
        BeforeCancel = record("BeforeCancel");
        AfterCancel = record("AfterCancel");
        BeforeDelete = record("BeforeDelete");
        AfterDelete = record("AfterDelete");
        BeforeScroll = record("BeforeScroll");
        AfterScroll = record("AfterScroll");
        OnNewRecord = record("OnNewRecord");
        // The tests reach these by position: Fields(0) is ID and Fields(1) is NAME.
        FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
    }

    // Leaves rows with ID 1 to rows and a NULL NAME, the cursor on the first row and both lists
    // empty, so a test sees only what its own calls cause.
    void fill(int rows)
    {
        CreateDataSet();
        for (int i = 1; i <= rows; ++i) {
            Append();
            Fields(0)->setAsInteger(i);
            Post();
        }
        // Has to come before the two clear() calls, because First() fires scroll events itself.
        First();
        log.clear();
        hooks.clear();
    }

    // Hands out the log and empties it, so consecutive checks don't see each other's events.
    QStringList take()
    {
        const QStringList result = log;
        log.clear();
        return result;
    }

    // Makes the protected hook callable from a test body.
    void runAfterScroll() { DoAfterScroll(); }
    // How many rows the next Open() delivers; 0 gives an empty data set.
    int openRows = 0;

protected:
    void InternalOpen() override
    {
        // CreateDataSet() must start empty, so rows are added only in a plain Open(). With
        // openRows = 2 that gives (1, NULL) and (2, NULL).
        for (int i = 1; i <= openRows && !CreatingDataSet(); ++i)
            AppendRecord({ i, QVariant() });
    }
    void DoAfterOpen() override
    {
        // The inherited hook is called first, then the hook is noted; the overrides below keep the
        // same order.
        TDataSet::DoAfterOpen();
        hooks << QStringLiteral("DoAfterOpen");
    }
    void DoAfterScroll() override
    {
        TDataSet::DoAfterScroll();
        hooks << QStringLiteral("DoAfterScroll");
    }
    void DoAfterClose() override
    {
        TDataSet::DoAfterClose();
        // The flag is read after the inherited call. A 1 shows that the data set still reports
        // default fields when the close hook runs.
        hooks << QStringLiteral("DoAfterClose:%1").arg(DefaultFields() ? 1 : 0);
    }
};

TEST(DataSetEvents, EachOperationFiresItsEventsInOrder)
{
    // One operation, run on three rows with the cursor on row 1, and the complete list of events
    // it must cause.
    struct Case {
        const char *name;
        std::function<void(RecordingDataSet &)> action;
        QStringList expected;
    };
    const Case cases[] = {
        { "close", [](RecordingDataSet &ds) { ds.Close(); }, { "BeforeClose", "AfterClose" } },
        { "next", [](RecordingDataSet &ds) { ds.Next(); }, { "BeforeScroll", "AfterScroll" } },
        { "next at eof",
            [](RecordingDataSet &ds) {
                // Last() scrolls too. take() discards its events, so only those of Next() are
                // compared: with no row to move to, BeforeScroll fires and AfterScroll doesn't.
                ds.Last();
                ds.take();
                ds.Next();
            },
            { "BeforeScroll" } },
        { "prior at bof", [](RecordingDataSet &ds) { ds.Prior(); }, { "BeforeScroll" } },
        { "first", [](RecordingDataSet &ds) { ds.First(); }, { "BeforeScroll", "AfterScroll" } },
        { "edit and post",
            [](RecordingDataSet &ds) {
                ds.Edit();
                ds.Fields(1)->setAsString(QStringLiteral("x"));
                ds.Post();
            },
            { "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost" } },
        { "insert", [](RecordingDataSet &ds) { ds.Insert(); },
            { "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll" } },
        { "append and post",
            [](RecordingDataSet &ds) {
                ds.Append();
                ds.Post();
            },
            { "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                "AfterPost" } },
        { "cancel an edit",
            [](RecordingDataSet &ds) {
                ds.Edit();
                ds.Cancel();
            },
            { "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel" } },
        { "delete", [](RecordingDataSet &ds) { ds.Delete(); },
            { "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll" } },
        { "next posts a modified edit",
            [](RecordingDataSet &ds) {
                // Leaving a changed row posts it before the scroll starts; the next case shows
                // that an untouched edit is cancelled instead.
                ds.Edit();
                ds.Fields(0)->setAsInteger(10);
                ds.Next();
            },
            { "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll" } },
        { "next cancels an unmodified edit",
            [](RecordingDataSet &ds) {
                ds.Edit();
                ds.Next();
            },
            { "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll" } },
        { "locate found", [](RecordingDataSet &ds) { ds.Locate(QStringLiteral("ID"), 3, {}); },
            { "BeforeScroll", "AfterScroll" } },
        { "locate not found", [](RecordingDataSet &ds) { ds.Locate(QStringLiteral("ID"), 30, {}); },
            { "BeforeScroll" } },
        { "findkey",
            [](RecordingDataSet &ds) {
                // FindKey needs an active index. Setting one keeps the current row and fires
                // nothing, so the expected pair comes from FindKey alone.
                ds.setIndexFieldNames(QStringLiteral("ID"));
                ds.FindKey({ 2 });
            },
            { "BeforeScroll", "AfterScroll" } },
        { "filter", [](RecordingDataSet &ds) { ds.setFiltered(true); }, { "BeforeScroll", "AfterScroll" } },
        { "index keeps the row", [](RecordingDataSet &ds) { ds.setIndexFieldNames(QStringLiteral("NAME")); }, {} },
        { "lookup", [](RecordingDataSet &ds) { ds.Lookup(QStringLiteral("ID"), 2, QStringLiteral("NAME")); }, {} },
        { "recno", [](RecordingDataSet &ds) { ds.setRecNo(2); }, { "BeforeScroll", "AfterScroll" } },
        { "same recno", [](RecordingDataSet &ds) { ds.setRecNo(1); }, {} },
    };
    for (const Case &c : cases) {
        // Each case gets its own data set, so an edit state, index or filter left by one cannot
        // affect the next.
        RecordingDataSet ds;
        ds.fill(3);
        c.action(ds);
        EXPECT_EQ(ds.take(), c.expected) << c.name;
    }
}

TEST(DataSetEvents, OpenFiresAfterScrollOnlyWithRows)
{
    RecordingDataSet ds;
    ds.CreateDataSet();
    EXPECT_EQ(ds.take(), QStringList({ "BeforeOpen", "AfterOpen" }));
    ds.Close();
    // Drops the two close events before the second opening is checked.
    ds.take();
    ds.openRows = 2;
    ds.Open();
    EXPECT_EQ(ds.take(), QStringList({ "BeforeOpen", "AfterOpen", "AfterScroll" }));
    // hooks was not cleared in between, so it covers both openings and the close. Only the second
    // opening, which has rows, adds DoAfterScroll.
    EXPECT_EQ(ds.hooks, QStringList({ "DoAfterOpen", "DoAfterClose:1", "DoAfterOpen", "DoAfterScroll" }));
}

TEST(DataSetEvents, HooksRunInsideTheEventsAndDefaultFieldsShowAtAfterClose)
{
    RecordingDataSet ds;
    ds.fill(2);
    ds.Close();
    // Creating the data set again drops the two rows from fill(); the Append() below makes the
    // only row.
    ds.CreateDataSet();
    ds.Append();
    ds.Post();
    ds.hooks.clear();
    ds.Next(); // at the end: no AfterScroll
    // First() runs the scroll hook even though the cursor already stands on the only row.
    ds.First();
    ds.Close();
    EXPECT_EQ(ds.hooks, QStringList({ "DoAfterScroll", "DoAfterClose:1" }));
    ds.hooks.clear();
    ds.CreateDataSet();
    ds.Append();
    ds.Post();
    ds.Close();
    ds.hooks.clear();
    ds.log.clear();
    ds.CreateDataSet();
    // The row posted before Close() is gone, so there is nothing to scroll to and DoAfterScroll
    // stays out.
    EXPECT_EQ(ds.hooks, QStringList({ "DoAfterOpen" }));
    ds.runAfterScroll(); // callable outside navigation
    EXPECT_EQ(ds.take(), QStringList({ "BeforeOpen", "AfterOpen", "AfterScroll" }));
}

TEST(DataSetEvents, NewRecordAndAfterInsertMayWriteFields)
{
    RecordingDataSet ds;
    ds.fill(1);
    // Starts with a state the handler cannot see during an insert, so the check below also fails
    // if OnNewRecord never runs.
    TDataSetState stateInNewRecord = TDataSetState::dsInactive;
    ds.OnNewRecord = [&](TDataSet *d) {
        stateInNewRecord = d->State();
        d->Fields(1)->setAsString(QStringLiteral("default"));
    };
    ds.AfterInsert = [](TDataSet *d) { d->Fields(0)->setAsInteger(77); };
    ds.Append();
    EXPECT_EQ(stateInNewRecord, TDataSetState::dsInsert);
    EXPECT_EQ(ds.Fields(1)->AsString(), "default");
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 77);
    EXPECT_TRUE(ds.Modified()) << "AfterInsert wrote a field";

    // Without this handler only OnNewRecord writes to the next new row, which separates the two
    // effects on Modified().
    ds.AfterInsert = nullptr;
    ds.Cancel();
    ds.Append();
    EXPECT_FALSE(ds.Modified()) << "values set by OnNewRecord leave the row unmodified";
    // The new row counts as unmodified, so moving off it cancels it and the count stays at the one
    // row from fill().
    ds.Next();
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(DataSetEvents, DeleteFromAfterPost)
{
    RecordingDataSet ds;
    ds.fill(2);
    // Set only after fill(), whose own rows have a NULL NAME and would be deleted as they are
    // posted.
    ds.AfterPost = [](TDataSet *d) {
        if (d->Fields(1)->IsNull())
            d->Delete();
    };
    ds.Append();
    ds.Post();
    // The appended row has no NAME, so the handler deletes it while Post() is still running: 2
    // rows become 3 and then 2 again.
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    ds.First();
    ds.Edit();
    // A NAME makes the handler's condition false, so this post leaves the row in place.
    ds.Fields(1)->setAsString(QStringLiteral("kept"));
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(DataSetEvents, AFailingBeforePostKeepsTheEdit)
{
    RecordingDataSet ds;
    ds.fill(2);
    ds.BeforePost = [](TDataSet *) { throw EDatabaseError(QStringLiteral("refused")); };
    ds.Edit();
    ds.Fields(0)->setAsInteger(5);
    // Next() must post the changed row before it moves. The exception from BeforePost passes
    // through to the caller, and state, value and position stay as they were.
    EXPECT_THROW(ds.Next(), EDatabaseError);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST(DataSetEvents, ScrollEventsStillFireWhileControlsAreDisabled)
{
    RecordingDataSet ds;
    ds.fill(3);
    // Disabling the controls doesn't hold back the data set's own events, so code that relies on
    // AfterScroll keeps working.
    ds.DisableControls();
    ds.Next();
    ds.EnableControls();
    EXPECT_EQ(ds.take(), QStringList({ "BeforeScroll", "AfterScroll" }));
}

} // namespace
