#include "lib/grid/GridColumnRead.h"

#include "lib/grid/GridRowProxy.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QAbstractItemModel>

namespace {

// The data-set model below a model and the rows of it that some rows of the model show.
struct DataSetRows {
    const DataSetTableModel *model = nullptr; // none below: another kind of model
    std::vector<int> rows;
};

DataSetRows dataSetRows(const QAbstractItemModel &model, const std::vector<int> &rows)
{
    // The grid's proxies pass the values of the model below them through unchanged.
    const QAbstractItemModel *base = GridRowProxy::baseModelOf(&model);
    DataSetRows below { qobject_cast<const DataSetTableModel *>(base), {} };
    if (!below.model)
        return below;
    if (base == &model) {
        below.rows = rows;
        return below;
    }
    const std::vector<int> baseRows = GridRowProxy::baseRowsOf(model);
    below.rows.reserve(rows.size());
    for (const int row : rows)
        below.rows.push_back(row >= 0 && size_t(row) < baseRows.size() ? baseRows[size_t(row)] : -1);
    return below;
}

} // namespace

void GridReadColumn(const QAbstractItemModel &model, int column, const std::vector<int> &rows,
    const std::function<void(QVariant &&value)> &visit)
{
    const DataSetRows below = dataSetRows(model, rows);
    if (below.model) {
        below.model->readValues(column, below.rows, visit);
        return;
    }
    for (const int row : rows)
        visit(model.data(model.index(row, column), DataSetTableModel::ValueRole));
}

void GridReadColumnCells(const QAbstractItemModel &model, int column, const std::vector<int> &rows,
    const std::function<void(const TCellRead *cells, size_t count)> &visit)
{
    const DataSetRows below = dataSetRows(model, rows);
    if (below.model) {
        below.model->readCellBlocks(column, below.rows, visit);
        return;
    }
    for (const int row : rows) {
        const QVariant value = model.data(model.index(row, column), DataSetTableModel::ValueRole);
        const TCellRead cell { &value, {} };
        visit(&cell, 1);
    }
}
