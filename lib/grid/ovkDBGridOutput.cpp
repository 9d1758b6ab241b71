// The data grid's output: printing, the preview and saving into a file, each of the columns and rows it shows.
#include "lib/grid/GridClipboard.h"
#include "lib/grid/GridPrinting.h"
#include "lib/grid/GridProxyChain.h"
#include "lib/grid/GridSaveToFile.h"
#include "lib/grid/IdFieldLabel.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMap>
#include <QTableView>

// Walks the record positions of the proxy chain and translates each into a row of the data set, so
// the list follows the grid's filter and sorting. Printing, saving and the debug listing take
// their order from it.
QList<int> TovkDBGrid::shownRecordRows() const
{
    const int count = m_chain->recordCount();
    QList<int> rows;
    rows.reserve(count);
    for (int position = 0; position < count; ++position)
        rows << m_chain->sourceRowAtPosition(position);
    return rows;
}

// Without a selection the focused record counts as the selected one.
QList<int> TovkDBGrid::selectedOrFocusedRecordRows() const
{
    const QList<int> selected = selectedSourceRows();
    const int focused = model()->currentRow();
    // With neither a selection nor a current record, the empty selection itself is returned and
    // the export has no rows.
    if (!selected.isEmpty() || focused < 0)
        return selected;
    return { focused };
}

// The view's proxies keep the data-set model's columns, so the data-set rows are read from that model directly.
GridExportSource TovkDBGrid::exportSource(const QList<int> &rows) const
{
    GridExportSource source;
    const QAbstractItemModel *shown = model();
    const QHeaderView *header = m_view->horizontalHeader();
    source.model = shown;
    // Runs over visual positions, so that the output has the columns in the order on screen. If
    // column 2 was dragged to the front, logicalIndex(0) is 2 and it is appended first, still with
    // its logical number, which is needed to read the model.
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
    // Both lists are handed over, and GridPrintRows decides which rows are printed. Preview makes
    // the same call, so that it shows what Print would put out.
    if (checkOk("Print"))
        GridPrint(exportSource(GridPrintRows(shownRecordRows(), selectedSourceRows())), this);
}

void TovkDBGrid::Preview()
{
    if (checkOk("Preview"))
        GridPreview(exportSource(GridPrintRows(shownRecordRows(), selectedSourceRows())), this);
}

// Returns -1 if checkOk refuses, in which case blankedCharacters is not written; otherwise the
// result of GridSave2File. _All takes the shown records, else the selection or the focused record.
int TovkDBGrid::save2File(const QString &_sFileName, int _Typ, bool _All, bool _CellFormats, int *blankedCharacters)
{
    if (!checkOk("save2File"))
        return -1;
    GridExportSource source = exportSource(_All ? shownRecordRows() : selectedOrFocusedRecordRows());
    source.cellFormats = _CellFormats;
    return GridSave2File(source, _sFileName, _Typ, QStringLiteral("TovkDBGrid"), blankedCharacters);
}

void TovkDBGrid::copySelectedCells()
{
    if (!checkOk("copySelectedCells"))
        return;
    const QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    // Without selected cells the request goes to CopySelectedCellContent, and the clipboard is not
    // overwritten with an empty text here.
    if (cells.isEmpty()) {
        CopySelectedCellContent(true);
        return;
    }
    // The selection model gives no useful order. The nested maps sort by view row and then by
    // visual column: cells picked as row 5 before row 2 are still copied with row 2 first.
    QMap<int, QMap<int, QString>> rows;
    for (const QModelIndex &cell : cells) {
        if (!m_view->isColumnHidden(cell.column()))
            rows[cell.row()][m_view->horizontalHeader()->visualIndex(cell.column())]
                = ClipboardCell(cell.data().toString());
    }
    QStringList lines;
    for (const QMap<int, QString> &row : std::as_const(rows))
        lines << row.values().join(u'\t');
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

// Copies the grid's captions and column visibility to the data set's fields, so an export that
// works on the fields matches the grid. The fields keep these values afterwards. Columns without a
// field are skipped.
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
    // Runs after the loop, which would otherwise overwrite any label changed here.
    AdjustIdFieldLabel(model()->dataSource());
}
