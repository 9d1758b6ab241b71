#pragma once

// The grid's view-side row order: data-set model -> auto filter -> sorting -> grouping -> view. Maps the view's
// rows to the data set's rows and back; the data set itself is never reordered or filtered by it.

#include <QObject>

class DataSetTableModel;
class GridAutoFilterProxy;
class GridGroupProxy;
class GridSortProxy;
class QAbstractItemModel;

class GridProxyChain : public QObject {
    Q_OBJECT
public:
    explicit GridProxyChain(QObject *parent = nullptr);

    void setSourceModel(DataSetTableModel *model);
    DataSetTableModel *sourceModel() const { return m_source; }
    // The model the view shows.
    QAbstractItemModel *top() const;
    GridAutoFilterProxy *autoFilter() const { return m_filter; }
    GridSortProxy *sorting() const { return m_sort; }
    GridGroupProxy *grouping() const { return m_group; }

    // The data-set row of a view row; -1 for a group row or a row outside the view.
    int sourceRowOf(int viewRow) const;
    // The view row of a data-set row; -1 when it is filtered out or in a collapsed group.
    int viewRowOf(int sourceRow) const;
    // The position of a data-set row among the records that pass the filter, in view order; -1 when filtered out.
    int recordPosition(int sourceRow) const;
    // The records that pass the filter.
    int recordCount() const;
    // The data-set row at a position of the records in view order; -1 outside.
    int sourceRowAtPosition(int position) const;

private:
    DataSetTableModel *m_source = nullptr;
    GridAutoFilterProxy *m_filter;
    GridSortProxy *m_sort;
    GridGroupProxy *m_group;
};
