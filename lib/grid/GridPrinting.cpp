/*
 * Lays a grid's captions and rows out as a bordered table and paints it page by page onto a
 * QPrinter. GridPrint and GridPreview set a printer up, show a dialog and leave the painting to
 * RenderGrid. That measures every row first, so that all pages share one set of column widths,
 * then paints downwards with a running top offset. Measuring and painting both pass their texts
 * through oneLine, so a width belongs to the text really drawn. RenderGrid prints source.rows as
 * it finds them; GridPrintRows only picks rows from a list.
 */
#include "lib/grid/GridPrinting.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/GridCellText.h"
#include "platform/core/Exception.h"

#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>

namespace {

const QString PrinterRefreshKind = QStringLiteral("PRINT_REFRESH_DX");
const QString NotPrinted = QStringLiteral("Die Tabelle konnte nicht gedruckt werden.");

// A cell prints on one line: the line breaks of its text (CR LF, CR, LF) are blanks, instead of lines that run over
// the cells of the rows above and below.
QStringList oneLine(QStringList texts)
{
    // The list is a by-value copy, so the caller's texts keep their line breaks.
    for (QString &text : texts)
        text = strReplaceLineBreaks(strCRLFToBlank(text), QStringLiteral(" "));
    return texts;
}

// Lengths are in the printer's device units. widths has one entry per caption; lineHeight holds
// for caption row and data rows alike, padding for the left and right side of each cell.
struct TableLayout {
    QList<qreal> widths;
    qreal lineHeight = 0;
    qreal padding = 0;
};

// Each column as wide as its widest text, all scaled down together when they do not fit the page.
TableLayout layoutColumns(
    const GridExportSource &source, const QFontMetricsF &metrics, const QFontMetricsF &captionMetrics, qreal pageWidth)
{
    TableLayout layout;
    layout.padding = metrics.averageCharWidth();
    // Taken from the bold caption font, as the same height serves the caption row and the data
    // rows.
    layout.lineHeight = captionMetrics.height() * 1.3;
    for (const QString &caption : oneLine(GridCaptions(source)))
        layout.widths << captionMetrics.horizontalAdvance(caption) + 2 * layout.padding;
    for (int row : source.rows) {
        // A row must not have more texts than there are captions: widths got its entries from the
        // captions and is indexed here by the row's texts.
        const QStringList texts = oneLine(GridRowTexts(source, row));
        for (qsizetype c = 0; c < texts.size(); ++c)
            layout.widths[c] = qMax(layout.widths[c], metrics.horizontalAdvance(texts[c]) + 2 * layout.padding);
    }
    qreal total = 0;
    for (qreal width : layout.widths)
        total += width;
    // Widths of 300, 500 and 400 make 1200; on a page 900 wide each is multiplied by 0.75, giving
    // 225, 375 and 300. A table that fits keeps its widths and is not stretched.
    if (total > pageWidth) {
        for (qreal &width : layout.widths)
            width *= pageWidth / total;
    }
    return layout;
}

// Draws with the font the painter has at the time, so the caller sets the bold or plain font
// first. A text wider than its cell ends in an ellipsis.
void paintRow(QPainter &painter, const TableLayout &layout, const QStringList &texts, qreal top)
{
    // The same metrics the layout measured with, so that a text that was measured to fit is not cut.
    const QFontMetricsF metrics(painter.font(), painter.device());
    qreal left = 0;
    for (qsizetype c = 0; c < texts.size(); ++c) {
        const QRectF cell(left, top, layout.widths[c], layout.lineHeight);
        painter.drawRect(cell);
        // Padding is not scaled down with the columns: a cell shrunk to 225 with a padding of 10
        // leaves 205 for the text.
        const QRectF textRect = cell.adjusted(layout.padding, 0, -layout.padding, 0);
        const QString shown = metrics.elidedText(texts[c], Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        left += layout.widths[c];
    }
}

// The title and the caption row; returns where the first row goes.
qreal paintPageHead(QPainter &painter, const GridExportSource &source, const TableLayout &layout, const QFont &font)
{
    QFont titleFont = font;
    // Needs a font sized in points, since pointSizeF() is -1 for one sized in pixels. The 9 points
    // RenderGrid sets give a title of 12.6.
    titleFont.setPointSizeF(font.pointSizeF() * 1.4);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    const qreal titleHeight = QFontMetricsF(titleFont, painter.device()).height() * 1.5;
    painter.drawText(QRectF(0, 0, painter.viewport().width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
        GridPrintTitle(source.title));
    QFont captionFont = font;
    captionFont.setBold(true);
    painter.setFont(captionFont);
    paintRow(painter, layout, oneLine(GridCaptions(source)), titleHeight);
    // The data rows that follow are drawn with the painter's font, and a page head also comes in
    // the middle of the table; without this they would turn bold.
    painter.setFont(font);
    return titleHeight + layout.lineHeight;
}

void printerRefresh()
{
    WriteLogLine(QStringLiteral("Printer Refresh (DevExpress) gestartet"), PrinterRefreshKind);
    // The returned names are not used. The log lines on both sides bracket the query, so one that
    // hangs leaves a start without an end.
    QPrinterInfo::availablePrinterNames();
    WriteLogLine(QStringLiteral("Printer Refresh (DevExpress) beendet"), PrinterRefreshKind);
}

// Runs before the dialog opens, so A4 is only the starting value: RenderGrid reads the page size
// from the painter when it paints and follows what was chosen there.
void setUpPrinter(QPrinter &printer, const GridExportSource &source)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(GridPrintTitle(source.title));
}

} // namespace

QString GridPrintTitle(const QString &reportTitle)
{
    return IsEmptyText(reportTitle) ? QStringLiteral("Tabelle") : reportTitle;
}

QList<int> GridPrintRows(const QList<int> &shownRows, const QList<int> &selectedRows)
{
    // With rows 5, 2, 9, 7 shown and 7, 2 selected the result is 2, 7: the view's order counts,
    // not that of the selection. A selected row that is not shown drops out.
    if (selectedRows.size() <= 1)
        return shownRows;
    const QSet<int> selected(selectedRows.cbegin(), selectedRows.cend());
    QList<int> rows;
    for (int row : shownRows) {
        if (selected.contains(row))
            rows << row;
    }
    return rows;
}

void RenderGrid(const GridExportSource &source, QPrinter &printer)
{
    // Without a model nothing is begun and no error is raised.
    if (!source.model)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(NotPrinted);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    QFont captionFont = font;
    captionFont.setBold(true);
    // Measured for the printer, not the screen: at another resolution the widths would not match
    // what the painter draws.
    const QFontMetricsF metrics(font, &printer);
    const QFontMetricsF captionMetrics(captionFont, &printer);
    const qreal pageHeight = painter.viewport().height();
    const TableLayout layout = layoutColumns(source, metrics, captionMetrics, painter.viewport().width());
    qreal top = paintPageHead(painter, source, layout, font);
    for (int row : source.rows) {
        // Checked before painting, so no row is cut by the page end. With a page height of 1000
        // and rows of 60, a row at 930 ends at 990 and fits; the next would end at 1050 and goes
        // below a new page head.
        if (top + layout.lineHeight > pageHeight) {
            if (!printer.newPage())
                throw Exception(NotPrinted);
            top = paintPageHead(painter, source, layout, font);
        }
        paintRow(painter, layout, oneLine(GridRowTexts(source, row)), top);
        top += layout.lineHeight;
    }
    // Ended explicitly because the painter's destructor would finish the job too, but could not
    // report that it failed.
    if (!painter.end())
        throw Exception(NotPrinted);
}

void GridPrint(const GridExportSource &source, QWidget *parent)
{
    printerRefresh();
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, source);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        RenderGrid(source, printer);
}

void GridPreview(const GridExportSource &source, QWidget *parent)
{
    printerRefresh();
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, source);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview asks for painting again whenever its page settings change, so each request
    // renders the whole source anew. Capturing by reference holds because exec() below returns
    // only after the dialog has closed. RenderGrid may throw, and an exception must not travel
    // through Qt's signal delivery, hence runGuarded.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&source, &dialog](QPrinter *target) {
        runGuarded(&dialog, QStringLiteral("GridPreview"), [&] { RenderGrid(source, *target); });
    });
    dialog.exec();
}
