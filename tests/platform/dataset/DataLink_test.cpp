// What data links are told: the notification table per data-set action, held-back notifications while controls
// are disabled, data-source switching and destruction, and the field data link of the data-aware editors.
#include "DataSetFixture.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldDataLink.h"

#include <gtest/gtest.h>

namespace {

// Checks which notifications a data link gets, and in what order, by writing each one down as a
// short string. RecordingLink overrides the link's handlers so that they append to one log, and
// take() hands that log over and empties it, so a check sees only what arrived since the one
// before. Linked wires three numbered rows to a source and a recording link. The tests drive the
// data set or the source and compare the log; the last one uses the callbacks of a field data link
// instead, with a local string in the role of the editor's text.
class RecordingLink : public TDataLink {
public:
    QStringList log;

    QStringList take()
    {
        const QStringList result = log;
        log.clear();
        return result;
    }

protected:
    void ActiveChanged() override { log << QStringLiteral("Active:%1").arg(Active() ? 1 : 0); }
    void DataSetChanged() override { log << QStringLiteral("Changed"); }
    void DataSetScrolled(int Distance) override { log << QStringLiteral("Scrolled:%1").arg(Distance); }
    void RecordChanged(TField *Field) override
    {
        log << QStringLiteral("Record:%1").arg(Field ? Field->FieldName() : QStringLiteral("-"));
    }
    void EditingChanged() override { log << QStringLiteral("Editing:%1").arg(Editing() ? 1 : 0); }
    void UpdateData() override { log << QStringLiteral("UpdateData"); }
    void LayoutChanged() override { log << QStringLiteral("Layout"); }
    void CheckBrowseMode() override { log << QStringLiteral("CheckBrowse"); }
};

// Members are destroyed in reverse order, so the link goes first, then the source, then the data
// set; neither ever points at something already gone.
struct Linked {
    std::unique_ptr<TDataSet> ds = makeNumbered(3);
    TDataSource source;
    RecordingLink link;

    Linked()
    {
        source.setDataSet(ds.get());
        link.setDataSource(&source);
        // Attaching to an open data set is itself reported as "Active:1" and "Changed"; without
        // this the entries would stand in front of every expected list.
        link.log.clear();
    }
    void setName(const char *text) { ds->FieldByName(QStringLiteral("NAME"))->setAsString(QString::fromLatin1(text)); }
};

TEST(DataLink, NotificationsPerAction)
{
    struct Case {
        const char *name;
        std::function<void(Linked &)> action;
        QStringList expected;
    };
    // Distances count from row 1 of 3, where a fresh Linked stands. Last therefore gives 2, and
    // MoveBy(5) also gives 2, because the distance reported is the one really moved. An insert
    // reports the changed view before the editing state.
    const Case cases[] = {
        { "close", [](Linked &l) { l.ds->Close(); }, { "Active:0" } },
        { "reopen",
            [](Linked &l) {
                l.ds->Close();
                l.link.log.clear();
                l.ds->Open();
            },
            { "Active:1", "Changed" } },
        { "edit", [](Linked &l) { l.ds->Edit(); }, { "Editing:1" } },
        { "edit, write, post",
            [](Linked &l) {
                l.ds->Edit();
                l.setName("x");
                // Post asks the links for their input (UpdateData) while the row is still being
                // edited; only then does it leave the edit state and announce the new contents.
                l.ds->Post();
            },
            { "Editing:1", "Record:NAME", "UpdateData", "Editing:0", "Changed" } },
        { "cancel",
            [](Linked &l) {
                l.ds->Edit();
                l.ds->Cancel();
            },
            { "Editing:1", "Editing:0", "Changed" } },
        { "insert", [](Linked &l) { l.ds->Insert(); }, { "Changed", "Editing:1" } },
        { "append", [](Linked &l) { l.ds->Append(); }, { "Changed", "Editing:1" } },
        { "next", [](Linked &l) { l.ds->Next(); }, { "Scrolled:1" } },
        { "last", [](Linked &l) { l.ds->Last(); }, { "Scrolled:2" } },
        { "moveby", [](Linked &l) { l.ds->MoveBy(5); }, { "Scrolled:2" } },
        { "prior at bof", [](Linked &l) { l.ds->Prior(); }, {} },
        { "first back",
            [](Linked &l) {
                l.ds->Last();
                l.link.log.clear();
                // From row 3 back to row 1 is 1 - 3 = -2; the sign carries the direction.
                l.ds->First();
            },
            { "Scrolled:-2" } },
        { "recno", [](Linked &l) { l.ds->setRecNo(2); }, { "Scrolled:1" } },
        { "locate", [](Linked &l) { l.ds->Locate(QStringLiteral("ID"), 3, {}); }, { "Scrolled:2" } },
        { "locate not found", [](Linked &l) { l.ds->Locate(QStringLiteral("ID"), 9, {}); }, {} },
        { "findkey",
            [](Linked &l) {
                l.ds->setIndexFieldNames(QStringLiteral("ID"));
                // Choosing the index sends a "Changed" of its own, which has to go so that only
                // the move by FindKey is left.
                l.link.log.clear();
                l.ds->FindKey({ 2 });
            },
            { "Scrolled:1" } },
        { "bookmark",
            [](Linked &l) {
                l.ds->Last();
                const TBookmark b = l.ds->GetBookmark();
                l.ds->First();
                l.link.log.clear();
                l.ds->GotoBookmark(b);
            },
            { "Scrolled:2" } },
        { "delete", [](Linked &l) { l.ds->Delete(); }, { "Changed" } },
        { "delete while editing",
            [](Linked &l) {
                l.ds->Edit();
                // There is no "UpdateData" here: the edit is dropped, not posted, so the links are
                // not asked for input.
                l.ds->Delete();
            },
            { "Editing:1", "Editing:0", "Changed" } },
        { "filter",
            [](Linked &l) {
                // Setting the filter text while filtering is off tells the links nothing; the
                // single "Changed" comes from switching it on.
                l.ds->setFilter(QStringLiteral("ID > 1"));
                l.ds->setFiltered(true);
            },
            { "Changed" } },
        { "index", [](Linked &l) { l.ds->setIndexFieldNames(QStringLiteral("NAME")); }, { "Changed" } },
        { "update record",
            [](Linked &l) {
                l.ds->Edit();
                // UpdateRecord collects the links' input without posting, so no "Editing:0"
                // follows and the row stays in edit.
                l.ds->UpdateRecord();
            },
            { "Editing:1", "UpdateData" } },
        { "next posts a pending edit",
            [](Linked &l) {
                l.ds->Edit();
                l.setName("y");
                // The order shows the path of an implicit post: the links are told to settle
                // first, then the post runs as usual, and only afterwards does the cursor scroll.
                l.ds->Next();
            },
            { "Editing:1", "Record:NAME", "CheckBrowse", "UpdateData", "Editing:0", "Changed", "Scrolled:1" } },
    };
    for (const Case &c : cases) {
        // Built anew for each case, so neither the cursor position nor the state of one case
        // reaches the next.
        Linked l;
        c.action(l);
        EXPECT_EQ(l.link.take(), c.expected) << c.name;
    }
}

TEST(DataLink, NestedDisableControlsHoldsBackOneDataSetChanged)
{
    Linked l;
    l.ds->DisableControls();
    l.ds->DisableControls();
    EXPECT_TRUE(l.ds->ControlsDisabled());
    l.ds->Next();
    l.ds->Edit();
    l.setName("z");
    l.ds->Post();
    l.ds->Last();
    l.ds->Delete();
    // Two DisableControls calls need two EnableControls calls; this one only takes the depth from
    // 2 to 1, so nothing is sent yet.
    l.ds->EnableControls();
    EXPECT_EQ(l.link.take(), QStringList());
    EXPECT_TRUE(l.ds->ControlsDisabled());
    l.ds->EnableControls();
    EXPECT_FALSE(l.ds->ControlsDisabled());
    // The scrolls, the edit, the post and the delete shrink to one "Changed". The state is browse
    // again, as it was when controls were disabled, so no editing notice is due.
    EXPECT_EQ(l.link.take(), QStringList({ "Changed" }));
    l.ds->EnableControls(); // unbalanced: ignored
    EXPECT_EQ(l.link.take(), QStringList());

    l.ds->DisableControls();
    l.ds->Edit();
    l.ds->EnableControls();
    // Here the state differs from the one before disabling, so the editing notice is made up for,
    // ahead of "Changed".
    EXPECT_EQ(l.link.take(), QStringList({ "Editing:1", "Changed" }));

    l.ds->DisableControls();
    l.ds->Close();
    l.ds->EnableControls();
    // A close while held back leaves no contents to show, so "Active:0" arrives alone, although
    // the row was still being edited.
    EXPECT_EQ(l.link.take(), QStringList({ "Active:0" }));
}

TEST(DataLink, SwitchingAndSharingDataSets)
{
    Linked l;
    EXPECT_EQ(l.source.State(), TDataSetState::dsBrowse);
    auto other = makeNumbered(2);
    l.source.setDataSet(other.get());
    // Going from one open data set to another sends "Active:1" again with no "Active:0" in
    // between; a handler can't take "Active:1" to mean it was inactive before.
    EXPECT_EQ(l.link.take(), QStringList({ "Active:1", "Changed" }));
    EXPECT_EQ(l.link.DataSet(), other.get());
    l.ds->Next();
    EXPECT_EQ(l.link.take(), QStringList()) << "detached from the old data set";

    TDataSource second;
    RecordingLink secondLink;
    second.setDataSet(other.get());
    secondLink.setDataSource(&second);
    EXPECT_EQ(secondLink.take(), QStringList({ "Active:1", "Changed" }));
    other->Next();
    EXPECT_EQ(l.link.take(), QStringList({ "Scrolled:1" }));
    EXPECT_EQ(secondLink.take(), QStringList({ "Scrolled:1" }));

    // The first source lets go before the data set is destroyed below, so that step concerns only
    // the second source.
    l.source.setDataSet(nullptr);
    EXPECT_EQ(l.link.take(), QStringList({ "Active:0" }));
    EXPECT_EQ(l.source.State(), TDataSetState::dsInactive);

    other.reset(); // a destroyed data set leaves its data sources
    EXPECT_EQ(second.DataSet(), nullptr);
    EXPECT_EQ(secondLink.take(), QStringList({ "Active:0" }));
}

TEST(DataLink, DestroyedDataSourceAndFixedSource)
{
    auto ds = makeNumbered(1);
    // Lives outside the inner block so that it outlasts its data source.
    RecordingLink link;
    {
        TDataSource source;
        source.setDataSet(ds.get());
        link.setDataSource(&source);
        // A fixed source can't be replaced, not even by null, but the source's own destruction
        // must still detach the link, or it would keep a dangling pointer.
        link.setDataSourceFixed(true);
        EXPECT_THROW(link.setDataSource(nullptr), EDatabaseError);
        link.log.clear();
    }
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_EQ(link.take(), QStringList({ "Active:0" }));
    ds->Next(); // nothing left to tell
}

TEST(DataLink, EditThroughTheLinkHonoursAutoEditAndReadOnly)
{
    Linked l;
    // Three separate conditions can refuse the edit: the source's AutoEdit, the link's ReadOnly
    // and the data set's ReadOnly. Each is tried alone with the others permitting, and the last
    // call has all three permitting.
    l.source.setAutoEdit(false);
    EXPECT_FALSE(l.link.Edit());
    l.source.setAutoEdit(true);
    l.link.setReadOnly(true);
    EXPECT_FALSE(l.link.Edit());
    l.link.setReadOnly(false);
    l.ds->setReadOnly(true);
    EXPECT_FALSE(l.link.Edit());
    l.ds->setReadOnly(false);
    EXPECT_TRUE(l.link.Edit());
    EXPECT_EQ(l.ds->State(), TDataSetState::dsEdit);
}

TEST(DataLink, FieldDataLinkFollowsItsField)
{
    auto ds = makeNumbered(3);
    TDataSource source;
    source.setDataSet(ds.get());
    TFieldDataLink link;
    QStringList log;
    QString control; // what the editor shows
    // Field() is null as long as no field is bound, so the null case gets a visible text of its
    // own in the log.
    link.OnDataChange = [&] {
        control = link.Field() ? link.Field()->AsString() : QStringLiteral("<none>");
        log << QStringLiteral("data:") + control;
    };
    link.OnEditingChange = [&] { log << QStringLiteral("editing"); };
    link.OnActiveChange = [&] { log << QStringLiteral("active"); };
    link.OnUpdateData = [&] { link.Field()->setAsString(control); };
    // Lower case on purpose: the link still finds the field NAME. The name is set before there is
    // a source, so it has to be looked up once the data set is attached.
    link.setFieldName(QStringLiteral("name"));
    link.setDataSource(&source);
    EXPECT_EQ(link.Field(), ds->FieldByName(QStringLiteral("NAME")));
    EXPECT_TRUE(link.CanModify());
    EXPECT_EQ(log, QStringList({ "data:<none>", "active", "data:A" }));
    log.clear();

    ds->Next();
    ds->Edit();
    ds->FieldByName(QStringLiteral("ID"))->setAsInteger(20); // another field: no data change
    EXPECT_EQ(log, QStringList({ "data:B", "editing" }));
    log.clear();

    control = QStringLiteral("typed");
    link.Modified();
    ds->Post(); // the editor's input goes in through UpdateData
    // The test never writes "typed" to the field itself, so the value can only have come through
    // OnUpdateData during Post.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NAME"))->AsString(), "typed");
    EXPECT_FALSE(link.IsModified());
    log.clear();

    control = QStringLiteral("escaped");
    link.Modified();
    // Reset throws the input away and runs OnDataChange again, which copies the stored "typed"
    // over "escaped".
    link.Reset();
    EXPECT_FALSE(link.IsModified());
    EXPECT_EQ(control, "typed");

    ds->Close();
    // Close destroys the fields made at open, so the link must drop its pointer; after reopening
    // it looks the new field up by name.
    EXPECT_EQ(link.Field(), nullptr);
    ds->CreateDataSet();
    EXPECT_EQ(link.Field(), ds->FieldByName(QStringLiteral("NAME")));
    link.setFieldName(QStringLiteral("missing"));
    // An unknown name leaves the link without a field instead of throwing.
    EXPECT_EQ(link.Field(), nullptr);
    EXPECT_FALSE(link.CanModify());
}

} // namespace
