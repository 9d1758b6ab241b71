#pragma once

// The ini store of a tree view's columns: section "Main" with "Version" = 2 and the column count, then one section
// "Column<n>" per column with its field, position, width and visibility. Restoring touches existing columns only:
// a stored field without a column is skipped, a column the store does not name stays as it is.

#include <QString>

class DataSetTreeModel;
class QTreeView;
class TCustomIniFile;

inline constexpr int TREE_LAYOUT_VERSION = 2;

void storeTreeLayout(const QTreeView &View, const DataSetTreeModel &Model, TCustomIniFile &Ini);
// The version the store carries; "" without one.
QString treeLayoutVersion(const TCustomIniFile &Ini);
void restoreTreeLayout(QTreeView &View, const DataSetTreeModel &Model, const TCustomIniFile &Ini);
