#pragma once

// A flat proxy whose rows are a list of source rows: the base of the grid's sorting, filtering and grouping steps.
// Without a list it passes the source's rows through unchanged and holds no memory per row. A row may stand for
// no source row (a group row); it has no source index then. The data set's rows are never copied, only indexes.

#include <QAbstractProxyModel>

#include <functional>
#include <memory>
#include <vector>

class GridRowProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GridRowProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;

    // The source row shown at a row; -1 for a row without one.
    int sourceRowOf(int row) const;
    // The row that shows a source row; -1 when it is not shown.
    int rowOfSource(int sourceRow) const;
    // For every row of the model, the row of the model at the bottom of a chain of these proxies that it stands for
    // (-1 for none); one step per proxy for all rows at once.
    static std::vector<int> baseRowsOf(const QAbstractItemModel &model);
    // The model at the bottom of such a chain; the proxies pass its values through unchanged, so a value is read
    // there at the row baseRowsOf gives, without a hop through every proxy.
    static const QAbstractItemModel *baseModelOf(const QAbstractItemModel *model);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // Builds the rows anew from the source, inside a reset of this model.
    void refresh();
    // Reorders the rows (same rows, other order) keeping the view's current and selected records.
    void reorder();
    // Fills the rows; calls passThrough() or setRows().
    virtual void rebuild() = 0;
    void passThrough();
    // Each entry a source row, or a negative number for a row without one (the subclass's own meaning).
    void setRows(std::vector<int> rows);
    // The first of count rows, each a source row; the others are placed by all() when a row after the first ones
    // is first asked for. Until then positionOf(sourceRow) tells where a source row will be, for a few rows.
    struct LaterRows {
        int count = 0;
        std::function<std::vector<int>()> all;
        std::function<int(int sourceRow)> positionOf;
    };
    void setFirstRows(std::vector<int> first, LaterRows later);
    const std::vector<int> &rows() const
    {
        placeAllRows();
        return m_rows;
    }
    bool isPassingThrough() const { return m_passThrough; }
    // The entry of a row (a source row or the subclass's negative number).
    int entryAt(int row) const
    {
        if (m_passThrough)
            return row;
        if (m_later && size_t(row) >= m_rows.size())
            placeAllRows();
        return m_rows[size_t(row)];
    }
    // Replaces rows [first, first + removed) by the given entries with row removal and insertion signals.
    void replaceRows(int first, int removed, const std::vector<int> &inserted);
    int sourceRows() const;
    // The source model (read without the base's bindable property).
    QAbstractItemModel *source() const { return m_source; }

private:
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void invalidateInverse() { m_inverse.clear(); }
    void beginReorder();
    void endReorder();
    // Places the rows setFirstRows left for later.
    void placeAllRows() const;

    // The source model, held apart from the bindable property of the base, which is slow to read on every cell.
    QAbstractItemModel *m_source = nullptr;
    // Mutable while rows wait to be placed: a read places them.
    mutable std::vector<int> m_rows;
    mutable std::unique_ptr<LaterRows> m_later;
    // The source rows whose position m_later was asked for: beyond a few, placing all rows is cheaper.
    mutable int m_positionsAsked = 0;
    bool m_passThrough = true;
    mutable std::vector<int> m_inverse;
    QList<QMetaObject::Connection> m_connections;
    QModelIndexList m_reorderBefore;
    QList<QPersistentModelIndex> m_reorderSources;
};
