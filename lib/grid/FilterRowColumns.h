#pragma once

// The columns of a filter row and of its master as the alignment sees them: one entry per column in the order the
// columns are shown. A grid's columns are the model columns of its view, shown in the order of its header.

#include <QList>
#include <QString>

class TovkDBGrid;

struct FilterRowColumn {
    QString FieldName;
    QString Caption;
    // 0 for a hidden column, whose width the header does not tell.
    int Width = 0;
    bool Visible = true;
    bool CheckBox = false;
};

// The grid's columns in the order shown.
QList<FilterRowColumn> gridColumns(const TovkDBGrid *Grid);

// Gives the grid's column at each shown position (up to the smaller count) the entry's visibility, width and
// caption. With ColPosChanged the position first shows the entry's field, and in a filter row the column becomes a
// tri-state check box where the entry is one and a plain column where it is not.
void applyColumnsToGrid(TovkDBGrid *Grid, const QList<FilterRowColumn> &Columns, bool ColPosChanged);
