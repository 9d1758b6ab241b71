/*
 * Shows the rows of a flat source model in an order of its own, with the columns unchanged. The
 * order is set by passThrough, setRows or setFirstRows; m_rows then gives the source row for each
 * row, a negative entry being a row without one. The way back, m_inverse, is built when first
 * needed and must be dropped whenever m_rows changes. Changes of the source lead to rebuild(),
 * enclosed either in a model reset or in a layout change that carries the persistent indexes
 * along.
 */
#include "lib/grid/GridRowProxy.h"

#include <algorithm>
#include <numeric>

namespace {

// The source rows whose position is counted before all rows are placed instead.
constexpr int countedPositions = 4;

} // namespace

GridRowProxy::GridRowProxy(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

void GridRowProxy::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Cuts only the connections made below; QAbstractProxyModel looks after its own to the source.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    m_source = source;
    if (source) {
        // The data-set model and the proxies below change their rows only by a reset or a reorder.
        m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); })
                      << connect(source, &QAbstractItemModel::modelReset, this,
                             [this] {
                                 // Closes the reset opened on modelAboutToBeReset, so views read
                                 // again only once the rows here match the new source.
                                 invalidateInverse();
                                 rebuild();
                                 endResetModel();
                             })
                      << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginReorder(); })
                      << connect(source, &QAbstractItemModel::layoutChanged, this,
                             [this] {
                                 // A reorder below: the own rows are built anew over the new source order.
                                 endReorder();
                             })
                      << connect(source, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); })
                      << connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { refresh(); })
                      << connect(source, &QAbstractItemModel::dataChanged, this, &GridRowProxy::sourceDataChanged)
                      << connect(source, &QAbstractItemModel::headerDataChanged, this,
                             &GridRowProxy::sourceHeaderDataChanged);
    }
    // Runs for a null source as well; sourceRows() is then 0.
    invalidateInverse();
    rebuild();
    endResetModel();
}

// A full reset, in which views lose their current cell and selection. Use reorder() where these
// should stay with their records.
void GridRowProxy::refresh()
{
    beginResetModel();
    invalidateInverse();
    rebuild();
    endResetModel();
}

void GridRowProxy::reorder()
{
    beginReorder();
    endReorder();
}

// The view's current and selected cells are held as persistent indexes; they follow their source rows.
void GridRowProxy::beginReorder()
{
    // Must come before the persistent indexes are read: selection models and views create some of
    // theirs in answer to this signal.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_reorderBefore = persistentIndexList();
    m_reorderSources.clear();
    m_reorderSources.reserve(m_reorderBefore.size());
    // Held as persistent indexes of the source, so they move along if the source itself is
    // reordered before endReorder. If row 2 shows source row 7 and that moves to 3, endReorder
    // looks up 3.
    for (const QModelIndex &index : std::as_const(m_reorderBefore))
        m_reorderSources << QPersistentModelIndex(mapToSource(index));
}

void GridRowProxy::endReorder()
{
    invalidateInverse();
    rebuild();
    QModelIndexList after;
    after.reserve(m_reorderBefore.size());
    for (const QPersistentModelIndex &source : std::as_const(m_reorderSources))
        after << mapFromSource(source);
    // Both lists must match entry by entry. An index whose source row is no longer shown, or which
    // had none, becomes invalid here.
    changePersistentIndexList(m_reorderBefore, after);
    m_reorderBefore.clear();
    m_reorderSources.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridRowProxy::passThrough()
{
    // Rows equal source rows, so no table is kept and counts and lookups go straight to the
    // source.
    m_passThrough = true;
    m_rows = {};
    m_later.reset();
    invalidateInverse();
}

// Announces nothing to the views: call it inside a reset or a reorder, as rebuild() is.
void GridRowProxy::setRows(std::vector<int> rows)
{
    m_passThrough = false;
    m_rows = std::move(rows);
    m_later.reset();
    invalidateInverse();
}

void GridRowProxy::setFirstRows(std::vector<int> first, LaterRows later)
{
    // first is the beginning of the order and later.count the length of the whole. With 100 rows
    // in first and a count of 5000, rowCount() is 5000 at once while the other 4900 are not placed
    // yet. If first already has them all, later is not kept.
    setRows(std::move(first));
    if (m_rows.size() < size_t(later.count)) {
        m_later = std::make_unique<LaterRows>(std::move(later));
        m_positionsAsked = 0;
    }
}

void GridRowProxy::placeAllRows() const
{
    if (!m_later)
        return;
    // Taken first: the rows are placed once, whatever all() asks of this model.
    const std::unique_ptr<LaterRows> later = std::move(m_later);
    // Replaces the leading rows without any signal, so all() has to return later.count rows that
    // begin with those already shown.
    m_rows = later->all();
    m_inverse.clear();
}

void GridRowProxy::replaceRows(int first, int removed, const std::vector<int> &inserted)
{
    // The positions below refer to the complete order, which has to exist before it is edited.
    placeAllRows();
    if (removed > 0) {
        // Qt takes the last row inclusively: replacing 2 rows at 3 by 3 others removes 3 to 4,
        // then inserts 3 to 5.
        beginRemoveRows(QModelIndex(), first, first + removed - 1);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + removed);
        // Dropped before the end signal, because views may look rows up while they handle it.
        invalidateInverse();
        endRemoveRows();
    }
    if (!inserted.empty()) {
        beginInsertRows(QModelIndex(), first, first + int(inserted.size()) - 1);
        m_rows.insert(m_rows.begin() + first, inserted.begin(), inserted.end());
        invalidateInverse();
        endInsertRows();
    }
}

int GridRowProxy::sourceRows() const
{
    return m_source ? m_source->rowCount() : 0;
}

int GridRowProxy::sourceRowOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // Negative entries stand for rows without a source row; whatever their value, callers get -1.
    const int entry = entryAt(row);
    return entry >= 0 ? entry : -1;
}

int GridRowProxy::rowOfSource(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= sourceRows())
        return -1;
    if (m_passThrough)
        return sourceRow;
    // While rows are still unplaced, a source row is first sought among the leading ones. The
    // first four misses are answered by positionOf; the fifth places all rows, and from then on
    // the table below answers.
    if (m_later) {
        const auto first = std::find(m_rows.begin(), m_rows.end(), sourceRow);
        if (first != m_rows.end())
            return int(first - m_rows.begin());
        if (m_positionsAsked++ < countedPositions)
            return m_later->positionOf(sourceRow);
        placeAllRows();
    }
    if (m_inverse.empty()) {
        // Source rows that are not shown stay at -1. With 5 source rows and m_rows of 4, -1, 0 the
        // table becomes 2, -1, -1, -1, 0.
        m_inverse.assign(size_t(sourceRows()), -1);
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (m_rows[row] >= 0 && m_rows[row] < int(m_inverse.size()))
                m_inverse[size_t(m_rows[row])] = int(row);
    }
    return m_inverse[size_t(sourceRow)];
}

std::vector<int> GridRowProxy::baseRowsOf(const QAbstractItemModel &model)
{
    std::vector<int> rows(size_t(model.rowCount()));
    // Starts with each row as itself and takes it one proxy further down per round: row 0 may
    // become 3 in the top proxy and 8 in the next. A -1 stays -1, and proxies that pass through
    // are skipped as they change nothing.
    std::iota(rows.begin(), rows.end(), 0);
    for (auto *proxy = qobject_cast<const GridRowProxy *>(&model); proxy;
         proxy = qobject_cast<const GridRowProxy *>(proxy->m_source))
        if (!proxy->m_passThrough)
            for (int &row : rows)
                row = row >= 0 ? proxy->sourceRowOf(row) : -1;
    return rows;
}

const QAbstractItemModel *GridRowProxy::baseModelOf(const QAbstractItemModel *model)
{
    // Ends at the first model that is not a GridRowProxy; the result is null when the lowest proxy
    // has no source.
    for (auto *proxy = qobject_cast<const GridRowProxy *>(model); proxy;
         proxy = qobject_cast<const GridRowProxy *>(proxy->m_source))
        model = proxy->m_source;
    return model;
}

QModelIndex GridRowProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex GridRowProxy::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int GridRowProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_passThrough)
        return sourceRows();
    return m_later ? m_later->count : int(m_rows.size());
}

int GridRowProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->columnCount();
}

bool GridRowProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex GridRowProxy::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

QModelIndex GridRowProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    // An index of another model is refused, since its row number would mean a different row here.
    if (!proxyIndex.isValid() || !m_source || proxyIndex.model() != this)
        return QModelIndex();
    const int source = sourceRowOf(proxyIndex.row());
    return source >= 0 ? m_source->index(source, proxyIndex.column()) : QModelIndex();
}

QVariant GridRowProxy::data(const QModelIndex &index, int role) const
{
    return m_source ? m_source->data(mapToSource(index), role) : QVariant();
}

QModelIndex GridRowProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const int row = rowOfSource(sourceIndex.row());
    return row >= 0 ? index(row, sourceIndex.column()) : QModelIndex();
}

QVariant GridRowProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source)
        return QVariant();
    // Columns are the same in both models; only vertical sections need translating to source rows.
    if (orientation == Qt::Horizontal)
        return m_source->headerData(section, orientation, role);
    const int source = sourceRowOf(section);
    return source >= 0 ? m_source->headerData(source, orientation, role) : QVariant();
}

Qt::ItemFlags GridRowProxy::flags(const QModelIndex &index) const
{
    const QModelIndex source = mapToSource(index);
    // A row without a source row is enabled but neither selectable nor editable.
    return source.isValid() ? m_source->flags(source) : Qt::ItemIsEnabled;
}

void GridRowProxy::sourceDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The data-set model reports one row at a time.
    for (int source = topLeft.row(); source <= bottomRight.row(); ++source) {
        // Neighbouring source rows may lie far apart here, so each is signalled on its own: source
        // rows 2 to 4 shown at 9, nowhere and 1 give signals for 9 and 1. The order is not rebuilt
        // by this.
        const int row = rowOfSource(source);
        if (row >= 0)
            Q_EMIT dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
}

void GridRowProxy::sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    if (orientation == Qt::Horizontal) {
        Q_EMIT headerDataChanged(orientation, first, last);
        return;
    }
    for (int source = first; source <= last; ++source) {
        const int row = rowOfSource(source);
        if (row >= 0)
            Q_EMIT headerDataChanged(orientation, row, row);
    }
}
