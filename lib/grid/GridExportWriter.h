#pragma once

// Writes the shown columns and rows of a grid into a spreadsheet (xlsx), an HTML table or an XML file. The
// spreadsheet keeps the values' types (numbers as numbers, dates as dates); HTML and XML carry the texts as shown.
// The file is written in place: replacing an older file safely is the caller's business (GridSaveToFile.h).

#include "lib/grid/GridExportSource.h"

#include <QString>

enum class GridExportFormat { Excel, Html, Xml };

// Empty when all went well, else the reason (without the file name: the caller may write to a temporary file).
// BlankedCharacters, when given, gets the number of characters the XML written had to carry as blanks (control
// characters XML 1.0 has no place for); 0 for the other formats.
QString WriteGridExport(
    const GridExportSource &source, GridExportFormat format, const QString &fileName, int *blankedCharacters = nullptr);
