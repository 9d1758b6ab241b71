/*
 * Writes a tree view's column state to an ini store and applies it again. Sections are numbered by
 * model column when stored, but restoring finds the column by field name, so a layout still fits
 * after columns have been added or reordered. Visibility and width are set while reading;
 * positions are gathered and applied in a second pass. Restoring does not look at the version,
 * which callers can read through treeLayoutVersion.
 */
#include "lib/grid/TreeListLayoutStore.h"

#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/Field.h"
#include "platform/ini/ovkIniFile.h"

#include <QHeaderView>
#include <QMap>
#include <QTreeView>

namespace {

const QString MAIN = QStringLiteral("Main");

QString columnSection(int column)
{
    return QStringLiteral("Column%1").arg(column);
}

int columnOfField(const DataSetTreeModel &Model, const QString &fieldName)
{
    // Columns without a field are passed over, and the first match wins if two columns share a
    // field name.
    for (int c = 0; c < Model.columnCount(); ++c)
        if (Model.fieldAt(c) && Model.fieldAt(c)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

void storeTreeLayout(const QTreeView &View, const DataSetTreeModel &Model, TCustomIniFile &Ini)
{
    const QHeaderView &header = *View.header();
    Ini.WriteInteger(MAIN, QStringLiteral("Version"), TREE_LAYOUT_VERSION);
    Ini.WriteInteger(MAIN, QStringLiteral("ColumnCount"), Model.columnCount());
    for (int c = 0; c < Model.columnCount(); ++c) {
        const QString section = columnSection(c);
        Ini.WriteString(
            section, QStringLiteral("FieldName"), Model.fieldAt(c) ? Model.fieldAt(c)->FieldName() : QString());
        // The place on screen is stored, which differs from c once the user has moved columns.
        Ini.WriteInteger(section, QStringLiteral("Position"), header.visualIndex(c));
        // The header reports 0 for a hidden section, and restoring ignores a width of 0.
        Ini.WriteInteger(section, QStringLiteral("Width"), header.sectionSize(c));
        Ini.WriteBool(section, QStringLiteral("Visible"), !header.isSectionHidden(c));
    }
}

QString treeLayoutVersion(const TCustomIniFile &Ini)
{
    return Ini.ReadString(MAIN, QStringLiteral("Version"), QString());
}

void restoreTreeLayout(QTreeView &View, const DataSetTreeModel &Model, const TCustomIniFile &Ini)
{
    QHeaderView &header = *View.header();
    // The map keeps its keys in ascending order, which the moves at the end rely on. Of two
    // columns stored with the same position the later one replaces the earlier, which is then not
    // moved itself.
    QMap<int, int> columnAtPosition;
    // Each stored column has a section: a larger count in a damaged text is not walked up to.
    QStringList sections;
    Ini.ReadSections(sections);
    // With a stored count of 1000000 and five sections the loop runs five times; a missing count
    // gives 0 and restores nothing.
    const int count = qMin(Ini.ReadInteger(MAIN, QStringLiteral("ColumnCount"), 0), int(sections.size()));
    for (int i = 0; i < count; ++i) {
        const QString section = columnSection(i);
        const int column = columnOfField(Model, Ini.ReadString(section, QStringLiteral("FieldName"), QString()));
        if (column < 0)
            continue;
        // Visibility comes before the width: for a hidden section the header remembers the new
        // size and uses it when the section is shown again.
        header.setSectionHidden(column, !Ini.ReadBool(section, QStringLiteral("Visible"), true));
        const int width = Ini.ReadInteger(section, QStringLiteral("Width"), -1);
        if (width > 0)
            header.resizeSection(column, width);
        // Without a stored position the column's present place is used.
        columnAtPosition.insert(
            Ini.ReadInteger(section, QStringLiteral("Position"), header.visualIndex(column)), column);
    }
    // Lowest positions first, so that each move leaves the places already given untouched.
    for (auto it = columnAtPosition.cbegin(); it != columnAtPosition.cend(); ++it)
        if (it.key() >= 0 && it.key() < header.count())
            header.moveSection(header.visualIndex(it.value()), it.key());
}
