/*
 * Writes a grid's column arrangement into an ini object and applies such a text to a grid again.
 * Storing goes column by column and then passes the section names on for the summaries. Restoring
 * first applies what concerns one column alone and collects its places in the view's orders;
 * positions, sorting and grouping follow once all columns are read, since they depend on the
 * columns together. Both directions need the list of column names to run parallel to the grid's
 * column numbers.
 */
#include "lib/grid/GridLayout.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridLayoutSummaries.h"
#include "lib/grid/GridLayoutValues.h"
#include "lib/grid/HeaderSectionWidth.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ini/ovkIniFile.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace {

constexpr int LAYOUT_VERSION = 1;
// Far beyond any screen, yet small enough that the header's sums of widths cannot overflow.
constexpr int MAX_LAYOUT_WIDTH = 100000;

QHeaderView *header(const TovkDBGrid &grid)
{
    return grid.view()->horizontalHeader();
}

const QString SORT_INDEX = QStringLiteral("SortIndex");
const QString SORT_ORDER = QStringLiteral("SortOrder");
const QString GROUP_INDEX = QStringLiteral("GroupIndex");
// The names stand in the order of Qt::SortOrder (ascending 0, descending 1), because the enum
// value is used as the index when writing and the index is cast back when reading.
const QStringList SORT_ORDER_NAMES = { QStringLiteral("Ascending"), QStringLiteral("Descending") };

// What of a column applies to the view as a whole, in the order of the columns.
struct ColumnPlaces {
    int column = 0;
    // In the three places -1 means none; placedBy drops such columns, so a key that is missing or
    // unreadable leaves the column out of that order.
    int position = -1;
    int sortIndex = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int groupIndex = -1;
};

void writeSorting(const TovkDBGrid &grid, int column, const QString &section, TCustomIniFile &ini)
{
    const QList<GridSortColumn> sorted = grid.sortColumns();
    const auto it = std::find_if(sorted.cbegin(), sorted.cend(), [&](const auto &c) { return c.column == column; });
    // The rank in the sort list, not the column number: sorted by column 4 and then 2, column 4
    // gets 0, column 2 gets 1, and column 3 gets -1 and no SortOrder.
    ini.WriteInteger(section, SORT_INDEX, it == sorted.cend() ? -1 : int(it - sorted.cbegin()));
    if (it != sorted.cend())
        ini.WriteString(section, SORT_ORDER, SORT_ORDER_NAMES.value(int(it->order)));
    ini.WriteInteger(section, GROUP_INDEX, int(grid.groupColumns().indexOf(column)));
}

void writeColumn(const TovkDBGrid &grid, int column, const QString &section, TCustomIniFile &ini)
{
    const QHeaderView *h = header(grid);
    ini.WriteString(section, QStringLiteral("Caption"),
        layoutQuoted(grid.dataModel()->headerData(column, Qt::Horizontal).toString()));
    ini.WriteInteger(section, QStringLiteral("Index"), h->visualIndex(column));
    ini.WriteInteger(section, QStringLiteral("Width"), headerSectionWidth(*header(grid), column));
    ini.WriteBool(section, QStringLiteral("Visible"), !h->isSectionHidden(column));
    writeSorting(grid, column, section, ini);
}

// Applies caption, width and visibility; returns the places of the column in the view's orders.
ColumnPlaces readColumn(TovkDBGrid &grid, int column, const LayoutSectionReader &reader)
{
    if (reader.has(QStringLiteral("Caption")))
        grid.dataModel()->setHeaderData(column, Qt::Horizontal, reader.text(QStringLiteral("Caption")));
    int width = 0;
    if (reader.integer(QStringLiteral("Width"), 0, MAX_LAYOUT_WIDTH, &width))
        grid.view()->setColumnWidth(column, width);
    bool visible = true;
    if (reader.flag(QStringLiteral("Visible"), &visible))
        grid.view()->setColumnHidden(column, !visible);
    ColumnPlaces places;
    places.column = column;
    // No upper limit is needed here: a position is clamped when the column is moved, and of the
    // sort and group indexes only their relative order counts.
    constexpr int ANY = std::numeric_limits<int>::max();
    reader.integer(QStringLiteral("Index"), 0, ANY, &places.position);
    reader.integer(SORT_INDEX, -1, ANY, &places.sortIndex);
    int order = 0;
    // The direction is read only for a sorted column; without a readable one it stays ascending.
    if (places.sortIndex >= 0 && reader.choice(SORT_ORDER, SORT_ORDER_NAMES, &order))
        places.sortOrder = Qt::SortOrder(order);
    reader.integer(GROUP_INDEX, -1, ANY, &places.groupIndex);
    return places;
}

// The columns with a place in the order given by member, in that order.
QList<ColumnPlaces> placedBy(QList<ColumnPlaces> columns, int ColumnPlaces::*member)
{
    // Gaps do no harm: the indexes 5, -1 and 2 leave two columns, the one with 2 before the one
    // with 5. Equal indexes keep the order of the column numbers, as the sort is stable.
    columns.removeIf([&](const ColumnPlaces &c) { return c.*member < 0; });
    std::stable_sort(
        columns.begin(), columns.end(), [&](const auto &a, const auto &b) { return a.*member < b.*member; });
    return columns;
}

// Columns are moved in the order of their stored positions, so each move leaves the earlier ones in place.
void applyPositions(TovkDBGrid &grid, const QList<ColumnPlaces> &columns)
{
    // From the order A, B, C with the stored positions C = 0, A = 1, B = 2, moving C to 0 gives C,
    // A, B, and the two moves after it change nothing.
    for (const ColumnPlaces &c : placedBy(columns, &ColumnPlaces::position))
        moveGridColumn(grid, c.column, c.position);
}

void applySortingAndGrouping(TovkDBGrid &grid, const QList<ColumnPlaces> &columns)
{
    QList<GridSortColumn> sorting;
    for (const ColumnPlaces &c : placedBy(columns, &ColumnPlaces::sortIndex))
        sorting << GridSortColumn { c.column, c.sortOrder };
    // Set even when the list is empty, so a layout without sorted columns clears the grid's
    // present sorting; the grouping below works the same way.
    grid.setSortColumns(sorting);
    QList<int> grouping;
    for (const ColumnPlaces &c : placedBy(columns, &ColumnPlaces::groupIndex))
        grouping << c.column;
    grid.setGroupColumns(grouping);
}

// The sections of the text under the view's column prefix that no column of the grid has.
void warnUnknownColumns(
    const TovkDBGrid &grid, const QStringList &columnSections, const QString &viewSection, const TCustomIniFile &ini)
{
    // A column section is recognised by this prefix, and the warning names only what follows it,
    // the field.
    const QString prefix = viewSection + QStringLiteral("_Col_");
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : std::as_const(sections)) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive) || columnSections.contains(section, Qt::CaseInsensitive))
            continue;
        IntWarning(QStringLiteral("TovkDBGrid.SetLayout : Die Spalte '") + section.mid(prefix.size())
                + QStringLiteral("' wurde nicht in der aktuellen Spaltenliste gefunden"),
            &grid);
    }
}

QStringList sectionsOf(const TovkDBGrid &grid, const QStringList &columnNames)
{
    QStringList sections;
    for (const QString &name : columnNames)
        sections << gridLayoutFormPrefix(grid) + name;
    return sections;
}

} // namespace

QString gridLayoutFormPrefix(const TovkDBGrid &Grid)
{
    const QWidget *form = ctrlGetForm(&Grid);
    return form && !form->objectName().isEmpty() ? form->objectName() + QLatin1Char('.') : QString();
}

QString gridLayoutViewSection(const TovkDBGrid &Grid, const QString &Path)
{
    return gridLayoutFormPrefix(Grid) + Path;
}

void storeGridView(const TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, TCustomIniFile &Ini)
{
    const QString view = gridLayoutViewSection(Grid, Path);
    Ini.WriteInteger(view, QStringLiteral("Version"), LAYOUT_VERSION);
    Ini.WriteBool(view, QStringLiteral("ShowGroupPanel"), Grid.ShowGroupPanel());
    QStringList sections = sectionsOf(Grid, ColumnNames);
    // The index in the list is the column's number in the model, whatever its place on the screen.
    for (int column = 0; column < sections.size(); ++column) {
        try {
            writeColumn(Grid, column, sections.at(column), Ini);
        } catch (const EIniFileException &e) {
            // A field name that cannot name a section: the other columns are still stored.
            Ini.EraseSection(sections.at(column));
            // Emptied rather than removed, so that the later entries keep their column numbers
            // when the list goes to the summaries.
            sections[column].clear();
            IntWarning(QStringLiteral("TovkDBGrid.GetLayout : ") + e.message(), &Grid);
        }
    }
    storeGridSummaries(Grid, sections, Ini);
}

void restoreGridView(TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, const TCustomIniFile &Ini)
{
    const QStringList sections = sectionsOf(Grid, ColumnNames);
    QList<ColumnPlaces> columns;
    // A column without a section keeps its caption, width and visibility and takes no part in the
    // orders applied below.
    for (int column = 0; column < sections.size(); ++column)
        if (Ini.SectionExists(sections.at(column)))
            columns << readColumn(Grid, column, LayoutSectionReader(&Grid, Ini, sections.at(column)));
    applyPositions(Grid, columns);
    const QString view = gridLayoutViewSection(Grid, Path);
    warnUnknownColumns(Grid, sections, view, Ini);
    // The orders, sums and the group-by box belong to the view: a text without its section leaves them.
    if (!Ini.SectionExists(view))
        return;
    applySortingAndGrouping(Grid, columns);
    restoreGridSummaries(Grid, sections, Ini);
    // The box is changed only if the key holds a readable flag; otherwise it stays as it is.
    bool showGroupPanel = false;
    if (LayoutSectionReader(&Grid, Ini, view).flag(QStringLiteral("ShowGroupPanel"), &showGroupPanel))
        Grid.setShowGroupPanel(showGroupPanel);
}

bool readLayoutWidth(const QString &Text, int *Width)
{
    // Blanks around the number are accepted, so " 120 " gives 120, while "12px", "-5" and "100001"
    // are refused. On refusal *Width keeps its former value.
    bool ok = false;
    const int width = Text.trimmed().toInt(&ok);
    if (!ok || width < 0 || width > MAX_LAYOUT_WIDTH)
        return false;
    *Width = width;
    return true;
}

void moveGridColumn(TovkDBGrid &Grid, int Column, int Position)
{
    QHeaderView *h = header(Grid);
    // This check also ensures at least one column, so the upper bound of the clamping below cannot
    // drop under 0.
    if (Column < 0 || Column >= h->count())
        return;
    // moveSection works on places on the screen, hence the translation of the column number by
    // visualIndex. With 5 columns, a Position of 9 becomes 4, the last place.
    h->moveSection(h->visualIndex(Column), qBound(0, Position, h->count() - 1));
}
