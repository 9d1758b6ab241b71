#include "lib/grid/GridSortProxy.h"

#include "lib/grid/GridSortKeys.h"

#include <memory>

namespace {

// The rows placed at once: more than a window shows. The rest of a large sort is placed when first needed, so
// that a view shows its first rows without the whole sort.
constexpr int firstRows = 256;
// Sorts of up to this many rows are placed at once.
constexpr int laterFrom = 4 * firstRows;

} // namespace

GridSortProxy::GridSortProxy(QObject *parent)
    : GridRowProxy(parent)
{
}

void GridSortProxy::setSortColumns(const QList<GridSortColumn> &columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    applyOrder();
}

void GridSortProxy::setSortingOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    applyOrder();
}

void GridSortProxy::applyOrder()
{
    reorder();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(columnCount() - 1, 0));
}

void GridSortProxy::rebuild()
{
    const QAbstractItemModel *model = source();
    if (!m_on || m_columns.isEmpty() || !model) {
        passThrough();
        return;
    }
    QList<int> columns;
    QList<Qt::SortOrder> orders;
    for (const GridSortColumn &c : std::as_const(m_columns)) {
        columns << c.column;
        orders << c.order;
    }
    const int count = model->rowCount();
    auto keys = std::make_shared<const std::vector<GridColumnKeys>>(GridKeysOf(*model, columns));
    if (count < laterFrom) {
        setRows(GridSortedRows(count, *keys, orders));
        return;
    }
    // The keys stay with the rows left for later; a reset, reorder or change of rows below builds them anew.
    setFirstRows(GridFirstSortedRows(count, *keys, orders, firstRows),
        { count, [count, keys, orders] { return GridSortedRows(count, *keys, orders); },
            [count, keys, orders](int row) { return GridSortedPosition(count, *keys, orders, row); } });
}

QVariant GridSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole && m_on)
        for (const GridSortColumn &c : m_columns)
            if (c.column == section)
                return c.order;
    return GridRowProxy::headerData(section, orientation, role);
}
