#include "lib/grid/GridSortProxy.h"

#include "lib/grid/GridSortKeys.h"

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
    setRows(GridSortedRows(model->rowCount(), GridKeysOf(*model, columns), orders));
}

QVariant GridSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole && m_on)
        for (const GridSortColumn &c : m_columns)
            if (c.column == section)
                return c.order;
    return GridRowProxy::headerData(section, orientation, role);
}
