/*
 * Collects the nodes of the source tree once, in the constructor, into two parallel lists: a
 * persistent index and a level per row. The table's row number is the position in both lists, and
 * cell values are read from the source on demand. The source is held by reference and must outlive
 * this model; nodes added to it later do not appear.
 */
#include "lib/grid/TreeFlatModel.h"

TreeFlatModel::TreeFlatModel(const QAbstractItemModel &Source, int IndentedColumn, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(Source)
    , m_indentedColumn(IndentedColumn)
{
    addNodes();
}

// Depth first in tree order; the nodes still to add are kept in a list, not on the call stack, so that a tree of
// any depth is laid flat.
void TreeFlatModel::addNodes()
{
    QList<std::pair<QModelIndex, int>> pending;
    const auto addChildren = [&](const QModelIndex &parent, int level) {
        // Children go in last to first because takeLast takes from the end. With roots A and B and
        // a child A1 of A, the list holds B, A; A is taken, A1 goes in, and the order becomes A,
        // A1, B.
        for (int row = m_source.rowCount(parent) - 1; row >= 0; --row)
            pending.append({ m_source.index(row, 0, parent), level });
    };
    addChildren(QModelIndex(), 0);
    while (!pending.isEmpty()) {
        const auto [node, level] = pending.takeLast();
        m_nodes.append(node);
        m_levels.append(level);
        addChildren(node, level + 1);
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
    // A node removed from the source leaves an invalid persistent index, and its cells then come
    // back empty.
    const QVariant value = QModelIndex(m_nodes.at(index.row())).siblingAtColumn(index.column()).data(role);
    if (role != Qt::DisplayRole || index.column() != m_indentedColumn)
        return value;
    // A node at level 2 gets eight blanks. The value becomes text here even at level 0, so numbers
    // in this column lose their type.
    return QVariant(QString(4 * m_levels.at(index.row()), u' ') + value.toString());
}

QVariant TreeFlatModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source.headerData(section, orientation, role);
}
