#pragma once

// A tree model laid flat for printing and export: every node in tree order as one row, all nodes expanded, the
// cells of one column indented by the node's level.

#include <QAbstractTableModel>
#include <QPersistentModelIndex>

class TreeFlatModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The column IndentedColumn of the source is indented by four blanks per level.
    TreeFlatModel(const QAbstractItemModel &Source, int IndentedColumn, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void addNodes();

    const QAbstractItemModel &m_source;
    int m_indentedColumn;
    QList<QPersistentModelIndex> m_nodes;
    QList<int> m_levels;
};
