#pragma once

// One column's values (the grid's value role) for many rows in one pass: a data-set model reads them straight from
// its data set, any other model cell by cell.

#include "platform/dataset/RowSource.h"

#include <QVariant>

#include <functional>
#include <vector>

class QAbstractItemModel;

// Hands the value of each row in rows (rows of model) to visit, in that order; visit may take it over.
void GridReadColumn(const QAbstractItemModel &model, int column, const std::vector<int> &rows,
    const std::function<void(QVariant &&value)> &visit);
// The same for a reader that takes texts as UTF-8: a data set's rows hand their fetched texts so (TCellRead), a
// block of cells at a time.
void GridReadColumnCells(const QAbstractItemModel &model, int column, const std::vector<int> &rows,
    const std::function<void(const TCellRead *cells, size_t count)> &visit);
