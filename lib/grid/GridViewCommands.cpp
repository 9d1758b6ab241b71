// The grid's commands on its view: sorting, grouping, footer and group sums, and the auto filter.
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QKeyEvent>
#include <QTableView>

namespace {

const QString NoColumnFocused = QStringLiteral("Es ist keine Spalte fokussiert");
// Besides being shown, this text marks the row count that DoAddGroupColumn adds; isGroupRowCount
// recognises the item by it.
const QString GroupCountFormat = QStringLiteral("0 Einträge");

// Kind and format must both match. A count with the format "0" is an ordinary group sum, while one
// added with exactly GroupCountFormat is treated as the row count and survives DoClearGroupSummen.
bool isGroupRowCount(const GridSummaryItem &item)
{
    return item.kind == GridSummaryKind::Count && item.format == GroupCountFormat;
}

} // namespace

// --- Auto filter ---------------------------------------------------------------------------------------------------

bool TovkDBGrid::AutofilterActive() const
{
    return isAutoFilterOn() && isAutoFilterActive();
}

void TovkDBGrid::toggleAutoFilter()
{
    ClearSelection();
    setAutoFilterOn(!isAutoFilterOn());
}

// --- Sorting -------------------------------------------------------------------------------------------------------

int TovkDBGrid::SetSortOrder(int _Column, std::optional<Qt::SortOrder> _Direction, bool _bKeepExisting)
{
    // A call that arrives while a sort is running changes nothing and returns 0, which callers
    // read as success.
    if (bGridSorting)
        return 0;
    if (StatusIntern() != 0)
        return StatusIntern();
    // Edited as a copy and set once at the end. Entries that stay keep their place in the list and
    // new ones go to the end. From {2 descending, 0 descending}, column 0 ascending gives {2
    // descending, 0 ascending} with _bKeepExisting and {0 ascending} without it.
    QList<GridSortColumn> sorting = sortColumns();
    for (int column = 0; column < m_view->model()->columnCount(); ++column) {
        // The entry of a hidden column stays as it is, whatever the arguments, and a hidden
        // _Column gets no new one.
        if (m_view->isColumnHidden(column))
            continue;
        // A negative _Column makes every visible column a target.
        const bool target = _Column < 0 || column == _Column;
        if (!target && _bKeepExisting)
            continue;
        const auto entry = std::find_if(
            sorting.begin(), sorting.end(), [column](const GridSortColumn &s) { return s.column == column; });
        // Reached by targets without a direction, and by the other columns when existing sorting
        // is not kept; both lose their entry.
        if (!target || !_Direction) {
            if (entry != sorting.end())
                sorting.erase(entry);
        } else if (entry != sorting.end()) {
            entry->order = *_Direction;
        } else {
            sorting.append({ column, *_Direction });
        }
    }
    setSortColumns(sorting);
    return StatusIntern();
}

int TovkDBGrid::SetSortOrderByField(
    const QString &_sFieldname, std::optional<Qt::SortOrder> _Direction, bool _bKeepExisting)
{
    const int column = FindColumnByFieldName(_sFieldname, true);
    // Must stop here: a negative column passed on to SetSortOrder would mean all visible columns.
    if (column < 0) {
        IntWarning(QStringLiteral("TovkDBGrid.SetSortOrderByField : Feld nicht gefunden : ") + _sFieldname, this);
        return -1;
    }
    return SetSortOrder(column, _Direction, _bKeepExisting);
}

// Replaces the sorting of the other visible columns. True means a result of 0, which includes a
// call ignored because a sort was already running.
bool TovkDBGrid::setColSorted(const QString &_sFieldname, std::optional<Qt::SortOrder> _Direction)
{
    return SetSortOrderByField(_sFieldname, _Direction, false) == 0;
}

void TovkDBGrid::ToggleSortOrder(int _Column, bool _bKeepExisting)
{
    // A negative column would otherwise reach SetSortOrder as "all visible columns".
    if (_Column < 0)
        return;
    // Only ascending turns into descending; a descending or unsorted column becomes ascending, so
    // toggling does not remove a sorting.
    const bool ascending = columnSortOrder(_Column) == Qt::AscendingOrder;
    SetSortOrder(_Column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder, _bKeepExisting);
}

void TovkDBGrid::DeleteSortOrder()
{
    // All visible columns are targets and there is no direction, so each of their entries is
    // erased.
    SetSortOrder(-1, std::nullopt, false);
}

void TovkDBGrid::sortForIncSearch(const QKeyEvent &event)
{
    // The view's incremental search takes the typed characters after this.
    const bool typed = !event.text().isEmpty() && event.text().front().isPrint()
        && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A column already ascending is left alone. So only the first typed character sorts, later
    // ones do not sort again, and a sorting over several columns that includes this one ascending
    // is kept.
    const int column = m_view->currentIndex().column();
    if (!m_sortOnIncSearch || !typed || column < 0 || !IsLoadAllRecords()
        || columnSortOrder(column) == Qt::AscendingOrder)
        return;
    SetSortOrder(column, Qt::AscendingOrder, false);
}

// --- Grouping ------------------------------------------------------------------------------------------------------

void TovkDBGrid::toggleGroupPanel()
{
    if (fovkGridOptions.testFlag(ovkGroupable))
        setShowGroupPanel(!ShowGroupPanel());
}

// Tells two failures apart: -2 stands for no focused column and gives the user a notice, while any
// other index outside the model, such as -1, gives a warning with the number appended.
bool TovkDBGrid::validCommandColumn(int _ColumnIdx, const QString &warning) const
{
    if (_ColumnIdx == -2) {
        ShowInfo(NoColumnFocused);
        return false;
    }
    if (_ColumnIdx < 0 || _ColumnIdx >= m_view->model()->columnCount()) {
        IntWarning(warning + QString::number(_ColumnIdx), this);
        return false;
    }
    return true;
}

void TovkDBGrid::DoAddGroupColumn(int _ColumnIdx)
{
    if (StatusIntern() != 0) {
        IntWarning(QStringLiteral("DoAddGroupColumn : StatusIntern <> 0"), this);
        return;
    }
    if (!validCommandColumn(_ColumnIdx, QStringLiteral("DoAddGroupColumn : ungueltiger ColumnIndex ")))
        return;
    QList<int> grouping = groupColumns();
    if (grouping.contains(_ColumnIdx))
        return;
    grouping.append(_ColumnIdx);
    // The new column is already in the list, so a size of 1 means it is the outermost group. Only
    // that one gets the row count, placed before the items it already has and not added twice.
    if (grouping.size() == 1) {
        QList<GridSummaryItem> items = groupSummaryItems(_ColumnIdx);
        if (std::none_of(items.cbegin(), items.cend(), isGroupRowCount))
            items.prepend({ _ColumnIdx, GridSummaryKind::Count, GroupCountFormat });
        setGroupSummaryItems(_ColumnIdx, items);
    } else {
        // A deeper group starts without summary items; DoAddGroupSumme adds to it as long as it is
        // the last one.
        setGroupSummaryItems(_ColumnIdx, {});
    }
    setGroupColumns(grouping);
}

void TovkDBGrid::groupByFocusedColumnOnly()
{
    // Taken first: clearing the grouping rebuilds the view's rows.
    const int column = GetFocusedColumnIdx();
    // Clearing first also lets a column that is already grouped pass the duplicate check in
    // DoAddGroupColumn and become the first group.
    ClearGroupColumns();
    DoAddGroupColumn(column);
}

void TovkDBGrid::ClearGroupColumns()
{
    if (StatusIntern() != 0)
        return;
    // A copy, so the loop can replace the items of each column without disturbing its own
    // iteration. The row count goes too, unlike in DoClearGroupSummen.
    const QMap<int, QList<GridSummaryItem>> all = allGroupSummaryItems();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        setGroupSummaryItems(it.key(), {});
    setGroupColumns({});
}

void TovkDBGrid::DoClearGroupColumns()
{
    ClearGroupColumns();
}

void TovkDBGrid::DoGroupFullExpand()
{
    fullExpand();
    // Remembered so that CheckGroupsExpanded can expand the groups again later;
    // DoGroupFullCollapse ends this.
    bExpandAllGroups = true;
}

void TovkDBGrid::DoGroupFullCollapse()
{
    fullCollapse();
    bExpandAllGroups = false;
}

void TovkDBGrid::CheckGroupsExpanded()
{
    if (bExpandAllGroups && hasRecord() && GroupColumnCount() > 0)
        fullExpand();
}

// --- Sums ----------------------------------------------------------------------------------------------------------

bool TovkDBGrid::summable(int column, GridSummaryKind kind) const
{
    // A column without a field is refused for every kind, even for a count. With a field, a count
    // suits any data type, while the other kinds need a numeric one.
    const TField *field = model()->fieldAt(column);
    if (!field) {
        IntWarning(QStringLiteral("Das Feld fuer die Column ist nil"), this);
        return false;
    }
    if (kind != GridSummaryKind::Count && !isNumericType(field->DataType())) {
        ShowInfo(QStringLiteral("Es können nur Spalten mit einem numerischen Datentyp summiert/gemittelt werden."));
        return false;
    }
    return true;
}

void TovkDBGrid::DoAddSumme(int _ColumnIdx, GridSummaryKind _SummaryType, const QString &_SummaryFormat)
{
    // The order matters: the index is checked before summable uses it to fetch the field, and the
    // first check that fails ends the chain, so at most one message appears.
    if (StatusIntern() != 0
        || !validCommandColumn(_ColumnIdx, QStringLiteral("TovkDBGrid.DoAddSumme : ungueltiger ColumnIndex "))
        || !summable(_ColumnIdx, _SummaryType))
        return;
    addFooterSummary({ _ColumnIdx, _SummaryType, _SummaryFormat });
}

void TovkDBGrid::DoClearSummen()
{
    setFooterSummaryItems({});
}

void TovkDBGrid::DoAddGroupSumme(int _ColumnIdx, GridSummaryKind _SummaryType, const QString &_SummaryFormat)
{
    // The last check guarantees a grouped column for constLast below. It comes after the others,
    // so a wrong column is still reported when nothing is grouped; a missing grouping itself gives
    // no message.
    if (StatusIntern() != 0
        || !validCommandColumn(_ColumnIdx, QStringLiteral("DoAddGroupSumme : ungueltiger ColumnIdx "))
        || !summable(_ColumnIdx, _SummaryType) || GroupColumnCount() == 0)
        return;
    QString format = _SummaryFormat;
    if (format.isEmpty()) {
        // Not null here, since summable has already refused columns without a field.
        const TField *field = model()->fieldAt(_ColumnIdx);
        // Decimals need both a float field type and a double as the field's present value. A sum
        // over such a field gets "0.00"; a count, an integer field or a value of another type gets
        // "0".
        const bool decimals = isFloatFieldType(field->DataType()) && field->Value().typeId() == QMetaType::Double;
        format = _SummaryType == GridSummaryKind::Count || !decimals ? QStringLiteral("0") : QStringLiteral("0.00");
    }
    // Group sums show with the last grouped column.
    const int groupColumn = groupColumns().constLast();
    QList<GridSummaryItem> items = groupSummaryItems(groupColumn);
    items.append({ _ColumnIdx, _SummaryType, format });
    setGroupSummaryItems(groupColumn, items);
}

// Removes the sums from every column's list but leaves the grouping and its row count. A list of
// the row count and one sum shrinks to the row count alone.
void TovkDBGrid::DoClearGroupSummen()
{
    const QMap<int, QList<GridSummaryItem>> all = allGroupSummaryItems();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        QList<GridSummaryItem> items = it.value();
        // The group rows' count of the first grouped column is no group sum.
        items.removeIf([](const GridSummaryItem &item) { return !isGroupRowCount(item); });
        setGroupSummaryItems(it.key(), items);
    }
}

// The automatic row count does not matter here: right after the first DoAddGroupColumn on a grid
// without group sums this is false, and it becomes true once a sum is added.
bool TovkDBGrid::hasGroupSums() const
{
    const QMap<int, QList<GridSummaryItem>> all = allGroupSummaryItems();
    return std::any_of(all.cbegin(), all.cend(), [](const QList<GridSummaryItem> &items) {
        return std::any_of(items.cbegin(), items.cend(), [](const GridSummaryItem &i) { return !isGroupRowCount(i); });
    });
}
