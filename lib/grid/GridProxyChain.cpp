/*
 * Stacks a filter, a sort and a group proxy and translates row numbers through all three. From
 * view to data set the group proxy is asked first and the filter last; the way back runs in
 * reverse, each step taking the row the one before returned.
 */
#include "lib/grid/GridProxyChain.h"

#include "lib/grid/GridAutoFilterProxy.h"
#include "lib/grid/GridGroupProxy.h"
#include "lib/grid/GridSortProxy.h"
#include "platform/dataset/DataSetTableModel.h"

GridProxyChain::GridProxyChain(QObject *parent)
    : QObject(parent)
    , m_filter(new GridAutoFilterProxy(this))
    , m_sort(new GridSortProxy(this))
    , m_group(new GridGroupProxy(this))
{
    m_sort->setSourceModel(m_filter);
    m_group->setSourceModel(m_sort);
}

void GridProxyChain::setSourceModel(DataSetTableModel *model)
{
    m_source = model;
    // Only the lowest proxy gets the model; the links above it are made once in the constructor.
    m_filter->setSourceModel(model);
}

QAbstractItemModel *GridProxyChain::top() const
{
    return m_group;
}

int GridProxyChain::sourceRowOf(int viewRow) const
{
    return m_filter->sourceRowOf(m_sort->sourceRowOf(m_group->sourceRowOf(viewRow)));
}

int GridProxyChain::viewRowOf(int sourceRow) const
{
    return m_group->rowOfSource(m_sort->rowOfSource(m_filter->rowOfSource(sourceRow)));
}

int GridProxyChain::recordPosition(int sourceRow) const
{
    return m_group->positionOfSourceRow(m_sort->rowOfSource(m_filter->rowOfSource(sourceRow)));
}

int GridProxyChain::recordCount() const
{
    // Asked below the grouping, so group rows are not counted.
    return m_sort->rowCount();
}

int GridProxyChain::sourceRowAtPosition(int position) const
{
    return m_filter->sourceRowOf(m_sort->sourceRowOf(m_group->sourceRowAtPosition(position)));
}
