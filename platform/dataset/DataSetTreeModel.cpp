/*
 * Presents a data set's rows as a tree, linking each row to the row whose key equals its parent
 * value. A reset numbers the nodes by view row and builds the tree in fixed steps: find parents,
 * cut cycles, link children, sort siblings. The node number is stored in each model index as its
 * internal id and doubles as the view row for reading cells and moving the cursor. Sorting changes
 * only the order of siblings and each node's row among them, not the node numbers. Keys and parent
 * values are kept from the last reset, while cell contents come from the data set when asked.
 */
#include "platform/dataset/DataSetTreeModel.h"

#include "platform/core/Exception.h"
#include "platform/core/GermanCollator.h"
#include "platform/dataset/DataSource.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// Null first, texts as the grid orders them (German, without regard to case), numbers and date-times by value,
// anything else by its text.
int compareValues(const QVariant &a, const QVariant &b)
{
    // With only a null the result is 0 - 1 = -1, so a comes first; with two nulls it is 0.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (!isText(a) && !isText(b)) {
        // Values that have no order between them, such as a NaN or types that do not compare, fall
        // through to the comparison by text, as does a text against a number.
        const QPartialOrdering order = QVariant::compare(a, b);
        if (order == QPartialOrdering::Less)
            return -1;
        if (order == QPartialOrdering::Greater)
            return 1;
        if (order == QPartialOrdering::Equivalent)
            return 0;
    }
    return GermanCollator().compare(a.toString(), b.toString());
}

} // namespace

DataSetTreeModel::DataSetTreeModel(TDataSource *Source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_binding({ [this] { reset(); }, [this] { scrolled(); }, {}, [this](TField *field) { recordChanged(field); } })
{
    setDataSource(Source);
}

DataSetTreeModel::~DataSetTreeModel() = default;

TDataSource *DataSetTreeModel::dataSource() const
{
    return m_binding.dataSource();
}

void DataSetTreeModel::setDataSource(TDataSource *Source)
{
    m_binding.setDataSource(Source);
    reset();
}

TDataSet *DataSetTreeModel::dataSet() const
{
    return m_binding.dataSet();
}

// If either field is missing in the data set, every row becomes top-level and the tree is a flat
// list.
void DataSetTreeModel::setTreeFields(const QString &KeyFieldName, const QString &ParentFieldName)
{
    m_keyFieldName = KeyFieldName;
    m_parentFieldName = ParentFieldName;
    reset();
}

// Rows with this parent value are top-level, even when some row has that value as its key.
void DataSetTreeModel::setRootValue(const QVariant &Value)
{
    m_rootValue = Value;
    reset();
}

TField *DataSetTreeModel::fieldAt(int column) const
{
    return m_binding.fieldAt(column);
}

int DataSetTreeModel::columnOf(const TField *field) const
{
    return m_binding.columnOf(field);
}

// --- Building the index structures ---------------------------------------------------------------------------------

void DataSetTreeModel::reset()
{
    // All structures are emptied and rebuilt inside one reset, so no view sees nodes of the old
    // tree mixed with rows of the new one. The current index is announced only afterwards, when it
    // can be made from the new nodes.
    beginResetModel();
    m_nodes.clear();
    m_topLevel.clear();
    m_keys.clear();
    m_parentValues.clear();
    m_rowOfKey.clear();
    m_viewRowOfKey.clear();
    m_hadCycle = false;
    m_binding.updateColumns();
    build();
    endResetModel();
    scrolled();
}

void DataSetTreeModel::build()
{
    const TDataSet *ds = dataSet();
    if (!ds)
        return;
    // The order matters. Cycles must be cut before linking, because later walks towards the root
    // end only at a parent of -1, and sorting needs the finished child lists.
    QList<int> parents = parentsOfRows(*ds);
    cutCycles(parents);
    linkChildren(parents);
    sortChildren();
}

// The node index of each row's parent row; -1 for top-level rows and orphans. Keys and parent values are kept, so
// that the nodes keep their identity while the model is frozen and the rows below it change.
QList<int> DataSetTreeModel::parentsOfRows(const TDataSet &ds)
{
    const int count = ds.viewCount();
    QList<int> parents(count, -1);
    const TField *key = ds.FindField(m_keyFieldName);
    const TField *parent = ds.FindField(m_parentFieldName);
    if (!key || !parent)
        return parents;
    m_keys.reserve(count);
    m_parentValues.reserve(count);
    for (int row = 0; row < count; ++row) {
        m_keys.append(ds.fieldValue(row, key));
        m_parentValues.append(ds.fieldValue(row, parent));
    }
    // All keys are indexed before any parent is looked up, so a parent may stand below its
    // children in the view.
    m_rowOfKey.build(count, [this](int row) { return TreeRowKey::of(m_keys.at(row)); });
    const TreeRowKey root = TreeRowKey::of(m_rootValue);
    for (int row = 0; row < count; ++row) {
        const TreeRowKey parentKey = TreeRowKey::of(m_parentValues.at(row));
        // With keys 1, 2, 3, parent values 0, 1, 9 and root value 0, the parents become -1, 0, -1:
        // row 0 is under the root, row 1 under row 0, and row 2 is an orphan.
        if (parentKey.isValid() && parentKey != root)
            parents[row] = m_rowOfKey.rowOf(parentKey);
    }
    // Starts as a copy. Later viewRowOfKeyNow may rebuild it for moved rows, while m_rowOfKey
    // stays in step with the nodes.
    m_viewRowOfKey = m_rowOfKey;
    return parents;
}

// Walks up from every row; a walk that meets its own path has found a cycle, whose first row in the view is cut
// loose to the top level. Each row is walked once, so a cycle cannot hold the build up.
void DataSetTreeModel::cutCycles(QList<int> &parents)
{
    enum Mark : char { Unvisited, OnPath, Done };
    QList<char> marks(parents.size(), Unvisited);
    QList<int> path;
    for (int start = 0; start < parents.size(); ++start) {
        path.clear();
        int row = start;
        while (row >= 0 && marks[row] == Unvisited) {
            marks[row] = OnPath;
            path.append(row);
            row = parents[row];
        }
        // Stopping at a Done row means the walk joined a branch already dealt with, so only OnPath
        // signals a new cycle. A row that is its own parent is a cycle of one.
        if (row >= 0 && marks[row] == OnPath) {
            // Only the part of the path from the repeated row on is the cycle. With parents {1, 2,
            // 1}, the walk from 0 collects 0, 1, 2 and meets 1 again; the cycle is 1, 2, so row 1
            // goes to the top level and row 0 stays its child.
            const int first = *std::min_element(path.begin() + path.indexOf(row), path.end());
            parents[first] = -1;
            m_hadCycle = true;
        }
        // Without this, a later walk reaching one of these rows would take it for part of its own
        // path and report a cycle.
        for (const int visited : std::as_const(path))
            marks[visited] = Done;
    }
}

void DataSetTreeModel::linkChildren(const QList<int> &parents)
{
    // Sized in full before the loop: a parent can come after its child, and the references taken
    // below must not be moved by growth.
    m_nodes.resize(parents.size());
    for (int row = 0; row < parents.size(); ++row) {
        Node &node = m_nodes[row];
        node.parent = parents[row];
        QList<int> &siblings = node.parent < 0 ? m_topLevel : m_nodes[node.parent].children;
        // Rows are appended in view order, so siblings start out in that order and the size before
        // appending is the row's position.
        node.row = int(siblings.size());
        siblings.append(row);
    }
}

DataSetTreeModel::SortFields DataSetTreeModel::sortFields() const
{
    const TDataSet *ds = dataSet();
    SortFields fields;
    // A sort key whose field the data set lacks is left out. If none remains, siblings are only
    // renumbered.
    for (const SortKey &key : std::as_const(m_sortKeys))
        if (const TField *field = ds ? ds->FindField(key.fieldName) : nullptr)
            fields.append({ field, key.order });
    return fields;
}

void DataSetTreeModel::sortChildren()
{
    if (!m_sortKeys.isEmpty())
        sortAndRenumberAll();
}

void DataSetTreeModel::sortAndRenumberAll()
{
    const SortFields fields = sortFields();
    sortAndRenumber(m_topLevel, fields);
    for (Node &node : m_nodes)
        sortAndRenumber(node.children, fields);
}

void DataSetTreeModel::sortAndRenumber(QList<int> &nodes, const SortFields &fields)
{
    // A non-empty field list implies a data set, since sortFields finds no field without one.
    if (!fields.isEmpty() && nodes.size() > 1) {
        // Each row's values are read once, not at every comparison.
        const TDataSet *ds = dataSet();
        const size_t width = size_t(fields.size());
        std::vector<QVariant> values;
        values.reserve(size_t(nodes.size()) * width);
        // Values lie row after row: key k of position i is at i * width + k. With two keys, the
        // second key of position 1 is at index 3.
        for (const int node : std::as_const(nodes))
            for (const auto &[field, order] : fields)
                values.push_back(ds->fieldValue(node, field));
        std::vector<int> order(size_t(nodes.size()));
        std::iota(order.begin(), order.end(), 0);
        // Sorts positions and not nodes, so that the values stay where they are. Rows equal in
        // every key keep the order they had in the list.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t k = 0; k < width; ++k) {
                const int c = compareValues(values[size_t(a) * width + k], values[size_t(b) * width + k]);
                // The first key that differs decides. Descending order turns the test round, so
                // equal rows still compare as equal and stay stable.
                if (c != 0)
                    return fields.at(qsizetype(k)).second == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        });
        // The copy is needed because the list is overwritten in place: nodes {4, 7, 9} with order
        // {2, 0, 1} become {9, 4, 7}.
        const QList<int> unsorted = nodes;
        for (size_t i = 0; i < order.size(); ++i)
            nodes[qsizetype(i)] = unsorted.at(order[i]);
    }
    // Runs even when nothing was sorted, because setSortKeys may have put the view order back. A
    // node's row must match its place in the list, or index and parent would disagree.
    for (int i = 0; i < nodes.size(); ++i)
        m_nodes[nodes.at(i)].row = i;
}

void DataSetTreeModel::setSortKeys(const QList<SortKey> &keys)
{
    if (keys == m_sortKeys)
        return;
    // A layout change and not a reset, so that views can keep selection and expanded nodes through
    // their persistent indexes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> nodes;
    for (const QModelIndex &index : before)
        nodes.append(nodeOf(index));
    m_sortKeys = keys;
    if (keys.isEmpty()) {
        // The view order again: children in node order, which is the view order.
        std::sort(m_topLevel.begin(), m_topLevel.end());
        for (Node &node : m_nodes)
            std::sort(node.children.begin(), node.children.end());
    }
    // With no keys left this only renumbers the siblings restored above.
    sortAndRenumberAll();
    QModelIndexList after;
    // A persistent index keeps its node and column and gets a new row: if node 5 moved from row 0
    // to row 2, its index becomes row 2 with id 5.
    for (int i = 0; i < before.size(); ++i)
        after.append(nodes.at(i) < 0
                ? QModelIndex()
                : createIndex(m_nodes.at(nodes.at(i)).row, before.at(i).column(), quintptr(nodes.at(i))));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetTreeModel::sort(int column, Qt::SortOrder order)
{
    const TField *field = fieldAt(column);
    // Replaces the whole key list by one key; a column without a field clears it and brings the
    // view order back.
    setSortKeys(field ? QList<SortKey> { { field->FieldName(), order } } : QList<SortKey>());
}

// --- Nodes ---------------------------------------------------------------------------------------------------------

int DataSetTreeModel::nodeOf(const QModelIndex &index) const
{
    // Returns -1 for an invalid index, one of another model, or a node number beyond the present
    // tree. childrenOf reads -1 as the root, so callers that must tell the two apart check first.
    if (!index.isValid() || index.model() != this)
        return -1;
    const int node = int(index.internalId());
    return node < m_nodes.size() ? node : -1;
}

const QList<int> &DataSetTreeModel::childrenOf(int node) const
{
    return node < 0 ? m_topLevel : m_nodes.at(node).children;
}

QModelIndex DataSetTreeModel::indexOfViewRow(int viewRow, int column) const
{
    if (viewRow < 0 || viewRow >= m_nodes.size() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(m_nodes.at(viewRow).row, column, quintptr(viewRow));
}

QModelIndex DataSetTreeModel::indexOfKey(const QVariant &key) const
{
    // Uses the key index of the last reset, which matches the nodes even if the data set's rows
    // have moved since.
    return indexOfViewRow(m_rowOfKey.rowOf(TreeRowKey::of(key)));
}

int DataSetTreeModel::viewRowOfKeyNow(const QVariant &key) const
{
    const TDataSet *ds = dataSet();
    const TField *field = ds ? ds->FindField(m_keyFieldName) : nullptr;
    const TreeRowKey wanted = TreeRowKey::of(key);
    if (!field || !wanted.isValid())
        return -1;
    const auto holds = [&](int row) {
        // The range is checked first, as the data set may have fewer rows than when the key index
        // was built.
        return row >= 0 && row < ds->viewCount() && TreeRowKey::of(ds->fieldValue(row, field)) == wanted;
    };
    // The remembered row is tried first and checked against the data set, which costs one field
    // read. If key 7 was at row 3 and a row was inserted above it, the check fails, the index is
    // rebuilt once and row 4 is found.
    const int row = m_viewRowOfKey.rowOf(wanted);
    if (holds(row))
        return row;
    indexViewRows();
    const int moved = m_viewRowOfKey.rowOf(wanted);
    return holds(moved) ? moved : -1;
}

// The first view row of each key, as the data set holds its rows now.
void DataSetTreeModel::indexViewRows() const
{
    // Expects a data set with the key field; viewRowOfKeyNow has checked both.
    const TDataSet *ds = dataSet();
    const TField *field = ds->FindField(m_keyFieldName);
    m_viewRowOfKey.build(ds->viewCount(), [ds, field](int row) { return TreeRowKey::of(ds->fieldValue(row, field)); });
}

int DataSetTreeModel::viewRowOf(const QModelIndex &index) const
{
    // This is the view row at the last reset; for the row a key has now, use viewRowOfKeyNow.
    return nodeOf(index);
}

QVariant DataSetTreeModel::keyOf(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    // The key list is empty when a tree field is missing although nodes exist, hence the second
    // check.
    return node >= 0 && node < m_keys.size() ? m_keys.at(node) : QVariant();
}

QVariant DataSetTreeModel::parentValueOf(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    return node >= 0 && node < m_parentValues.size() ? m_parentValues.at(node) : QVariant();
}

int DataSetTreeModel::levelOf(const QModelIndex &index) const
{
    // Counts the steps up to the root: -1 for an invalid index, 0 for a top-level row, 1 for its
    // child. The walk ends because cycles were cut.
    int level = -1;
    for (int node = nodeOf(index); node >= 0; node = m_nodes.at(node).parent)
        ++level;
    return level;
}

bool DataSetTreeModel::isAncestorOf(const QModelIndex &ancestor, const QModelIndex &index) const
{
    const int wanted = nodeOf(ancestor);
    if (wanted < 0)
        return false;
    // Compares parents only, so a row is not its own ancestor.
    for (int node = nodeOf(index); node >= 0; node = m_nodes.at(node).parent)
        if (m_nodes.at(node).parent == wanted)
            return true;
    return false;
}

QModelIndex DataSetTreeModel::currentIndex() const
{
    const TDataSet *ds = dataSet();
    return ds ? indexOfViewRow(ds->currentViewIndex()) : QModelIndex();
}

void DataSetTreeModel::setCurrentIndex(const QModelIndex &index)
{
    TDataSet *ds = dataSet();
    const int node = nodeOf(index);
    // The row the cursor is already on is left alone, so a pending edit there is not posted.
    if (!ds || node < 0 || node == ds->currentViewIndex())
        return;
    const TBookmark bookmark = ds->bookmarkAt(node);
    if (!bookmark.isEmpty())
        ds->GotoBookmark(bookmark);
}

void DataSetTreeModel::scrolled()
{
    Q_EMIT currentChanged(currentIndex());
}

void DataSetTreeModel::recordChanged(TField *field)
{
    const QModelIndex current = currentIndex();
    // Without a current node there is no index to report; a null field means the whole row.
    if (!current.isValid() || m_binding.columnCount() == 0)
        return;
    const int column = field ? columnOf(field) : -1;
    if (field && column < 0)
        return;
    Q_EMIT dataChanged(current.siblingAtColumn(field ? column : 0),
        current.siblingAtColumn(field ? column : m_binding.columnCount() - 1));
}

// --- Item model ----------------------------------------------------------------------------------------------------

QModelIndex DataSetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // A valid parent without a node must be refused here, or its -1 would be taken for the root
    // and yield top-level rows.
    if (column < 0 || column >= columnCount() || (parent.isValid() && nodeOf(parent) < 0))
        return QModelIndex();
    const QList<int> &children = childrenOf(nodeOf(parent));
    return row >= 0 && row < children.size() ? createIndex(row, column, quintptr(children.at(row))) : QModelIndex();
}

QModelIndex DataSetTreeModel::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    if (node < 0)
        return QModelIndex();
    const int parent = m_nodes.at(node).parent;
    // Parents are given in column 0, matching rowCount, which grants children to that column only.
    return parent < 0 ? QModelIndex() : createIndex(m_nodes.at(parent).row, 0, quintptr(parent));
}

int DataSetTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_topLevel.size());
    const int node = nodeOf(parent);
    return node >= 0 && parent.column() == 0 ? int(m_nodes.at(node).children.size()) : 0;
}

int DataSetTreeModel::columnCount(const QModelIndex &) const
{
    return m_binding.columnCount();
}

bool DataSetTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant DataSetTreeModel::data(const QModelIndex &index, int role) const
{
    const TDataSet *ds = dataSet();
    const TField *field = fieldAt(index.column());
    const int node = nodeOf(index);
    // The node must also be a row the data set still has, since it is used as the view row for
    // reading.
    if (!ds || !field || node < 0 || node >= ds->viewCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return ds->displayText(node, field);
    case Qt::EditRole:
        return ds->fieldText(node, field);
    case ValueRole:
        return ds->fieldValue(node, field);
    case Qt::TextAlignmentRole:
        return int(DataSetBinding::textAlignment(field));
    case KeyRole:
        // Answered from the keys of the last reset, not from the data set.
        return keyOf(index);
    default:
        return QVariant();
    }
}

QVariant DataSetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TField *field = orientation == Qt::Horizontal ? fieldAt(section) : nullptr;
    return field && role == Qt::DisplayRole ? QVariant(field->DisplayName()) : QVariant();
}

Qt::ItemFlags DataSetTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // The empty area of a view has no node and so takes no drops through these flags. On nodes,
    // dragging and dropping are allowed whether or not cells are editable.
    if (nodeOf(index) < 0)
        return flags;
    flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    const TDataSet *ds = dataSet();
    const TField *field = fieldAt(index.column());
    if (m_editable && ds && field && ds->CanModify() && !field->ReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

Qt::DropActions DataSetTreeModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool DataSetTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        return editCell(index, value);
    } catch (const Exception &e) {
        // Covers the cursor move as well as the write: a refused post of another row ends here
        // too, and the cell is not written.
        m_lastError = e.message();
        Q_EMIT editRefused(m_lastError);
        return false;
    }
}

bool DataSetTreeModel::editCell(const QModelIndex &index, const QVariant &value)
{
    // The field is fetched before the move, because posting a record may reset the model and leave
    // the index out of date.
    TField *field = fieldAt(index.column());
    setCurrentIndex(index);
    return m_binding.writeField(field, value);
}
