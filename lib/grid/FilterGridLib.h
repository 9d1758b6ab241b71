#pragma once

// The routines that attach a filter row to its master control (a data grid or a data tree list), keep their columns
// aligned and turn a row of the filter row into a filter of the master's data source.

#include <QString>

class QObject;
class TDataSource;
class TField;
class TovkDatasource;
class TovkDBGrid;

// The filter row's key field: the row's identity, 32 hexadecimal digits, also the ID of the row's filter item.
inline const QString FILTER_GRID_ID = QStringLiteral("OVK_FILTER_GRID_ID");

// Links the filter row and its master both ways and builds the filter row's data set and columns for the master:
// 0, or a negative code after an internal warning (-1 no data source, -2 no data set, -4 no framework client data
// set, -5 master source not active, -6 the master is neither a data grid nor a tree list).
int SetFilterGrid(QObject *MasterControl, TovkDBGrid *FilterGrid, TovkDatasource *dsMaster);

// Alignment: the second control takes the first one's column visibility, widths and captions, with ColPosChanged also
// the columns' fields, and the fit option. Nothing while Source itself is being adjusted.
void ResizeGridColsToGrid(TovkDBGrid *Source, TovkDBGrid *Dest, bool ColPosChanged);
void ResizeFilterColsToTree(TovkDBGrid *FilterGrid, QObject *Tree, bool ColPosChanged);
void ResizeTreeColsToGrid(QObject *Tree, TovkDBGrid *Grid, bool ColPosChanged);

// Makes the filter row's current row the filter item of the master data source with the row's identity: a blank
// row removes it, a row with a cell that cannot be read removes it too and tells the user. Nothing without Field.
void BuildFilterRowWhere(TovkDatasource *dsMaster, TDataSource *dsFilter, TovkDBGrid *FilterGrid, TField *Field);

// Deletes the filter row's current row, and its filter item, when it holds nothing and is not the only row.
void RemoveEmptyFilterRow(TovkDatasource *dsMaster, TDataSource *dsFilter);
