#pragma once

// The grid's user sorting: the rows of the source in the order of one or more columns, each ascending or
// descending (see GridSortKeys for how values order). Rows that compare equal keep the source's order. It sorts a
// permutation of row numbers; while it is off or no column is sorted it passes the rows through.

#include "lib/grid/GridRowProxy.h"

#include <QList>

struct GridSortColumn {
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const GridSortColumn &) const = default;
};

class GridSortProxy : public GridRowProxy {
    Q_OBJECT
public:
    explicit GridSortProxy(QObject *parent = nullptr);

    QList<GridSortColumn> sortColumns() const { return m_columns; }
    void setSortColumns(const QList<GridSortColumn> &columns);
    // Off: the source's order, the sort columns kept for when it is on again.
    bool isSortingOn() const { return m_on; }
    void setSortingOn(bool on);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    void rebuild() override;

private:
    void applyOrder();

    QList<GridSortColumn> m_columns;
    bool m_on = false;
};
