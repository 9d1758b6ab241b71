#include "lib/grid/GridColumnRead.h"

#include "lib/grid/GridRowProxy.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QAbstractItemModel>

void GridReadColumn(const QAbstractItemModel &model, int column, const std::vector<int> &rows,
    const std::function<void(const QVariant &value)> &visit)
{
    // The grid's proxies pass the values of the model below them through unchanged.
    const QAbstractItemModel *base = GridRowProxy::baseModelOf(&model);
    if (const auto *dataSetModel = qobject_cast<const DataSetTableModel *>(base)) {
        if (base == &model) {
            dataSetModel->readValues(column, rows, visit);
            return;
        }
        const std::vector<int> baseRows = GridRowProxy::baseRowsOf(model);
        std::vector<int> mapped;
        mapped.reserve(rows.size());
        for (const int row : rows)
            mapped.push_back(row >= 0 && size_t(row) < baseRows.size() ? baseRows[size_t(row)] : -1);
        dataSetModel->readValues(column, mapped, visit);
        return;
    }
    for (const int row : rows)
        visit(model.data(model.index(row, column), DataSetTableModel::ValueRole));
}
