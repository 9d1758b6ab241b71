// When the grid's commands are enabled and checked: options, records, all loaded, sorting, grouping, user filters.
#include "lib/grid/GridActionStates.h"

#include <gtest/gtest.h>

namespace {

// An entry that leaves out checked still asserts something: the command must be unchecked.
struct Expect {
    const char *name;
    bool enabled;
    bool checked = false;
};

// With an inactive source gridCommandStates returns an empty table and the lookups in expectStates
// would fail. A case adds only the inputs it is about.
GridCommandInputs activeSource()
{
    GridCommandInputs in;
    in.sourceActive = true;
    return in;
}

void expectStates(const GridCommandInputs &in, std::initializer_list<Expect> expected)
{
    const QHash<QString, GridCommandState> states = gridCommandStates(in);
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.name);
        // value() would hand out a default state for an unknown name, so a missing command has to
        // fail here first. The assert leaves only this helper; the calling test goes on with its
        // next case.
        ASSERT_TRUE(states.contains(QLatin1String(e.name)));
        const GridCommandState s = states.value(QLatin1String(e.name));
        EXPECT_EQ(s.enabled, e.enabled);
        EXPECT_EQ(s.checked, e.checked);
    }
}

} // namespace

TEST(GridActionStates, anInactiveSourceChangesNothing)
{
    GridCommandInputs in;
    in.options = ovkSortable | ovkFilterable;
    in.hasRecord = true;
    EXPECT_TRUE(gridCommandStates(in).isEmpty());
}

TEST(GridActionStates, recordCommandsFollowTheToolbarAndTheRecord)
{
    // New and Delete need the enabled grid and their own toolbar option, Delete the record as
    // well. Edit ignores the toolbar: the third row has no toolbar option and still expects it
    // enabled.
    struct Case {
        bool ctrlEnabled, hasRecord;
        TovkToolbarOptions toolbar;
        bool newOn, delOn, editOn;
    } cases[] = {
        { true, true, ovkToolbarNew | ovkToolbarDelete, true, true, true },
        { true, false, ovkToolbarNew | ovkToolbarDelete, true, false, false },
        { true, true, {}, false, false, true },
        { false, true, ovkToolbarNew | ovkToolbarDelete, false, false, false },
    };
    for (const Case &c : cases) {
        GridCommandInputs in = activeSource();
        in.ctrlEnabled = c.ctrlEnabled;
        in.hasRecord = c.hasRecord;
        in.toolbarOptions = c.toolbar;
        expectStates(in,
            { { "actGrid99New", c.newOn }, { "actGrid99Del", c.delOn }, { "actovkGridEdit", c.editOn },
                { "actovkGridUser2", c.editOn } });
    }
}

TEST(GridActionStates, sortFilterGroupAndSumCommands)
{
    // The commands for the current field need their option and a record; sorting and grouping need
    // all records loaded too, filtering does not (second row). Removing a sort, group or user
    // filter does not depend on the option: the fifth row has none, yet all three can be removed.
    // The sums follow only whether all records are loaded.
    struct Case {
        TOvkGridOptions options;
        bool hasRecord, all, sorted, grouped, userFiltered;
        bool sortCurrent, sortAdd, sortDelete, sortMenu, filterCurrent, filterAdd, filterBy, filterDel, groupCurrent,
            groupAdd, groupDelete, sums;
    } cases[] = {
        // Options, has record, all, sorted, grouped, user filter.
        { ovkSortable | ovkFilterable | ovkGroupable, true, true, false, false, false, //
            true, false, false, true, true, false, true, false, true, false, false, true },
        { ovkSortable | ovkFilterable | ovkGroupable, true, false, false, false, false, //
            false, false, false, false, true, false, false, false, false, false, false, false },
        { ovkSortable | ovkFilterable | ovkGroupable, false, true, true, true, true, //
            false, false, true, true, false, false, false, true, false, true, true, true },
        { ovkSortable | ovkFilterable | ovkGroupable, true, true, true, true, true, //
            true, true, true, true, true, true, true, true, true, true, true, true },
        { {}, true, true, true, true, true, //
            false, true, true, true, false, false, false, true, false, false, true, true },
        { {}, true, true, false, false, false, //
            false, false, false, false, false, false, false, false, false, false, false, true },
    };
    for (const Case &c : cases) {
        // The rows have no name, so a failure is identified by its inputs, written in the order of
        // the struct.
        SCOPED_TRACE(
            testing::Message() << c.options.toInt() << c.hasRecord << c.all << c.sorted << c.grouped << c.userFiltered);
        GridCommandInputs in = activeSource();
        in.options = c.options;
        in.hasRecord = c.hasRecord;
        in.allLoaded = c.all;
        in.sorted = c.sorted;
        in.grouped = c.grouped;
        in.userFiltered = c.userFiltered;
        // Some commands share one expectation: the group average is enabled exactly when the
        // grouping can be removed.
        expectStates(in,
            { { "actGrid99SortCurrField", c.sortCurrent }, { "actGrid99SortAdd", c.sortAdd },
                { "actovkGridSortDelete", c.sortDelete }, { "popGrid99Sort", c.sortMenu },
                { "actGrid99FilterCurrField", c.filterCurrent }, { "actGrid99FilterAdd", c.filterAdd },
                { "actGrid99FilterBy", c.filterBy }, { "actGrid99FilterDel", c.filterDel },
                { "actovkGridGroupCurrent", c.groupCurrent }, { "actovkGridGroupAdd", c.groupAdd },
                { "actovkGridGroupDelete", c.groupDelete }, { "actovkGridGroupSumAvg", c.groupDelete },
                { "Summen", c.sums }, { "Gruppensummen", c.sums }, { "actovkGridSummeAnzahl", c.sums } });
    }
}

TEST(GridActionStates, checkMarks)
{
    GridCommandInputs in = activeSource();
    in.options = ovkFilterable | ovkGroupable | ovkLoadAllRecords;
    in.hasRecord = in.allLoaded = true;
    // userFiltered is not set here, so the enabled actGrid99FilterDel below shows that an auto
    // filter that is switched on is enough for it.
    in.autoFilterOn = in.groupPanelShown = in.columnAutoWidth = true;
    expectStates(in,
        { { "actGrid99FilterBy", true, true }, { "actovkGridGroupPanel", true, true },
            { "actovkGridExtendMode", true, true }, { "actGrid99FilterDel", true } });
    // This state carries only the check mark: setsEnabled is false, so its enabled value is not
    // meant to be applied.
    const GridCommandState fit = gridCommandStates(in).value(QStringLiteral("actGrid99FitColumnsInGrid"));
    EXPECT_FALSE(fit.setsEnabled);
    EXPECT_TRUE(fit.checked);
}

TEST(GridActionStates, runningNumbersInternalParametersAndContextMenu)
{
    // Only the first row, with ovkCanMove, a running number, a record and an enabled grid
    // together, allows moving. The internal parameters follow debugMode alone. A disabled grid
    // keeps its context menu if showContextWhenDisabled is set, which separates the third row from
    // the fourth.
    struct Case {
        TOvkGridOptions options;
        bool lfdNr, hasRecord, debug, ctrlEnabled, showWhenDisabled;
        bool moving, internal, kontext;
    } cases[] = {
        { ovkCanMove, true, true, false, true, false, true, false, true },
        { {}, true, true, true, true, false, false, true, true },
        { ovkCanMove, false, true, false, false, true, false, false, true },
        { ovkCanMove, true, false, false, false, false, false, false, false },
    };
    for (const Case &c : cases) {
        GridCommandInputs in = activeSource();
        in.options = c.options;
        in.lfdNrActive = c.lfdNr;
        in.hasRecord = c.hasRecord;
        in.debugMode = c.debug;
        in.ctrlEnabled = c.ctrlEnabled;
        in.showContextWhenDisabled = c.showWhenDisabled;
        expectStates(in,
            { { "actovkGridLfdNrUp", c.moving }, { "actovkGridReorgLfdNr", c.moving },
                { "actGrid99InternalConfig", c.internal }, { "actovkGridKontextMenu", c.kontext } });
    }
}
