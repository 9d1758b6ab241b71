/*
 * Saves the footer and group summary items of a grid to an ini file and rebuilds them from it.
 * Storing walks the grid's items and finds the section by column. Restoring goes the other way: it
 * walks the sections, collects the items in local lists and hands them to the grid only at the
 * end. The number in a key carries the order of the items, so both directions must build keys
 * alike, which the shared names and key() ensure.
 */
#include "lib/grid/GridLayoutSummaries.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridLayoutValues.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"
#include "platform/ini/ovkIniFile.h"

#include <algorithm>

namespace {

// In the order of GridSummaryKind.
const QStringList KIND_NAMES = { QStringLiteral("Count"), QStringLiteral("Sum"), QStringLiteral("Min"),
    QStringLiteral("Max"), QStringLiteral("Average") };

const QString FOOTER = QStringLiteral("FooterSummary");
const QString GROUP = QStringLiteral("GroupSummary");
const QString FORMAT = QStringLiteral("Format");
const QString FIELD = QStringLiteral("Field");

// With an empty part this is the key of the kind: GroupSummary and 2 give GroupSummary2, with the
// part Field GroupSummaryField2.
QString key(const QString &prefix, const QString &part, int number)
{
    return prefix + part + QString::number(number);
}

void writeItem(
    TCustomIniFile &ini, const QString &section, const QString &prefix, int number, const GridSummaryItem &item)
{
    ini.WriteString(section, key(prefix, QString(), number), KIND_NAMES.value(int(item.kind)));
    // An empty format gets no key. readItem reads the missing key as an empty text, so the item
    // comes back the same.
    if (!item.format.isEmpty())
        ini.WriteString(section, key(prefix, FORMAT, number), layoutQuoted(item.format));
}

// Kind and format of item number n; false when the kind cannot be read.
bool readItem(const LayoutSectionReader &reader, const QString &prefix, int number, GridSummaryItem *item)
{
    int kind = 0;
    if (!reader.choice(key(prefix, QString(), number), KIND_NAMES, &kind))
        return false;
    // choice gives the position in KIND_NAMES, so a kind added to the enum needs its name at the
    // same position there.
    item->kind = GridSummaryKind(kind);
    item->format = reader.text(key(prefix, FORMAT, number));
    return true;
}

QString fieldNameOf(const TovkDBGrid &grid, int column)
{
    const TField *field = grid.dataModel() ? grid.dataModel()->fieldAt(column) : nullptr;
    return field ? field->FieldName() : QString();
}

void storeGroupItems(
    const TovkDBGrid &grid, const QString &section, const QList<GridSummaryItem> &items, TCustomIniFile &ini)
{
    for (int n = 0; n < items.size(); ++n) {
        writeItem(ini, section, GROUP, n, items.at(n));
        ini.WriteString(section, key(GROUP, FIELD, n), fieldNameOf(grid, items.at(n).column));
    }
}

QList<GridSummaryItem> readGroupItems(const TovkDBGrid &grid, const LayoutSectionReader &reader)
{
    // GroupSummaryField0 and GroupSummaryFormat0 start with the same prefix, but numberedKeys
    // drops them because the rest is not a number. Gaps in the numbers do no harm, as only their
    // order counts.
    QList<int> numbers = reader.numberedKeys(GROUP);
    std::sort(numbers.begin(), numbers.end());
    QList<GridSummaryItem> items;
    for (const int n : std::as_const(numbers)) {
        GridSummaryItem item;
        const QString field = reader.text(key(GROUP, FIELD, n));
        item.column = grid.FindColumnByFieldName(field, false);
        if (item.column < 0) {
            IntWarning(QStringLiteral("TovkDBGrid.SetLayout : Die Spalte '") + field
                    + QStringLiteral("' wurde nicht in der aktuellen Spaltenliste gefunden"),
                &grid);
            continue;
        }
        if (readItem(reader, GROUP, n, &item))
            items << item;
    }
    return items;
}

} // namespace

void storeGridSummaries(const TovkDBGrid &Grid, const QStringList &ColumnSections, TCustomIniFile &Ini)
{
    const QList<GridSummaryItem> footer = Grid.footerSummaryItems();
    // n counts over the whole footer and not per column, so that restoring can interleave the
    // columns again. An item whose column has no section is skipped and leaves a gap.
    for (int n = 0; n < footer.size(); ++n)
        if (const QString section = ColumnSections.value(footer.at(n).column); !section.isEmpty())
            writeItem(Ini, section, FOOTER, n, footer.at(n));
    const QMap<int, QList<GridSummaryItem>> groups = Grid.allGroupSummaryItems();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (const QString section = ColumnSections.value(it.key()); !section.isEmpty())
            storeGroupItems(Grid, section, it.value(), Ini);
}

void restoreGridSummaries(TovkDBGrid &Grid, const QStringList &ColumnSections, const TCustomIniFile &Ini)
{
    QList<std::pair<int, GridSummaryItem>> footer;
    QMap<int, QList<GridSummaryItem>> groups;
    // The present group columns start with an empty list, so that a column without items in the
    // layout loses its old ones in the last loop.
    for (const int column : Grid.allGroupSummaryItems().keys())
        groups.insert(column, {});
    for (int column = 0; column < ColumnSections.size(); ++column) {
        const LayoutSectionReader reader(&Grid, Ini, ColumnSections.at(column));
        for (const int n : reader.numberedKeys(FOOTER)) {
            GridSummaryItem item;
            item.column = column;
            if (readItem(reader, FOOTER, n, &item))
                footer.append({ n, item });
        }
        const QList<GridSummaryItem> items = readGroupItems(Grid, reader);
        if (!items.isEmpty())
            groups.insert(column, items);
    }
    // Merges the columns into one footer order: with FooterSummary2 in column 0 and FooterSummary0
    // in column 3, the item of column 3 comes first. On equal numbers the stable sort keeps the
    // column order.
    std::stable_sort(footer.begin(), footer.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<GridSummaryItem> footerItems;
    for (const auto &entry : std::as_const(footer))
        footerItems << entry.second;
    Grid.setFooterSummaryItems(footerItems);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        Grid.setGroupSummaryItems(it.key(), it.value());
}
