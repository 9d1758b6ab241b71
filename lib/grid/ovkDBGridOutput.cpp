// The data grid's output: printing, the preview and saving into a file, each of the columns and rows it shows.
#include "lib/grid/GridPrinting.h"
#include "lib/grid/GridSaveToFile.h"
#include "lib/grid/IdFieldLabel.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QTableView>

QList<int> TovkDBGrid::shownViewRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_view->model()->rowCount(); ++row) {
        if (!m_view->isRowHidden(row))
            rows << row;
    }
    return rows;
}

// Without a selection the focused record counts as the selected one.
QList<int> TovkDBGrid::selectedOrFocusedViewRows() const
{
    const QList<int> selected = selectedViewRows();
    if (!selected.isEmpty() || focusedRow() < 0)
        return selected;
    return { focusedRow() };
}

GridExportSource TovkDBGrid::exportSource(const QList<int> &rows) const
{
    GridExportSource source;
    const QAbstractItemModel *shown = m_view->model();
    const QHeaderView *header = m_view->horizontalHeader();
    source.model = shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            source.columns.append({ logical, shown->headerData(logical, Qt::Horizontal).toString() });
    }
    source.rows = rows;
    source.title = ovkReportTitle;
    return source;
}

void TovkDBGrid::Print()
{
    if (checkOk("Print"))
        GridPrint(exportSource(GridPrintRows(shownViewRows(), selectedViewRows())), this);
}

void TovkDBGrid::Preview()
{
    if (checkOk("Preview"))
        GridPreview(exportSource(GridPrintRows(shownViewRows(), selectedViewRows())), this);
}

int TovkDBGrid::save2File(const QString &_sFileName, int _Typ, bool _All)
{
    if (!checkOk("save2File"))
        return -1;
    const QList<int> rows = _All ? shownViewRows() : selectedOrFocusedViewRows();
    return GridSave2File(exportSource(rows), _sFileName, _Typ, QStringLiteral("TovkDBGrid"));
}

void TovkDBGrid::PrepareForExport()
{
    if (!checkOk("PrepareForExport"))
        return;
    for (int column = 0; column < model()->columnCount(); ++column) {
        TField *field = model()->fieldAt(column);
        if (!field)
            continue;
        field->setDisplayLabel(model()->headerData(column, Qt::Horizontal).toString());
        field->setVisible(!m_view->isColumnHidden(column));
    }
    AdjustIdFieldLabel(model()->dataSource());
}
