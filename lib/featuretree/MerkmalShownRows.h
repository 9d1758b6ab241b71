#pragma once

// The model of the shown rows: one node per visible row, built from the rows by MakeTree, and the tree's columns
// as the column collection lays them out. It copies nothing: every cell is read from its row or its cell editor.

#include "lib/featuretree/ovkMerkmalModel.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

struct MerkmalNode {
    TovkMerkmalItem *item = nullptr;
    MerkmalNode *parent = nullptr;
    std::vector<std::unique_ptr<MerkmalNode>> children;
};

class MerkmalShownRows : public QAbstractItemModel, public MerkmalNodeBuilder {
    Q_OBJECT
public:
    enum Roles { EditorRole = Qt::UserRole + 1, ItemRole, ColumnKindRole };

    explicit MerkmalShownRows(QObject *parent = nullptr);
    ~MerkmalShownRows() override;

    // Frees all nodes and builds them again from the visible rows; the nodes to expand are collected.
    void rebuild(TovkMerkmalItems &Items, bool Verstoesse);
    void setLayout(const MerkmalTreeLayout &Layout);
    const MerkmalTreeLayout &layout() const { return m_layout; }
    // Takes the row's node (and those of its children) out of the tree.
    void removeNode(TovkMerkmalItem *Item);
    QList<MerkmalNode *> takeNodesToExpand();

    QModelIndex indexOf(const TovkMerkmalItem *Item, int Column = 0) const;
    QModelIndex indexOf(const TovkMerkmalEditor *Editor) const;
    static TovkMerkmalItem *itemAt(const QModelIndex &Index);
    // The cell's editor, nullptr for the fixed columns and cells without one.
    TovkMerkmalEditor *editorAt(const QModelIndex &Index) const;
    TovkMerkmalColumn *featureAt(int Column) const;
    MerkmalTreeColumn::Kind kindOf(int Column) const;
    // The text of a cell as the text filter compares it.
    QString cellText(const TovkMerkmalItem *Item, int Column) const;
    void rowChanged(TovkMerkmalItem *Item);
    void cellChanged(TovkMerkmalEditor *Editor);

    MerkmalNode *addNode(MerkmalNode *AParent, TovkMerkmalItem *AItem) override;
    void expandNode(MerkmalNode *ANode) override { m_toExpand.append(ANode); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static MerkmalNode *nodeOf(const QModelIndex &Index);
    const std::vector<std::unique_ptr<MerkmalNode>> &childrenOf(const MerkmalNode *Node) const;
    int rowOf(const MerkmalNode *Node) const;
    void forgetNodes(MerkmalNode &Node);

    MerkmalNode m_root;
    MerkmalTreeLayout m_layout;
    QList<MerkmalNode *> m_toExpand;
};
