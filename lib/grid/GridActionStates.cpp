/*
 * Works out which grid commands are enabled and checked, as a pure function of the inputs.
 * gridCommandStates returns an empty table for an inactive source; otherwise three helpers fill in
 * the record, sort and filter, and group and sum commands, and it adds the remaining ones itself.
 * The keys are action names, so they have to agree letter by letter with the names the actions are
 * created under.
 */
#include "lib/grid/GridActionStates.h"

namespace {

GridCommandState enabledWhen(bool enabled)
{
    // The values follow the member order of GridCommandState: enabled, checked, checkable,
    // setsEnabled.
    return { enabled, false, false, true };
}

GridCommandState checkable(bool enabled, bool checked)
{
    return { enabled, checked, true, true };
}

void addRecordCommands(QHash<QString, GridCommandState> &s, const GridCommandInputs &in)
{
    const bool records = in.ctrlEnabled && in.hasRecord;
    // New asks for no record, so that the first entry of an empty table can be made; Del needs
    // one.
    s.insert(QStringLiteral("actGrid99New"), enabledWhen(in.ctrlEnabled && in.toolbarOptions.testFlag(ovkToolbarNew)));
    s.insert(QStringLiteral("actGrid99Del"), enabledWhen(records && in.toolbarOptions.testFlag(ovkToolbarDelete)));
    for (const char *name : { "actovkGridEdit", "actovkGridUser1", "actovkGridUser2", "actovkGridUser3" })
        s.insert(QLatin1String(name), enabledWhen(records));
    // Unlike the record commands above, moving does not depend on ctrlEnabled.
    const bool moving = in.options.testFlag(ovkCanMove) && in.lfdNrActive && in.hasRecord;
    for (const char *name : { "actovkGridReorgLfdNr", "actovkGridLfdNrUp", "actovkGridfdNrDown" })
        s.insert(QLatin1String(name), enabledWhen(moving));
}

void addSortAndFilterCommands(QHash<QString, GridCommandState> &s, const GridCommandInputs &in)
{
    const bool all = in.hasRecord && in.allLoaded;
    const GridCommandState sortCurrent = enabledWhen(in.options.testFlag(ovkSortable) && all);
    const GridCommandState sortAdd = enabledWhen(in.sorted && all);
    // Needs neither a record nor full loading, so a sort can still be taken off when the table is
    // empty.
    const GridCommandState sortDelete = enabledWhen(in.sorted);
    s.insert(QStringLiteral("actGrid99SortCurrField"), sortCurrent);
    s.insert(QStringLiteral("actGrid99SortAdd"), sortAdd);
    s.insert(QStringLiteral("actovkGridSortDelete"), sortDelete);
    // The submenu opens as soon as one of its three entries can be used.
    s.insert(
        QStringLiteral("popGrid99Sort"), enabledWhen(sortCurrent.enabled || sortAdd.enabled || sortDelete.enabled));

    const bool filterable = in.options.testFlag(ovkFilterable);
    s.insert(QStringLiteral("actGrid99FilterCurrField"), enabledWhen(filterable && in.hasRecord));
    s.insert(QStringLiteral("actGrid99FilterAdd"), enabledWhen(filterable && in.userFiltered && in.hasRecord));
    s.insert(QStringLiteral("actGrid99FilterBy"), checkable(filterable && all, in.autoFilterOn));
    // Asks for no record on purpose: a filter that hides every row could otherwise not be removed
    // again.
    s.insert(QStringLiteral("actGrid99FilterDel"), enabledWhen(in.autoFilterOn || in.userFiltered));
}

void addGroupAndSumCommands(QHash<QString, GridCommandState> &s, const GridCommandInputs &in)
{
    for (const char *name : { "Summen", "Gruppieren", "Gruppensummen", "actovkGridSummeCurrent",
             "actovkGridSummeAnzahl", "actovkGridSummeDurchschnitt", "actovkGridSummeDelete" })
        s.insert(QLatin1String(name), enabledWhen(in.allLoaded));
    const bool groupable = in.options.testFlag(ovkGroupable);
    const bool all = in.hasRecord && in.allLoaded;
    s.insert(QStringLiteral("actovkGridGroupPanel"), checkable(groupable && all, in.groupPanelShown));
    s.insert(QStringLiteral("actovkGridGroupCurrent"), enabledWhen(groupable && all));
    // Adding a column presupposes an existing grouping; the first one comes from
    // actovkGridGroupCurrent.
    s.insert(QStringLiteral("actovkGridGroupAdd"), enabledWhen(groupable && in.grouped && in.allLoaded));
    for (const char *name : { "actovkGridGroupDelete", "actovkGridGroupExpand", "actovkGridGroupCollapse",
             "actovkGridGroupSumSumme", "actovkGridGroupSumCount", "actovkGridGroupSumAvg" })
        s.insert(QLatin1String(name), enabledWhen(in.grouped));
    s.insert(QStringLiteral("actovkGridGroupSumDel"), enabledWhen(in.groupFootersShown));
}

} // namespace

QHash<QString, GridCommandState> gridCommandStates(const GridCommandInputs &in)
{
    QHash<QString, GridCommandState> s;
    if (!in.sourceActive)
        return s;
    s.insert(QStringLiteral("actGrid99InternalConfig"), enabledWhen(in.debugMode));
    addRecordCommands(s, in);
    addSortAndFilterCommands(s, in);
    addGroupAndSumCommands(s, in);
    // Stays enabled whatever the load state, since this command is the switch for loading all
    // records.
    s.insert(QStringLiteral("actovkGridExtendMode"), checkable(true, in.options.testFlag(ovkLoadAllRecords)));
    // The first false has no effect, because setsEnabled is false as well; only the check mark
    // counts.
    s.insert(QStringLiteral("actGrid99FitColumnsInGrid"), { false, in.columnAutoWidth, true, false });
    s.insert(QStringLiteral("actovkGridKontextMenu"), enabledWhen(in.ctrlEnabled || in.showContextWhenDisabled));
    return s;
}
