#pragma once

// What a data tree list offers as the master of a filter row. The tree list stands on the floor above the grid and
// implements this interface; the filter row reaches a tree master only through it.

#include "lib/grid/FilterRowColumns.h"

class TovkDBGrid;

class IovkFilterRowTree {
public:
    virtual ~IovkFilterRowTree() = default;

    // The tree's FilterGrid link.
    virtual void setFilterGrid(TovkDBGrid *Grid) = 0;
    // The tree's iAdjustLock, raised while the filter row adjusts the tree.
    virtual int &adjustLock() = 0;
    // The tree's columns in the order of their horizontal position.
    virtual QList<FilterRowColumn> filterRowColumns() const = 0;
    // Gives the tree column bound to Column.FieldName its visibility, width and caption; none such: nothing.
    virtual void setFilterRowColumn(const FilterRowColumn &Column) = 0;
    // ovkFitColumnsInGridActive of the tree's option set.
    virtual bool fitColumns() const = 0;
    virtual void setFitColumns(bool Fit) = 0;
};
