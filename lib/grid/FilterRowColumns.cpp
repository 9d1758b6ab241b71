/*
 * Reads the shown columns of one grid into a list of plain entries and writes such a list onto
 * another grid. gridColumns walks the header by shown position, and applyColumnsToGrid pairs entry
 * and position by index, so the order of the list carries the alignment. With ColPosChanged each
 * position is first bound to the entry's field; without it, whatever column stands there takes the
 * entry's look.
 */
#include "lib/grid/FilterRowColumns.h"

#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QTableView>

namespace {

DataSetTableModel *modelOf(const TovkDBGrid *Grid)
{
    return Grid->dataModel();
}

void setCaption(DataSetTableModel *Model, int Column, const QString &Caption)
{
    TField *field = Model->fieldAt(Column);
    // An unchanged caption sends no header signal, so aligning again causes no needless repaint.
    if (!field || field->DisplayName() == Caption)
        return;
    field->setDisplayLabel(Caption);
    Q_EMIT Model->headerDataChanged(Qt::Horizontal, Column, Column);
}

// Moves the field's column to the shown position and gives it the entry's editing.
void bindPosition(TovkDBGrid *Grid, int Position, const FilterRowColumn &Column)
{
    const int logical = Grid->FindColumnByFieldName(Column.FieldName, false);
    if (logical < 0)
        return;
    QHeaderView *header = Grid->view()->horizontalHeader();
    // moveSection works on visual indexes, hence the translation from the logical one. A move
    // shifts the sections between the old and the new place.
    header->moveSection(header->visualIndex(logical), Position);
    if (!Grid->isFilterGrid())
        return;
    if (Column.CheckBox)
        SetFilterCheckColumn(Grid, logical);
    else
        SetPlainColumn(Grid, logical);
}

} // namespace

QList<FilterRowColumn> gridColumns(const TovkDBGrid *Grid)
{
    QList<FilterRowColumn> columns;
    const DataSetTableModel *model = Grid ? modelOf(Grid) : nullptr;
    if (!model)
        return columns;
    const QTableView *view = Grid->view();
    const QHeaderView *header = view->horizontalHeader();
    for (int position = 0; position < header->count(); ++position) {
        const int logical = header->logicalIndex(position);
        const TField *field = model->fieldAt(logical);
        // Skipped columns leave no gap, so an entry's index can be smaller than its header
        // position.
        if (!field)
            continue;
        columns.append({ field->FieldName(), field->DisplayName(), header->sectionSize(logical),
            !view->isColumnHidden(logical), IsCheckBoxColumn(Grid, logical) });
    }
    return columns;
}

void applyColumnsToGrid(TovkDBGrid *Grid, const QList<FilterRowColumn> &Columns, bool ColPosChanged)
{
    DataSetTableModel *model = modelOf(Grid);
    if (!model)
        return;
    QTableView *view = Grid->view();
    const int count = qMin(int(Columns.size()), model->columnCount());
    for (int position = 0; position < count; ++position) {
        const FilterRowColumn &column = Columns.at(position);
        if (ColPosChanged)
            bindPosition(Grid, position, column);
        // Looked up only after bindPosition, since a move changes which column stands at this
        // position.
        const int logical = view->horizontalHeader()->logicalIndex(position);
        view->setColumnHidden(logical, !column.Visible);
        // A hidden column was read with width 0; passing that on would collapse the column.
        if (column.Visible && column.Width > 0)
            view->setColumnWidth(logical, column.Width);
        setCaption(model, logical, column.Caption);
    }
}
