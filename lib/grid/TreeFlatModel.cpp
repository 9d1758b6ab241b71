#include "lib/grid/TreeFlatModel.h"

TreeFlatModel::TreeFlatModel(const QAbstractItemModel &Source, int IndentedColumn, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(Source)
    , m_indentedColumn(IndentedColumn)
{
    addNodes(QModelIndex(), 0);
}

void TreeFlatModel::addNodes(const QModelIndex &parent, int level)
{
    for (int row = 0; row < m_source.rowCount(parent); ++row) {
        const QModelIndex node = m_source.index(row, 0, parent);
        m_nodes.append(node);
        m_levels.append(level);
        addNodes(node, level + 1);
    }
}

int TreeFlatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_nodes.size());
}

int TreeFlatModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source.columnCount();
}

QVariant TreeFlatModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_nodes.size())
        return QVariant();
    const QVariant value = QModelIndex(m_nodes.at(index.row())).siblingAtColumn(index.column()).data(role);
    if (role != Qt::DisplayRole || index.column() != m_indentedColumn)
        return value;
    return QVariant(QString(4 * m_levels.at(index.row()), u' ') + value.toString());
}

QVariant TreeFlatModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source.headerData(section, orientation, role);
}
