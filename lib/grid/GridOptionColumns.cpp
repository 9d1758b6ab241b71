/*
 * Gives a grid and a tree list one common interface for reading and changing their columns. The
 * two factories supply the header and four functions for what differs: field, caption, setting a
 * caption and the permission to configure. Width, visibility and order come straight from the
 * header. Callers pass positions, and each access turns them into model columns through columnAt.
 */
#include "lib/grid/GridOptionColumns.h"

#include "lib/grid/GridColumnTags.h"
#include "lib/grid/HeaderSectionWidth.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

// The functions keep the model pointer and a reference to the grid, so the object must not outlive
// them and does not follow a later change of model.
GridOptionColumns GridOptionColumns::ofGrid(TovkDBGrid &Grid)
{
    DataSetTableModel *model = Grid.dataModel();
    return GridOptionColumns(Grid.view()->horizontalHeader(),
        { [model](int Column) { return model ? model->fieldAt(Column) : nullptr; },
            [model](int Column) { return model->headerData(Column, Qt::Horizontal).toString(); },
            [model](int Column, const QString &Caption) { model->setHeaderData(Column, Qt::Horizontal, Caption); },
            [&Grid](int Column) { return gridColumnTag(&Grid, Column) != GRID_COLUMN_NOT_CONFIGURABLE; } });
}

GridOptionColumns GridOptionColumns::ofTree(TovkDBTreeList &Tree)
{
    DataSetTreeModel *model = Tree.treeModel();
    return GridOptionColumns(Tree.view()->header(),
        { [model](int Column) { return model->fieldAt(Column); },
            [model](int Column) { return model->headerData(Column, Qt::Horizontal).toString(); },
            [model](int Column, const QString &Caption) {
                TField *field = model->fieldAt(Column);
                // An unchanged caption returns early, so neither the field nor the views are
                // bothered.
                if (!field || field->DisplayName() == Caption)
                    return;
                field->setDisplayLabel(Caption);
                // The label was changed on the field and not through the model, so the model has
                // to announce it for the views to read the header again.
                Q_EMIT model->headerDataChanged(Qt::Horizontal, Column, Column);
            },
            [](int) { return true; } });
}

GridOptionColumns::GridOptionColumns(QHeaderView *Header, Access Columns)
    : m_header(Header)
    , m_columns(std::move(Columns))
{
}

int GridOptionColumns::count() const
{
    // Hidden columns count too, so positions run over all of them.
    return m_header->count();
}

int GridOptionColumns::columnAt(int Position) const
{
    // If the user has dragged model column 2 to the front, position 0 gives 2. The result changes
    // with each move and should not be kept.
    return m_header->logicalIndex(Position);
}

bool GridOptionColumns::configurable(int Position) const
{
    return m_columns.configurable(columnAt(Position));
}

QString GridOptionColumns::fieldName(int Position) const
{
    const TField *field = m_columns.fieldAt(columnAt(Position));
    return field ? field->FieldName() : QString();
}

QString GridOptionColumns::caption(int Position) const
{
    return m_columns.caption(columnAt(Position));
}

int GridOptionColumns::width(int Position) const
{
    // The header's own sectionSize would be 0 for a hidden column.
    return headerSectionWidth(*m_header, columnAt(Position));
}

bool GridOptionColumns::visible(int Position) const
{
    return !m_header->isSectionHidden(columnAt(Position));
}

void GridOptionColumns::setCaption(int Position, const QString &Caption)
{
    m_columns.setCaption(columnAt(Position), Caption);
}

void GridOptionColumns::setWidth(int Position, int Width)
{
    // Qt accepts a size of 0, which would leave a column that cannot be seen and yet does not
    // count as hidden.
    if (Width > 0)
        m_header->resizeSection(columnAt(Position), Width);
}

void GridOptionColumns::setVisible(int Position, bool Visible)
{
    // A hidden section keeps its place in the header, so the positions of the other columns do not
    // shift.
    m_header->setSectionHidden(columnAt(Position), !Visible);
}
