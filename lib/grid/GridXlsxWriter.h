#pragma once

// The spreadsheet (xlsx) of a grid's shown columns and rows: the captions bold, numbers as numbers, dates as dates
// in German formats, or every cell as the text shown. Cells shown empty (null values, placeholder dates the model
// hides) stay empty. The file is written in place (see GridExportWriter.h).

#include "lib/grid/GridExportSource.h"

#include <QString>

// Empty when all went well, else the reason.
QString WriteGridXlsx(const GridExportSource &source, const QString &fileName);
