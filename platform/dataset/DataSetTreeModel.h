#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetBinding.h"
#include "platform/dataset/TreeRowKey.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <memory>

class TDataSource;

// A tree model over a data source: one node per view row (a pending inserted row included), the hierarchy taken
// from a key field and a parent field, one column per visible field. The model keeps index structures only; every
// cell is read through the field objects without moving the cursor.
//
// A row whose parent value is Null or the root value is a top-level node; so is a row whose parent is not among the
// rows (an orphan). Rows whose parents form a cycle would never reach the top: the row of such a cycle that comes
// first in the view is shown as a top-level node and the others below it, so every row is shown exactly once.
// Children follow the view order, or the sort keys when set (a view sort: the data set's order is not touched).
// Notifications while controls are disabled are held back, so the model stays frozen.
class DataSetTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // the field's value
        KeyRole, // the row's key value
    };
    struct SortKey {
        QString fieldName;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool operator==(const SortKey &) const = default;
    };

    explicit DataSetTreeModel(TDataSource *Source, QObject *parent = nullptr);
    ~DataSetTreeModel() override;

    TDataSource *dataSource() const;
    void setDataSource(TDataSource *Source);
    TDataSet *dataSet() const;

    QString keyFieldName() const { return m_keyFieldName; }
    QString parentFieldName() const { return m_parentFieldName; }
    void setTreeFields(const QString &KeyFieldName, const QString &ParentFieldName);
    // -1 unless set; Null makes only Null parents (and orphans) top-level nodes.
    QVariant rootValue() const { return m_rootValue; }
    void setRootValue(const QVariant &Value);
    // True when the last build had to cut rows out of a parent cycle.
    bool hadCycle() const { return m_hadCycle; }

    TField *fieldAt(int column) const;
    int columnOf(const TField *field) const;
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    QString lastError() const { return m_lastError; }

    // --- Nodes (column 0 unless given)
    QModelIndex indexOfViewRow(int viewRow, int column = 0) const;
    // Keys and parent values are those of the last build: while the model is frozen they stay with their nodes.
    // The first row with that key; invalid for Null or an unknown key.
    QModelIndex indexOfKey(const QVariant &key) const;
    int viewRowOf(const QModelIndex &index) const;
    QVariant keyOf(const QModelIndex &index) const;
    // The parent field's value of the node's row (what the data holds, not the node shown above it).
    QVariant parentValueOf(const QModelIndex &index) const;
    // The data set's view row that holds the key now; -1 when no fetched row holds it. Rows may have changed below
    // a frozen model: the rows are found through an index of keys that is built with the model and built again
    // from the data set when the row it names holds another key by now.
    int viewRowOfKeyNow(const QVariant &key) const;
    // True when no two rows had the same key at the last build.
    bool keysAreUnique() const { return !m_rowOfKey.hasRepeatedKeys(); }
    // Depth below the top level (top-level nodes 0).
    int levelOf(const QModelIndex &index) const;
    bool isAncestorOf(const QModelIndex &ancestor, const QModelIndex &index) const;

    // The cursor's node, invalid without one.
    QModelIndex currentIndex() const;
    // Moves the cursor to the node's row (posting a pending edit first, with scroll events); errors propagate.
    void setCurrentIndex(const QModelIndex &index);

    QList<SortKey> sortKeys() const { return m_sortKeys; }
    // Orders the children by the keys, ties in view order; an empty list gives the view order back.
    void setSortKeys(const QList<SortKey> &keys);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::DropActions supportedDropActions() const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    void currentChanged(const QModelIndex &current);
    // A setData the field or the data set refused, with its message (lastError).
    void editRefused(const QString &message);

private:
    struct Node {
        int parent = -1; // node index, -1 at the top level
        int row = 0; // position below the parent
        QList<int> children;
    };

    void reset();
    void build();
    QList<int> parentsOfRows(const TDataSet &ds);
    void cutCycles(QList<int> &parents);
    void linkChildren(const QList<int> &parents);
    // The sort keys' fields that the data set has, with their orders.
    using SortFields = QList<std::pair<const TField *, Qt::SortOrder>>;
    SortFields sortFields() const;
    void sortChildren();
    // Every list of children sorted by the sort keys (none: left as they are) and numbered.
    void sortAndRenumberAll();
    void sortAndRenumber(QList<int> &nodes, const SortFields &fields);
    void recordChanged(TField *field);
    void scrolled();
    bool editCell(const QModelIndex &index, const QVariant &value);
    int nodeOf(const QModelIndex &index) const;
    void indexViewRows() const;
    const QList<int> &childrenOf(int node) const;

    DataSetBinding m_binding;
    QString m_keyFieldName;
    QString m_parentFieldName;
    QVariant m_rootValue = -1;
    QList<SortKey> m_sortKeys;
    QList<Node> m_nodes; // one per view row, same index
    QList<int> m_topLevel;
    QList<QVariant> m_keys; // per node, read at the build
    QList<QVariant> m_parentValues;
    TreeKeyRows m_rowOfKey;
    mutable TreeKeyRows m_viewRowOfKey; // the same for the data set's rows as they are now
    bool m_hadCycle = false;
    bool m_editable = true;
    QString m_lastError;
};
