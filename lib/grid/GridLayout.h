#pragma once

// A data grid's arrangement in an ini store of our own: the view section "<form>.<path>" (the group-by box) and one
// section per column, "<form>.<path>_Col_<field>", with its caption, position, width, visibility, its places in
// the sorting and the grouping, and the summaries (GridLayoutSummaries.h). Columns are addressed by their fields,
// so a layout still fits when columns came or went since it was written. Reading applies what it can read: a
// column the grid lacks or a value that is no value of its key warns and leaves the rest applied. The auto filter
// is no part of a layout.

#include <QString>
#include <QStringList>

class TCustomIniFile;
class TovkDBGrid;

// "<form name>." for a grid on a named form, else empty.
QString gridLayoutFormPrefix(const TovkDBGrid &Grid);
QString gridLayoutViewSection(const TovkDBGrid &Grid, const QString &Path);

void storeGridView(const TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, TCustomIniFile &Ini);
void restoreGridView(TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, const TCustomIniFile &Ini);

// A width as a layout may hold it: a whole number from 0 to a screen's worth of pixels many times over.
bool readLayoutWidth(const QString &Text, int *Width);
// The column in view order: moved to Position, which is clamped to the columns there are.
void moveGridColumn(TovkDBGrid &Grid, int Column, int Position);
