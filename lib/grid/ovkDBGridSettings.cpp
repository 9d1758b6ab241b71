// The data grid's view settings and diagnostics: flat look, list paper, cell lines, column editors, clearing, the
// colour on entering and the debug listing of its records.
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Added once to the height of all text lines of a row, not per line.
constexpr int CELL_MARGIN = 4;
// QHeaderView's own limit of a section.
constexpr int UNLIMITED_SECTION = 1048575;
const QString DEBUG_KIND = QStringLiteral("DEBUG");

void debugLine(const QString &text)
{
    WriteLogLine(text, DEBUG_KIND);
}

} // namespace

// Qt reports a widget as visible only if its parents are too, so the answer is also false while
// the grid itself is not shown. The same goes for the horizontal bar.
bool TovkDBGrid::isVScrollBarVisible() const
{
    return m_view->verticalScrollBar()->isVisible();
}

bool TovkDBGrid::isHScrollBarVisible() const
{
    return m_view->horizontalScrollBar()->isVisible();
}

// The flat look has no field of its own; it is read back from the frame's shadow. The setter
// therefore has to change the shadow together with the shape.
bool TovkDBGrid::ovkFlatMode() const
{
    return m_view->frameShadow() == QFrame::Plain;
}

void TovkDBGrid::setovkFlatMode(bool Value)
{
    m_view->setFrameShape(Value ? QFrame::Box : QFrame::StyledPanel);
    m_view->setFrameShadow(Value ? QFrame::Plain : QFrame::Sunken);
}

// Only painting depends on the flag here, so a repaint of the viewport is requested and no rows
// are laid out again.
void TovkDBGrid::setovkShowListpaper(bool Value)
{
    fovkShowListpaper = Value;
    m_view->viewport()->update();
}

void TovkDBGrid::setovkCellTextMaxLineCount(int Value)
{
    fovkCellTextMaxLineCount = Value;
    applyCellTextMaxLineCount();
}

// A row grows with its text (auto height) only up to the line count.
void TovkDBGrid::applyCellTextMaxLineCount()
{
    QHeaderView *rows = m_view->verticalHeader();
    const int lines = fovkCellTextMaxLineCount;
    // With 3 lines and a line spacing of 16 pixels the limit is 3 * 16 + 4 = 52.
    const int limit = lines * m_view->fontMetrics().lineSpacing() + CELL_MARGIN;
    // The maximum does not fall below the default row height: one line gives 1 * 16 + 4 = 20, but
    // with a default of 30 the limit is 30. A count of zero or less lifts the limit.
    rows->setMaximumSectionSize(lines > 0 ? qMax(limit, rows->defaultSectionSize()) : UNLIMITED_SECTION);
}

// The value -1 means that no colour has been taken yet. Later entries keep the first one, even if
// the palette has changed since.
void TovkDBGrid::DoEnter()
{
    if (clStdColor == -1)
        clStdColor = qColorToColor(m_view->palette().color(QPalette::Base));
}

int TovkDBGrid::SelfTest(int)
{
    return 0;
}

// Takes the grid back to an empty state: summaries, grouping, columns, filter and options. Updates
// are off meanwhile, so the steps in between are not painted.
void TovkDBGrid::Clear()
{
    if (!checkOk("Clear"))
        return;
    m_view->setUpdatesEnabled(false);
    // The keys are a copy, so the loop is not disturbed when each call changes the map they came
    // from.
    for (const int groupColumn : allGroupSummaryItems().keys())
        setGroupSummaryItems(groupColumn, {});
    // Group summaries and grouping refer to columns by number, so they are taken away while the
    // columns still exist.
    setGroupColumns({});
    DeleteColumns();
    setFooterSummaryItems({});
    clearAutoFilter();
    SetDefaultOptions();
    m_view->setUpdatesEnabled(true);
}

void TovkDBGrid::setGridColumnMemoProperties()
{
    if (!checkOk("setGridColumnMemoProperties"))
        return;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const TField *field = model()->fieldAt(column);
        // A delegate already set for a column is kept. Repeated calls therefore add editors only
        // to columns that have none yet.
        if (!field || m_view->itemDelegateForColumn(column))
            continue;
        if (const auto kind = gridColumnEditorKind(field->DataType()))
            m_view->setItemDelegateForColumn(column, createGridColumnEditor(*kind, m_view));
    }
}

// Writes two listings to the log: the rows of the view as they stand, then the shown records in
// their order. It does nothing without a debug log window. An unknown field name is no error; the
// texts just stay empty.
void TovkDBGrid::DebugGrid(const QString &sInfoFieldName)
{
    if (!FindDebugLogWindow() || !checkOk("DebugGrid"))
        return;
    const TDataSet *ds = dataSet();
    const TField *field = ds->FindField(sInfoFieldName);
    debugLine(QStringLiteral("debug Grid ") + objectName() + QStringLiteral(" View: ") + m_view->objectName()
        + QStringLiteral(" - ") + QLatin1String(m_view->metaObject()->className()));
    debugLine(QStringLiteral("Visible Records"));
    const QAbstractItemModel *shown = m_view->model();
    for (int index = 0; index < shown->rowCount(); ++index) {
        const QModelIndex node = shown->index(index, 0);
        const int recordIndex = dataRowOf(node);
        // A view row without a record behind it, such as a group row, is logged with its negative
        // number, as there is no key or text to read.
        if (recordIndex < 0) {
            debugLine(QStringLiteral("grid row: %1/%2").arg(index).arg(recordIndex));
            continue;
        }
        debugLine(QStringLiteral("data row: %1/%2 ").arg(index).arg(recordIndex) + keyOfRow(recordIndex).toString()
            + u' ' + (field ? ds->fieldText(recordIndex, field) : QString()));
    }
    const QList<int> rows = shownRecordRows();
    debugLine(QStringLiteral("All Records, RecCount : ") + QString::number(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int recordIndex = rows[i];
        // The record index is tested again, since a position may have no row in the data set.
        debugLine(QStringLiteral("Index: %1 RecIndex: %2 Text: ").arg(i).arg(recordIndex)
            + (field && recordIndex >= 0 ? ds->displayText(recordIndex, field) : QString()));
    }
}
