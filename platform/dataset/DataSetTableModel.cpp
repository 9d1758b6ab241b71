/*
 * Presents a data set's view rows as a flat table that follows the data set's notifications. The
 * binding calls reset, scrolled, editingChanged and recordChanged, which turn each notification
 * into the matching model signals. Row and column counts are those of the last reset, while cell
 * contents are read from the data set at the moment of asking, so reads check the row against the
 * data set's present count. An edit runs from setData through editCell, which moves the cursor to
 * the row first and then writes through the binding.
 */
#include "platform/dataset/DataSetTableModel.h"

#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSource.h"

#include <algorithm>

DataSetTableModel::DataSetTableModel(TDataSource *Source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_binding({ [this] { reset(); }, [this] { scrolled(); }, [this] { editingChanged(); },
          [this](TField *field) { recordChanged(field); } })
{
    // Set in the body, not while the binding is built: the link notifies at once, and the handlers
    // use members that are initialised after m_binding.
    setDataSource(Source);
}

DataSetTableModel::~DataSetTableModel() = default;

TDataSource *DataSetTableModel::dataSource() const
{
    return m_binding.dataSource();
}

void DataSetTableModel::setDataSource(TDataSource *Source)
{
    m_binding.setDataSource(Source);
    reset();
}

TDataSet *DataSetTableModel::dataSet() const
{
    return m_binding.dataSet();
}

TField *DataSetTableModel::fieldAt(int column) const
{
    return m_binding.fieldAt(column);
}

int DataSetTableModel::columnOf(const TField *field) const
{
    return m_binding.columnOf(field);
}

void DataSetTableModel::reset()
{
    // Columns and row count change together inside the reset. The scroll signals follow
    // endResetModel, because they name rows of the new table.
    beginResetModel();
    m_binding.updateColumns();
    const TDataSet *ds = dataSet();
    m_rows = ds ? ds->viewCount() : 0;
    endResetModel();
    scrolled();
}

int DataSetTableModel::currentRow() const
{
    const TDataSet *ds = dataSet();
    return ds ? ds->currentViewIndex() : -1;
}

void DataSetTableModel::scrolled()
{
    const int previous = m_shownCurrent;
    m_shownCurrent = currentRow();
    // The old row's header is repainted to drop its state mark. After a reset the old row may be
    // gone: with previous 9 and only 5 rows left, no signal is sent for it.
    if (previous >= 0 && previous < m_rows)
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    editingChanged();
    Q_EMIT currentRowChanged(m_shownCurrent);
}

void DataSetTableModel::editingChanged()
{
    if (m_shownCurrent >= 0 && m_shownCurrent < m_rows)
        Q_EMIT headerDataChanged(Qt::Vertical, m_shownCurrent, m_shownCurrent);
}

void DataSetTableModel::recordChanged(TField *field)
{
    const int row = currentRow();
    // The cursor can stand on a row the model has not taken in yet; a signal for it would name an
    // index outside the table.
    if (row < 0 || row >= m_rows || m_binding.columnCount() == 0)
        return;
    const int column = field ? columnOf(field) : -1;
    if (field && column < 0)
        return;
    // Without a field the whole row is reported: with 4 columns, columns 0 to 3. A field that has
    // no column is ignored above.
    Q_EMIT dataChanged(index(row, field ? column : 0), index(row, field ? column : m_binding.columnCount() - 1));
}

void DataSetTableModel::setCurrentRow(int row)
{
    TDataSet *ds = dataSet();
    // Staying on the same row returns before any move, so a pending edit is not posted and several
    // cells of a row can be changed in one edit.
    if (!ds || row == ds->currentViewIndex())
        return;
    const TBookmark bookmark = ds->bookmarkAt(row);
    if (!bookmark.isEmpty())
        ds->GotoBookmark(bookmark);
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_binding.columnCount();
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    const TDataSet *ds = dataSet();
    const TField *field = fieldAt(index.column());
    // Checked against the data set and not m_rows, since the data set may have lost rows since the
    // last reset.
    if (!ds || !field || index.row() >= ds->viewCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return ds->displayText(index.row(), field);
    case Qt::EditRole:
        return ds->fieldText(index.row(), field);
    case ValueRole:
        return ds->fieldValue(index.row(), field);
    case Qt::TextAlignmentRole:
        return int(DataSetBinding::textAlignment(field));
    default:
        return QVariant();
    }
}

const TField *DataSetTableModel::passField(int column, const std::vector<int> &rows) const
{
    const TDataSet *ds = dataSet();
    const int count = ds ? ds->viewCount() : 0;
    // A single row outside the data set sends the whole request down the row-by-row path.
    const bool inside = std::all_of(rows.begin(), rows.end(), [count](int row) { return row >= 0 && row < count; });
    return inside ? fieldAt(column) : nullptr;
}

void DataSetTableModel::readValues(
    int column, const std::vector<int> &rows, const std::function<void(QVariant &&)> &visit) const
{
    if (const TField *field = passField(column, rows)) {
        dataSet()->readValues(field, rows, visit);
        return;
    }
    const TDataSet *ds = dataSet();
    const TField *field = fieldAt(column);
    const int count = ds ? ds->viewCount() : 0;
    // Calls visit once per requested row, so the caller can count on positions. With 3 view rows
    // and rows {2, 5}, it gets the value of row 2 and then an unassigned QVariant.
    for (const int row : rows)
        visit(field && row >= 0 && row < count ? ds->fieldValue(row, field) : QVariant());
}

void DataSetTableModel::readCellBlocks(int column, const std::vector<int> &rows,
    const std::function<void(const TCellRead *cells, size_t count)> &visit) const
{
    if (const TField *field = passField(column, rows)) {
        dataSet()->readCellBlocks(field, rows, visit);
        return;
    }
    readValues(column, rows, [&visit](const QVariant &value) {
        // Each cell goes out as a block of one. It points at a value that lives only during the
        // call, so visit must not keep the pointer.
        const TCellRead cell { &value, {} };
        visit(&cell, 1);
    });
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TField *field = fieldAt(section);
        if (!field || role != Qt::DisplayRole)
            return QVariant();
        return m_captions.value(strUpperSys(field->FieldName()), field->DisplayName());
    }
    const TDataSet *ds = dataSet();
    // Only the cursor's row answers this role; the other rows fall through to the base class,
    // which has no value for it.
    if (role == RowStateRole && ds && section == ds->currentViewIndex())
        return int(ds->State());
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    const TField *field = fieldAt(section);
    // Both roles are taken because headerData shows the caption under DisplayRole, while EditRole
    // is the default of this call.
    if (orientation != Qt::Horizontal || !field || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    if (value.isNull())
        m_captions.remove(strUpperSys(field->FieldName()));
    else
        m_captions.insert(strUpperSys(field->FieldName()), value.toString());
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const TDataSet *ds = dataSet();
    const TField *field = fieldAt(index.column());
    if (m_editable && ds && field && ds->CanModify() && !field->ReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asking flags keeps calls from code under the same conditions as edits made in a view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        return editCell(index, value);
    } catch (const Exception &e) {
        // Qt's views call setData and do not expect exceptions, so the error becomes a signal and
        // a false. A plain false from writeField leaves lastError as it was and sends no signal.
        m_lastError = e.message();
        Q_EMIT editRefused(m_lastError);
        return false;
    }
}

// The row's bookmark is taken first: moving there may post another row and shift the rows.
bool DataSetTableModel::editCell(const QModelIndex &index, const QVariant &value)
{
    // The field and row are taken from the index before the cursor moves. The move may post a
    // record and reset the model, after which the index is out of date, so it is not read again.
    TField *field = fieldAt(index.column());
    setCurrentRow(index.row());
    return m_binding.writeField(field, value);
}
