/*
 * Presents the visible rows to a Qt item view as a tree of nodes. A rebuild hands the model to
 * MakeTree, which builds through addNode and expandNode; the nodes to expand wait until
 * takeNodesToExpand collects them. Each model index carries its node's pointer, so nodes are freed
 * only inside a reset or a row removal that the view is told about, or with the model. Rows point
 * back to their nodes, which is how a row finds its index, and these links must be cleared before
 * the nodes go.
 */
#include "lib/featuretree/MerkmalShownRows.h"

#include "lib/featuretree/MerkmalTypes.h"

MerkmalShownRows::MerkmalShownRows(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// The nodes are about to be freed, so the rows must not keep pointers to them. The rows themselves
// must still exist here, because each shown one is written to.
MerkmalShownRows::~MerkmalShownRows()
{
    forgetNodes(m_root);
}

// Covers the nodes below the given one but not the node itself; the root has no row, and
// removeNode clears its own.
void MerkmalShownRows::forgetNodes(MerkmalNode &Node)
{
    for (const auto &child : Node.children) {
        child->item->setNode(nullptr);
        forgetNodes(*child);
    }
}

void MerkmalShownRows::rebuild(TovkMerkmalItems &Items, bool Verstoesse)
{
    beginResetModel();
    forgetNodes(m_root);
    m_root.children.clear();
    // The collected pointers refer to the nodes just freed.
    m_toExpand.clear();
    Items.MakeTree(*this, Verstoesse, nullptr);
    endResetModel();
}

void MerkmalShownRows::setLayout(const MerkmalTreeLayout &Layout)
{
    beginResetModel();
    m_layout = Layout;
    endResetModel();
}

// Without a parent the node goes to the top level. It sends no insert signals, so it belongs
// inside a model reset as in rebuild. The row's link back to the node is not set here. Nodes are
// held by pointer, so the returned address stays valid while the list of siblings grows.
MerkmalNode *MerkmalShownRows::addNode(MerkmalNode *AParent, TovkMerkmalItem *AItem)
{
    MerkmalNode *parent = AParent ? AParent : &m_root;
    auto node = std::make_unique<MerkmalNode>();
    node->item = AItem;
    node->parent = parent;
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

// A row that is not shown has no node and is left alone.
void MerkmalShownRows::removeNode(TovkMerkmalItem *Item)
{
    MerkmalNode *node = Item->Node();
    if (!node)
        return;
    MerkmalNode *parent = node->parent;
    // The positions are taken while the node is still in the tree, since the view must be told of
    // the removal before it happens.
    const int row = rowOf(node);
    const QModelIndex parentIndex = parent == &m_root ? QModelIndex() : createIndex(rowOf(parent), 0, parent);
    beginRemoveRows(parentIndex, row, row);
    forgetNodes(*node);
    Item->setNode(nullptr);
    m_toExpand.removeAll(node);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

QList<MerkmalNode *> MerkmalShownRows::takeNodesToExpand()
{
    // Handing over empties the list, so a second call without a rebuild gets nothing.
    return std::exchange(m_toExpand, {});
}

MerkmalNode *MerkmalShownRows::nodeOf(const QModelIndex &Index)
{
    return static_cast<MerkmalNode *>(Index.internalPointer());
}

const std::vector<std::unique_ptr<MerkmalNode>> &MerkmalShownRows::childrenOf(const MerkmalNode *Node) const
{
    return Node ? Node->children : m_root.children;
}

// Searches the siblings one by one, so the cost grows with their number. The node needs a parent,
// so the root must not be passed.
int MerkmalShownRows::rowOf(const MerkmalNode *Node) const
{
    const auto &siblings = Node->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == Node)
            return int(i);
    return -1;
}

// A null row, a row without a node and a column outside the layout all give an invalid index,
// which lets callers ask about hidden rows without testing first.
QModelIndex MerkmalShownRows::indexOf(const TovkMerkmalItem *Item, int Column) const
{
    if (!Item || !Item->Node() || Column < 0 || Column >= columnCount())
        return QModelIndex();
    return createIndex(rowOf(Item->Node()), Column, Item->Node());
}

QModelIndex MerkmalShownRows::indexOf(const TovkMerkmalEditor *Editor) const
{
    return Editor ? indexOf(Editor->Item(), Editor->Column()->Column()) : QModelIndex();
}

TovkMerkmalItem *MerkmalShownRows::itemAt(const QModelIndex &Index)
{
    return Index.isValid() ? nodeOf(Index)->item : nullptr;
}

TovkMerkmalColumn *MerkmalShownRows::featureAt(int Column) const
{
    return Column >= 0 && Column < m_layout.columns.size() ? m_layout.columns.at(Column).feature : nullptr;
}

MerkmalTreeColumn::Kind MerkmalShownRows::kindOf(int Column) const
{
    // A column outside the layout counts as a caption column, while featureAt gives nullptr for
    // it.
    return Column >= 0 && Column < m_layout.columns.size() ? m_layout.columns.at(Column).kind
                                                           : MerkmalTreeColumn::Caption;
}

TovkMerkmalEditor *MerkmalShownRows::editorAt(const QModelIndex &Index) const
{
    const TovkMerkmalItem *item = itemAt(Index);
    const TovkMerkmalColumn *feature = featureAt(Index.column());
    if (!item || !feature)
        return nullptr;
    for (int i = 0; i < item->EditorCount(); ++i)
        if (item->GetEditor(i)->Column() == feature)
            return item->GetEditor(i);
    return nullptr;
}

// Also supplies the display text, so a change here alters what the cells show.
QString MerkmalShownRows::cellText(const TovkMerkmalItem *Item, int Column) const
{
    switch (kindOf(Column)) {
    case MerkmalTreeColumn::Caption:
        return Item->Caption();
    case MerkmalTreeColumn::KtrPkt:
        return Item->KtrPkt();
    case MerkmalTreeColumn::Risk:
        // A row without a risk editor stays blank instead of showing zero points.
        return Item->hasRiskEditor() ? MerkmalTexts::floatText(Item->RiskPoints()) : QString();
    case MerkmalTreeColumn::Image:
        return QString();
    case MerkmalTreeColumn::Feature:
        break;
    }
    const TovkMerkmalColumn *feature = featureAt(Column);
    for (int i = 0; i < Item->EditorCount(); ++i)
        if (Item->GetEditor(i)->Column() == feature)
            return Item->GetEditor(i)->AsString();
    return QString();
}

void MerkmalShownRows::rowChanged(TovkMerkmalItem *Item)
{
    const QModelIndex first = indexOf(Item, 0);
    if (first.isValid())
        Q_EMIT dataChanged(first, indexOf(Item, columnCount() - 1));
}

void MerkmalShownRows::cellChanged(TovkMerkmalEditor *Editor)
{
    const QModelIndex cell = indexOf(Editor);
    if (cell.isValid())
        Q_EMIT dataChanged(cell, cell);
}

QModelIndex MerkmalShownRows::index(int row, int column, const QModelIndex &parent) const
{
    const auto &children = childrenOf(parent.isValid() ? nodeOf(parent) : nullptr);
    if (row < 0 || row >= int(children.size()) || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column, children[size_t(row)].get());
}

QModelIndex MerkmalShownRows::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    MerkmalNode *parent = nodeOf(child)->parent;
    // Nodes directly under the root are the top level for the view; the root itself never gets an
    // index.
    if (!parent || parent == &m_root)
        return QModelIndex();
    return createIndex(rowOf(parent), 0, parent);
}

int MerkmalShownRows::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, which matches the column 0 index that parent returns.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent.isValid() ? nodeOf(parent) : nullptr).size());
}

int MerkmalShownRows::columnCount(const QModelIndex &) const
{
    return int(m_layout.columns.size());
}

QVariant MerkmalShownRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const TovkMerkmalItem *item = itemAt(index);
    switch (role) {
    case Qt::DisplayRole:
        return cellText(item, index.column());
    case Qt::FontRole:
        // Feature cells report no font of their own; the fixed columns take the row's.
        return kindOf(index.column()) == MerkmalTreeColumn::Feature ? QVariant() : QVariant(item->Font);
    case Qt::DecorationRole:
        return kindOf(index.column()) == MerkmalTreeColumn::Image && !item->Picture().isNull()
            ? QVariant(item->Picture())
            : QVariant();
    case EditorRole:
        // Passed as void pointers, so a reader must cast back to exactly TovkMerkmalEditor here
        // and TovkMerkmalItem for ItemRole. A cell without an editor gives a null pointer inside a
        // valid variant.
        return QVariant::fromValue(static_cast<void *>(editorAt(index)));
    case ItemRole:
        return QVariant::fromValue(static_cast<void *>(const_cast<TovkMerkmalItem *>(item)));
    case ColumnKindRole:
        return int(kindOf(index.column()));
    default:
        return QVariant();
    }
}

QVariant MerkmalShownRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_layout.columns.at(section).caption;
    return QVariant();
}

Qt::ItemFlags MerkmalShownRows::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is offered only where the row has an editor for the column, so the fixed columns can
    // just be selected.
    if (editorAt(index))
        result |= Qt::ItemIsEditable;
    return result;
}
