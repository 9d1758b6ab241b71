/*
 * Sorts the source rows by the group columns and shows them as a tree laid flat: a group row,
 * then, if the group is open, its subgroups or data rows. rebuild fills m_order with the sorted
 * source rows, and each group is a range of positions in it, end excluded. The row list set from
 * this mixes source rows with negative group entries; opening or closing a group changes only that
 * list. m_expandedPaths remembers open groups by their texts across rebuilds, and summaries are
 * computed when first asked for.
 */
#include "lib/grid/GridGroupProxy.h"

#include "lib/grid/GridColumnRead.h"
#include "lib/grid/GridSortKeys.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStyle>

#include <algorithm>

namespace {

const QString LEVEL_INDENT = QStringLiteral("    ");
// Ends each text in a path, so that "ab" over "c" and "a" over "bc" get different paths.
const QChar PATH_SEPARATOR = QChar(0x1f);

} // namespace

GridGroupProxy::GridGroupProxy(QObject *parent)
    : GridRowProxy(parent)
{
}

void GridGroupProxy::setGroupColumns(const QList<int> &columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    // The paths are made of the old columns' texts and do not fit the new ones.
    m_expandedPaths.clear();
    refresh();
}

void GridGroupProxy::setGroupingOn(bool on)
{
    if (on == m_on)
        return;
    // The paths of open groups stay, so that groups switched off and on again can come back open.
    m_on = on;
    refresh();
}

void GridGroupProxy::rebuild()
{
    // Cleared before the early return too, so that no old group or position is left when the rows
    // pass through.
    m_groups.clear();
    m_topGroups.clear();
    m_order.clear();
    m_positions.clear();
    const QAbstractItemModel *model = source();
    if (!m_on || m_columns.isEmpty() || !model) {
        passThrough();
        return;
    }
    // One entry per group column in the order of m_columns: buildGroups uses the level as the
    // index into both.
    const std::vector<GridColumnKeys> keys = GridKeysOf(*model, m_columns);
    m_order = GridSortedRows(model->rowCount(), keys, {});
    buildGroups(0, -1, 0, int(m_order.size()), keys);
    std::vector<int> rows;
    for (const int group : m_topGroups)
        appendVisible(group, rows);
    setRows(std::move(rows));
}

// Runs of equal keys in the group column of the level become the groups of that level.
void GridGroupProxy::buildGroups(int level, int parent, int first, int end, const std::vector<GridColumnKeys> &keys)
{
    const GridColumnKeys &levelKeys = keys[size_t(level)];
    // Sorted keys A, A, B at positions 0 to 2 give the ranges 0 to 2 and 2 to 3, ends excluded.
    // Comparing with the run's first row is enough, because equal keys lie next to each other in
    // m_order.
    for (int start = first; start < end;) {
        int stop = start + 1;
        while (stop < end && levelKeys.compare(m_order[size_t(start)], m_order[size_t(stop)]) == 0)
            ++stop;
        // Groups are named by index, since the recursion below grows m_groups and would break
        // references into it.
        const int group = int(m_groups.size());
        Group g;
        g.level = level;
        g.parent = parent;
        g.first = start;
        g.end = stop;
        g.summaries.resize(size_t(m_summaries.value(m_columns.at(level)).size()));
        m_groups.push_back(std::move(g));
        (parent < 0 ? m_topGroups : m_groups[size_t(parent)].children).push_back(group);
        // groupPath reads the group and its parents from m_groups, so this can only come after the
        // push_back.
        m_groups[size_t(group)].expanded = m_expandedPaths.contains(groupPath(group));
        if (level + 1 < int(keys.size()))
            buildGroups(level + 1, group, start, stop, keys);
        start = stop;
    }
}

void GridGroupProxy::appendVisible(int group, std::vector<int> &rows) const
{
    const Group &g = m_groups[size_t(group)];
    rows.push_back(groupEntry(group));
    if (!g.expanded)
        return;
    // A group with subgroups lists those and not its own rows, which would otherwise appear twice.
    // Only groups of the last level reach the insert below.
    if (!g.children.empty()) {
        for (const int child : g.children)
            appendVisible(child, rows);
        return;
    }
    rows.insert(rows.end(), m_order.begin() + g.first, m_order.begin() + g.end);
}

QString GridGroupProxy::valueText(const Group &group) const
{
    // The keys of a group's rows are equal in its column, so the first row speaks for the group.
    const int first = m_order[size_t(group.first)];
    return source()->index(first, m_columns.at(group.level)).data(Qt::DisplayRole).toString();
}

QString GridGroupProxy::groupPath(int group) const
{
    QString path;
    // Goes from the group up to its top group and puts each text in front, so the path reads from
    // the top down: Germany, then Bonn.
    for (int g = group; g >= 0; g = m_groups[size_t(g)].parent)
        path.prepend(valueText(m_groups[size_t(g)]) + PATH_SEPARATOR);
    return path;
}

int GridGroupProxy::groupAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // Group g stands in the row list as -g - 1: group 0 as -1, group 2 as -3. Entries from 0 up
    // are source rows.
    const int entry = entryAt(row);
    return entry < 0 ? -entry - 1 : -1;
}

bool GridGroupProxy::isGroupRow(int row) const
{
    return groupAt(row) >= 0;
}

int GridGroupProxy::groupLevel(int row) const
{
    const int group = groupAt(row);
    return group >= 0 ? m_groups[size_t(group)].level : -1;
}

bool GridGroupProxy::isExpanded(int row) const
{
    const int group = groupAt(row);
    return group >= 0 && m_groups[size_t(group)].expanded;
}

void GridGroupProxy::setExpanded(int row, bool expanded)
{
    const int group = groupAt(row);
    if (group < 0 || m_groups[size_t(group)].expanded == expanded)
        return;
    // The group's visible rows are listed before and after the change, so that only the rows below
    // the group row are replaced. Opening a group of three data rows gives lists of 1 and 4
    // entries: 0 rows are replaced by 3. Subgroups keep their own open state and come back as they
    // were.
    std::vector<int> before;
    appendVisible(group, before);
    m_groups[size_t(group)].expanded = expanded;
    if (expanded)
        m_expandedPaths.insert(groupPath(group));
    else
        m_expandedPaths.remove(groupPath(group));
    std::vector<int> after;
    appendVisible(group, after);
    // Both lists begin with the group row itself.
    replaceRows(row + 1, int(before.size()) - 1, std::vector<int>(after.begin() + 1, after.end()));
}

void GridGroupProxy::setAllExpanded(bool expanded)
{
    if (isPassingThrough())
        return;
    // The reset starts before the flags change, because data() reads them. Clearing the paths also
    // drops those of groups the data no longer holds.
    beginResetModel();
    m_expandedPaths.clear();
    for (size_t group = 0; group < m_groups.size(); ++group) {
        m_groups[group].expanded = expanded;
        if (expanded)
            m_expandedPaths.insert(groupPath(int(group)));
    }
    std::vector<int> rows;
    for (const int group : m_topGroups)
        appendVisible(group, rows);
    setRows(std::move(rows));
    endResetModel();
}

void GridGroupProxy::expandToSourceRow(int sourceRow)
{
    // A row already in the list needs no group opened.
    if (isPassingThrough() || rowOfSource(sourceRow) >= 0)
        return;
    const int position = positionOfSourceRow(sourceRow);
    if (position < 0)
        return;
    const std::vector<int> *level = &m_topGroups;
    // Goes down level by level and opens the group whose range holds the position: with the ranges
    // 0 to 4 and 4 to 9, position 5 opens the second. The pointer into m_groups stays valid,
    // because setExpanded changes flags and rows but adds no groups.
    while (level && !level->empty()) {
        const auto group = std::find_if(level->begin(), level->end(),
            [&](int g) { return position >= m_groups[size_t(g)].first && position < m_groups[size_t(g)].end; });
        if (group == level->end())
            return;
        // Searched anew at each level, since opening the group above has just put this one into
        // the list.
        const auto row = std::find(rows().begin(), rows().end(), groupEntry(*group));
        if (row != rows().end())
            setExpanded(int(row - rows().begin()), true);
        level = &m_groups[size_t(*group)].children;
    }
}

int GridGroupProxy::positionOfSourceRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= sourceRows())
        return -1;
    if (isPassingThrough())
        return sourceRow;
    // The inverse of m_order, made at the first request after a rebuild: the order 2, 0, 1 gives
    // the positions 1, 2, 0.
    if (m_positions.empty()) {
        m_positions.assign(m_order.size(), -1);
        for (size_t position = 0; position < m_order.size(); ++position)
            m_positions[size_t(m_order[position])] = int(position);
    }
    return m_positions[size_t(sourceRow)];
}

int GridGroupProxy::sourceRowAtPosition(int position) const
{
    if (position < 0 || position >= sourceRows())
        return -1;
    return isPassingThrough() ? position : m_order[size_t(position)];
}

std::vector<int> GridGroupProxy::groupSourceRows(int row) const
{
    const int group = groupAt(row);
    if (group < 0)
        return {};
    const Group &g = m_groups[size_t(group)];
    // Includes the rows of subgroups and of closed groups, in sorted order.
    return std::vector<int>(m_order.begin() + g.first, m_order.begin() + g.end);
}

void GridGroupProxy::setGroupSummaries(int groupColumn, const QList<GridSummaryItem> &items)
{
    if (items.isEmpty())
        m_summaries.remove(groupColumn);
    else
        m_summaries.insert(groupColumn, items);
    summariesChanged();
}

void GridGroupProxy::setAllGroupSummaries(const QMap<int, QList<GridSummaryItem>> &summaries)
{
    m_summaries = summaries;
    summariesChanged();
}

// The groups stay; only their summaries are computed anew when shown.
void GridGroupProxy::summariesChanged()
{
    // Each group gets one empty slot per item of its column. groupSummaryValue indexes the slots
    // by item, so their number must follow every change of m_summaries.
    for (Group &group : m_groups)
        group.summaries.assign(size_t(m_summaries.value(m_columns.at(group.level)).size()), std::nullopt);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::DisplayRole });
}

QVariant GridGroupProxy::groupSummaryValue(int row, int item) const
{
    const int group = groupAt(row);
    if (group < 0)
        return QVariant();
    const Group &g = m_groups[size_t(group)];
    const QList<GridSummaryItem> items = m_summaries.value(m_columns.at(g.level));
    if (item < 0 || item >= items.size())
        return QVariant();
    // Fills the item for all groups of the level at once, so the next group asked finds its value
    // ready. m_groups does not grow there, so g stays valid.
    if (!g.summaries[size_t(item)])
        computeLevelSummary(g.level, item);
    return *g.summaries[size_t(item)];
}

// One pass fills the item for every group of the level, reading the rows in the order the data set stores them:
// reading them group by group jumps through the data set's memory and is several times slower. A count reads no
// values: it is the group's number of rows.
void GridGroupProxy::computeLevelSummary(int level, int item) const
{
    const GridSummaryItem summary = m_summaries.value(m_columns.at(level)).at(item);
    if (summary.kind == GridSummaryKind::Count) {
        for (const Group &group : m_groups)
            if (group.level == level)
                group.summaries[size_t(item)] = group.end - group.first;
        return;
    }
    // Leads from position to source row to base row, and notes for each base row the group of this
    // level that holds it. Base rows the source does not show stay at -1 and are not read.
    const QAbstractItemModel &base = *GridRowProxy::baseModelOf(source());
    const std::vector<int> baseRows = GridRowProxy::baseRowsOf(*source());
    std::vector<int> groupOfBaseRow(size_t(base.rowCount()), -1);
    for (size_t group = 0; group < m_groups.size(); ++group)
        if (m_groups[group].level == level)
            for (int position = m_groups[group].first; position < m_groups[group].end; ++position)
                groupOfBaseRow[size_t(baseRows[size_t(m_order[size_t(position)])])] = int(group);
    // One total for each group of all levels, so that the group's index can be used directly; only
    // those of this level are filled.
    std::vector<GridSummaryAccumulator> totals(m_groups.size(), GridSummaryAccumulator(summary.kind));
    std::vector<int> rowsRead;
    for (size_t row = 0; row < groupOfBaseRow.size(); ++row)
        if (groupOfBaseRow[row] >= 0)
            rowsRead.push_back(int(row));
    // The values arrive in the order of rowsRead, one per row, so counting the calls tells which
    // row and thus which group a value belongs to.
    size_t next = 0;
    GridReadColumn(base, summary.column, rowsRead,
        [&](const QVariant &value) { totals[size_t(groupOfBaseRow[size_t(rowsRead[next++])])].add(value); });
    for (size_t group = 0; group < m_groups.size(); ++group)
        if (m_groups[group].level == level)
            m_groups[group].summaries[size_t(item)] = totals[group].result();
}

QString GridGroupProxy::groupText(int row) const
{
    const int group = groupAt(row);
    if (group < 0)
        return QString();
    const Group &g = m_groups[size_t(group)];
    const int column = m_columns.at(g.level);
    // A group Bonn of the column City on level 1 reads "City : Bonn" after one indent of four
    // blanks, with any summaries in brackets behind it.
    QString text = LEVEL_INDENT.repeated(g.level) + source()->headerData(column, Qt::Horizontal).toString()
        + QStringLiteral(" : ") + valueText(g);
    const QList<GridSummaryItem> items = m_summaries.value(column);
    QStringList summaries;
    // The first group row shown may compute the item for its whole level here.
    for (int i = 0; i < items.size(); ++i)
        summaries << GridSummaryText(items.at(i), groupSummaryValue(row, i));
    if (!summaries.isEmpty())
        text += QStringLiteral(" (") + summaries.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

QVariant GridGroupProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !source())
        return QVariant();
    if (!isGroupRow(index.row()))
        return GridRowProxy::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
        // Every column answers, so the row's span may start at any column.
        return groupText(index.row());
    case Qt::DecorationRole:
        return QApplication::style()->standardIcon(
            isExpanded(index.row()) ? QStyle::SP_TitleBarUnshadeButton : QStyle::SP_TitleBarShadeButton);
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    // All other roles are empty, the value role among them: a group row has no value of its own.
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridGroupProxy::flags(const QModelIndex &index) const
{
    // Enabled and nothing more: a group row can be neither selected nor edited.
    return isGroupRow(index.row()) ? Qt::ItemIsEnabled : GridRowProxy::flags(index);
}

QVariant GridGroupProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A group row stands for no source row, so its row header is answered here and not passed on.
    if (orientation == Qt::Vertical && isGroupRow(section))
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    return GridRowProxy::headerData(section, orientation, role);
}
