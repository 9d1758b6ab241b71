#pragma once

// The Tag of a data grid's column, free for the form as on every component; the table view's columns have none.
// It is kept by the column's field name, so that it outlives a reopening of the data set. A column tagged
// GRID_COLUMN_NOT_CONFIGURABLE is left out of the grid's options dialog.

class TovkDBGrid;

inline constexpr int GRID_COLUMN_NOT_CONFIGURABLE = -2;

// 0 for a column never tagged and for a number that is no column.
int gridColumnTag(const TovkDBGrid *Grid, int Column);
// Nothing for a number that is no column.
void setGridColumnTag(TovkDBGrid *Grid, int Column, int Tag);
