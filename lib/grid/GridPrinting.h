#pragma once

// Printing what a grid shows: a title over a table of the shown columns, on A4, the caption row repeated on every
// page. With more than one row selected only the selection is printed.

#include "lib/grid/GridExportSource.h"

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// The report title, or "Tabelle" when it is blank.
QString GridPrintTitle(const QString &reportTitle);
// The shown rows to print: those selected (in view order) when more than one is selected, else all shown rows.
QList<int> GridPrintRows(const QList<int> &shownRows, const QList<int> &selectedRows);
// Paints the source's title, captions and rows onto the printer's pages; a printer or file that cannot take them
// raises "Die Tabelle konnte nicht gedruckt werden.".
void RenderGrid(const GridExportSource &source, QPrinter &printer);

// Print shows the print dialog, Preview the modal preview; both on A4 with the source's title.
void GridPrint(const GridExportSource &source, QWidget *parent);
void GridPreview(const GridExportSource &source, QWidget *parent);
