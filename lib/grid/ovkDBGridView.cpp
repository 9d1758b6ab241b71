// The data grid's view-side work: the proxy chain between the data-set model and the view (auto filter, sorting,
// grouping), the summaries, the group-by box, the footer and the band header, and the mapping of view rows to the
// data set's rows. Kept apart from ovkDBGrid.cpp, which holds the grid's record, option and entry operations.
#include "lib/grid/ovkDBGrid.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/grid/GridAutoFilterMenu.h"
#include "lib/grid/GridAutoFilterProxy.h"
#include "lib/grid/GridFooter.h"
#include "lib/grid/GridGroupKeys.h"
#include "lib/grid/GridGroupPanel.h"
#include "lib/grid/GridGroupProxy.h"
#include "lib/grid/GridProxyChain.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <numeric>
#include <utility>

namespace {

// Counts a running group expand or collapse for IsInExpandCollapse.
class ExpandCollapseScope {
public:
    // Counting instead of setting a flag keeps nested scopes right: the inner one ending takes the
    // counter from 2 to 1, and the outer operation still shows as running.
    explicit ExpandCollapseScope(int &counter)
        : m_counter(counter)
    {
        ++m_counter;
    }
    // The destructor also runs when an exception leaves the operation, so the counter cannot stay
    // raised.
    ~ExpandCollapseScope() { --m_counter; }
    // A copy would lower the counter a second time without having raised it.
    ExpandCollapseScope(const ExpandCollapseScope &) = delete;
    ExpandCollapseScope &operator=(const ExpandCollapseScope &) = delete;

private:
    // Held by reference, so the counter has to outlive the scope.
    int &m_counter;
};

// Ascending becomes descending; both descending and unsorted become ascending. A column's first
// click therefore sorts upwards.
Qt::SortOrder toggled(std::optional<Qt::SortOrder> order)
{
    return order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

// Builds the proxy chain and the parts around the view, then connects them. The view and the
// grid's layout must exist already, and the layout must be a QVBoxLayout, since the cast below
// does not check it.
void TovkDBGrid::createViewParts()
{
    m_chain = new GridProxyChain(this);
    // The model has to be set before the connections: setModel gives the view a new selection
    // model, and a connection to the former one would no longer report anything.
    m_view->setModel(m_chain->top());
    m_groupPanel = new GridGroupPanel(this);
    m_bandHeader = new GridBandHeader(m_view, this);
    m_footer = new GridFooter(m_view, this);
    auto *box = static_cast<QVBoxLayout *>(layout());
    // The resulting order from top to bottom is group panel, band header, the content already in
    // the layout, footer.
    box->insertWidget(0, m_groupPanel);
    box->insertWidget(1, m_bandHeader);
    box->addWidget(m_footer);
    box->setSpacing(0);
    // The three parts start hidden; applyViewOptions and their own setters show them when there is
    // something to display.
    m_groupPanel->hide();
    m_bandHeader->hide();
    m_footer->hide();
    new GridAutoFilterMenu(this);
    new GridGroupKeys(this);

    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            const bool moved = runGuarded(this, QStringLiteral("TovkDBGrid.currentRowChanged"), [&] {
                // A group row has no record behind it. Its negative source row leaves the data set
                // where it is, so moving over group rows does not change the current record.
                const int source = current.isValid() ? sourceRowOf(current.row()) : -1;
                // While the model is being reset, changes of the view's current row do not come
                // from the user and must not move the data set.
                if (source >= 0 && model() && !m_viewResetting)
                    model()->setCurrentRow(source);
            });
            // The record could not be left (its post was refused): the view goes back to it once the key or click
            // that moved it is handled, so that what is typed or deleted next goes to the record the clerk sees.
            if (!moved)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        runGuarded(this, QStringLiteral("TovkDBGrid.refocus"), [this] {
                            // The current record is read when the queued call runs, not when it
                            // was queued, as it may have changed in between.
                            const int source = model() ? model()->currentRow() : -1;
                            focusSourceRow(source);
                            const int row = viewRowOf(source);
                            // Also its selection: a click selects the cell it was on after moving the focus.
                            if (row >= 0)
                                m_view->setCurrentIndex(
                                    m_view->model()->index(row, qMax(m_view->currentIndex().column(), 0)));
                        });
                    },
                    Qt::QueuedConnection);
        });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        runGuarded(this, QStringLiteral("TovkDBGrid.headerClick"), [&] { headerClicked(column); });
    });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        runGuarded(this, QStringLiteral("TovkDBGrid.click"), [&] { viewClicked(index); });
    });
    QAbstractItemModel *top = m_chain->top();
    const auto rowsChanged
        = [this] { runGuarded(this, QStringLiteral("TovkDBGrid.rowsChanged"), [this] { viewOrderChanged(); }); };
    // Before the reset the view still has its current cell. Afterwards it could no longer be seen
    // whether there was one, so this is noted now for viewOrderChanged.
    connect(top, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_refocusAfterReset = m_view->currentIndex().isValid();
        m_viewResetting = true;
    });
    // These connections are made after setModel, so the view's own slots for the same signals have
    // run before viewOrderChanged works on the view.
    connect(top, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(top, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(top, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(top, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    // Changed values alter sums but not the rows, so the footer is enough here.
    connect(top, &QAbstractItemModel::dataChanged, this,
        [this] { runGuarded(this, QStringLiteral("TovkDBGrid.dataChanged"), [this] { refreshFooter(); }); });
}

// After the rows changed: group rows span the view's width, the footer is summed anew and a view that had a
// current cell focuses the data set's current record again (a reset of the view forgets or moves its current cell).
void TovkDBGrid::viewOrderChanged()
{
    // Released before anything below moves the current cell, so that such a move reaches the data
    // set again.
    m_viewResetting = false;
    // Spans are kept by row number. After a change of the rows the old ones would lie over
    // records.
    m_view->clearSpans();
    const GridGroupProxy *grouping = m_chain->grouping();
    const int columns = grouping->columnCount();
    // With a single column there is nothing to span.
    if (columns > 1 && grouping->hasGroupRows()) {
        // The span starts at the column shown leftmost, whose logical number differs from 0 once
        // columns have been moved.
        const int first = m_view->horizontalHeader()->logicalIndex(0);
        const int rows = grouping->rowCount();
        for (int row = 0; row < rows; ++row)
            if (grouping->isGroupRow(row))
                m_view->setSpan(row, first, 1, columns);
    }
    refreshFooter();
    // The view may have lost its current cell or have put it on a row of its own choosing.
    const bool refocus = std::exchange(m_refocusAfterReset, false);
    const QModelIndex shown = m_view->currentIndex();
    // Only a view that had a current cell before the reset is focused again; the exchange above
    // uses up that note, so later layout changes do not repeat it. If the view already stands on
    // the current record, nothing is moved.
    if (refocus && model() && model()->currentRow() >= 0
        && (!shown.isValid() || sourceRowOf(shown.row()) != model()->currentRow()))
        focusSourceRow(model()->currentRow());
    // Runs in any case, because the current record may have been filtered out without a reset.
    leaveHiddenRecord();
}

// The current record must be one the view shows, or the user would edit or delete a record he cannot see. A row
// being edited or inserted stays (moving would post or drop it).
void TovkDBGrid::leaveHiddenRecord()
{
    const TDataSet *ds = dataSet();
    if (!ds || ds->State() != TDataSetState::dsBrowse || model()->currentRow() < 0)
        return;
    // A negative position means that the chain does not show the record: if the filter removes
    // current row 7, the first shown record is focused instead. With no shown record at all there
    // is nowhere to go and the current one stays.
    if (m_chain->recordPosition(model()->currentRow()) < 0 && m_chain->recordCount() > 0)
        focusPosition(0);
}

// Field names in upper case, indexed by column. A column without a field gets an empty string, so
// that the numbers of the following columns stay right. Without a model the list is empty.
QStringList TovkDBGrid::columnFields() const
{
    QStringList fields;
    const DataSetTableModel *data = model();
    for (int column = 0; data && column < data->columnCount(); ++column) {
        const TField *field = data->fieldAt(column);
        fields << (field ? strUpperSys(field->FieldName()) : QString());
    }
    return fields;
}

void TovkDBGrid::focusSourceRow(int sourceRow)
{
    // The row is translated step by step, through the filter and then the sorting, into the
    // numbering the grouping works on. Expanding comes before viewRowOf, as a record inside a
    // collapsed group has no row in the view.
    m_chain->grouping()->expandToSourceRow(
        m_chain->sorting()->rowOfSource(m_chain->autoFilter()->rowOfSource(sourceRow)));
    const int row = viewRowOf(sourceRow);
    // Nothing is done if the record is not shown or its row is current already, which also ends
    // the circle of view and data set setting each other's row.
    if (row < 0 || m_view->currentIndex().row() == row)
        return;
    // The column is kept. Without a current cell currentIndex().column() is -1, and qMax turns
    // that into column 0.
    m_view->setCurrentIndex(m_view->model()->index(row, qMax(m_view->currentIndex().column(), 0)));
}

// Only the wish for the group panel is reset; the panel itself follows at the next
// applyViewOptions.
void TovkDBGrid::setViewPartDefaults()
{
    m_groupPanelWanted = false;
    setAutoFilterOn(false);
}

// Brings proxies, header and surrounding parts in line with the options. It reads stored wishes
// and does not change them, so it can be called again after any change.
void TovkDBGrid::applyViewOptions()
{
    // Sorting, grouping and filtering need all records loaded. Without that option they are
    // switched off, while m_autoFilterActive is kept and takes effect again when the option
    // returns.
    const bool loadAll = fovkGridOptions.testFlag(ovkLoadAllRecords);
    m_chain->sorting()->setSortingOn(loadAll);
    m_chain->grouping()->setGroupingOn(loadAll);
    m_chain->autoFilter()->setActive(loadAll && m_autoFilterActive);
    QHeaderView *header = m_view->horizontalHeader();
    const QList<GridSortColumn> sorted = sortColumns();
    header->setSortIndicatorShown(loadAll && !sorted.isEmpty());
    // The header is given one indicator, so with several sort columns it shows the first, which
    // ranks highest.
    if (loadAll && !sorted.isEmpty())
        header->setSortIndicator(sorted.first().column, sorted.first().order);
    header->setSectionsClickable(isUserSortable());
    m_groupPanel->setVisible(m_groupPanelWanted && fovkGridOptions.testFlag(ovkGroupable));
    refreshGroupPanel();
    m_bandHeader->setVisible(!m_bandHeader->bands().isEmpty());
    refreshFooter();
}

// --- Mapping -------------------------------------------------------------------------------------------------------

int TovkDBGrid::sourceRowOf(int viewRow) const
{
    // Callers treat a negative result as "no record in this row".
    return m_chain->sourceRowOf(viewRow);
}

int TovkDBGrid::viewRowOf(int sourceRow) const
{
    return m_chain->viewRowOf(sourceRow);
}

// --- Sorting -------------------------------------------------------------------------------------------------------

QList<GridSortColumn> TovkDBGrid::sortColumns() const
{
    return m_chain->sorting()->sortColumns();
}

void TovkDBGrid::setSortColumns(const QList<GridSortColumn> &columns)
{
    // An unchanged order ends here without a signal. So does a call made while sorting is under
    // way.
    if (bGridSorting || columns == sortColumns())
        return;
    // Stays set through the signal and the jump to the first record, so a slot of sortingChanged
    // that sets another order is ignored.
    const QScopedValueRollback<bool> sorting(bGridSorting, true);
    m_chain->sorting()->setSortColumns(columns);
    // Renews the sort indicator of the header, which depends on the new first column.
    applyViewOptions();
    Q_EMIT sortingChanged();
    if (ovkSortGotoTop && model())
        gotoFirst();
}

// No value means that the column takes no part in the sorting; toggled then starts with ascending.
std::optional<Qt::SortOrder> TovkDBGrid::columnSortOrder(int column) const
{
    for (const GridSortColumn &c : sortColumns())
        if (c.column == column)
            return c.order;
    return std::nullopt;
}

// Both options are needed, because applyViewOptions turns the sorting proxy off unless all records
// are loaded.
bool TovkDBGrid::isUserSortable() const
{
    return fovkGridOptions.testFlag(ovkSortable) && fovkGridOptions.testFlag(ovkLoadAllRecords);
}

// A click sorts by the column alone, with Shift in addition to the others; a sorted column turns round.
void TovkDBGrid::headerClicked(int column)
{
    if (!isUserSortable() || !model())
        return;
    const bool keep = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // The new order is worked out before the list is rebuilt. If column 2 is sorted upwards, Shift
    // and a click on 4 give 2 up, 4 up; Shift and a click on 2 then give 2 down, 4 up.
    const GridSortColumn clicked { column, toggled(columnSortOrder(column)) };
    QList<GridSortColumn> columns;
    if (keep) {
        columns = sortColumns();
        const auto found
            = std::find_if(columns.begin(), columns.end(), [&](const GridSortColumn &c) { return c.column == column; });
        // A column already in the list is replaced in place and keeps its rank; a new one goes to
        // the end with the lowest rank.
        if (found != columns.end())
            *found = clicked;
        else
            columns << clicked;
    } else {
        columns = { clicked };
    }
    setSortColumns(columns);
}

// --- Grouping ------------------------------------------------------------------------------------------------------

QList<int> TovkDBGrid::groupColumns() const
{
    return m_chain->grouping()->groupColumns();
}

void TovkDBGrid::setGroupColumns(const QList<int> &columns)
{
    // The same columns in the same order cause no regrouping and no signal.
    if (columns == groupColumns())
        return;
    m_chain->grouping()->setGroupColumns(columns);
    refreshGroupPanel();
    Q_EMIT groupingChanged();
}

int TovkDBGrid::GroupColumnCount() const
{
    return checkOk("GroupColumnCount") ? int(groupColumns().size()) : 0;
}

bool TovkDBGrid::isGroupRow(int viewRow) const
{
    return m_chain->grouping()->isGroupRow(viewRow);
}

int TovkDBGrid::groupRowLevel(int viewRow) const
{
    return m_chain->grouping()->groupLevel(viewRow);
}

bool TovkDBGrid::isGroupExpanded(int viewRow) const
{
    return m_chain->grouping()->isExpanded(viewRow);
}

// The scope raises iExpandCollapsCount while the proxy inserts or removes rows, so handlers
// running in that time can recognise the cause.
void TovkDBGrid::setGroupExpanded(int viewRow, bool expanded)
{
    const ExpandCollapseScope scope(iExpandCollapsCount);
    m_chain->grouping()->setExpanded(viewRow, expanded);
}

void TovkDBGrid::fullExpand()
{
    const ExpandCollapseScope scope(iExpandCollapsCount);
    m_chain->grouping()->setAllExpanded(true);
}

void TovkDBGrid::fullCollapse()
{
    const ExpandCollapseScope scope(iExpandCollapsCount);
    m_chain->grouping()->setAllExpanded(false);
}

bool TovkDBGrid::groupRowFocused() const
{
    const QModelIndex focused = m_view->currentIndex();
    return focused.isValid() && isGroupRow(focused.row());
}

QString TovkDBGrid::groupRowText(int viewRow) const
{
    return m_chain->grouping()->groupText(viewRow);
}

// A click on a group row folds or unfolds it. Clicks on records do nothing here, as the change of
// the current row is handled by the selection model's signal.
void TovkDBGrid::viewClicked(const QModelIndex &index)
{
    if (index.isValid() && isGroupRow(index.row()))
        setGroupExpanded(index.row(), !isGroupExpanded(index.row()));
}

bool TovkDBGrid::ShowGroupPanel() const
{
    // isVisibleTo answers whether the panel would show together with the grid, so the result holds
    // even while the grid itself is hidden.
    return checkOk("getShowGroupPanel") && m_groupPanel->isVisibleTo(this);
}

void TovkDBGrid::setShowGroupPanel(bool show)
{
    if (!checkOk("setShowGroupPanel"))
        return;
    // The wish is kept even if ovkGroupable is off at the moment; applyViewOptions shows the panel
    // once the option is set.
    m_groupPanelWanted = show;
    m_groupPanel->setVisible(show && fovkGridOptions.testFlag(ovkGroupable));
}

// The captions follow the order of the group columns, outermost level first as the list gives
// them, and are read from the header texts.
void TovkDBGrid::refreshGroupPanel()
{
    QStringList captions;
    for (const int column : groupColumns())
        captions << m_view->model()->headerData(column, Qt::Horizontal).toString();
    m_groupPanel->setCaptions(captions);
}

// --- Summaries -----------------------------------------------------------------------------------------------------

QList<GridSummaryItem> TovkDBGrid::footerSummaryItems() const
{
    return m_footerItems;
}

void TovkDBGrid::setFooterSummaryItems(const QList<GridSummaryItem> &items)
{
    m_footerItems = items;
    refreshFooter();
}

void TovkDBGrid::addFooterSummary(const GridSummaryItem &item)
{
    m_footerItems << item;
    refreshFooter();
}

// An empty item list, a missing model or records not fully loaded hide the footer; sums over a
// part of the records would mislead.
bool TovkDBGrid::isFooterVisible() const
{
    return !m_footerItems.isEmpty() && fovkGridOptions.testFlag(ovkLoadAllRecords) && model();
}

QVariant TovkDBGrid::footerSummaryValue(int item) const
{
    if (item < 0 || item >= m_footerItems.size() || !model())
        return QVariant();
    // The sums run over the sorting proxy, which lies behind the filter but before the grouping.
    // Filtered records are left out, while those in collapsed groups still count and group rows do
    // not get in.
    const GridSortProxy *records = m_chain->sorting();
    std::vector<int> rows(size_t(records->rowCount()));
    // Fills the list with every row number of the proxy: 3 records give 0, 1, 2.
    std::iota(rows.begin(), rows.end(), 0);
    return GridSummaryValue(*records, m_footerItems.at(item), rows);
}

QString TovkDBGrid::footerSummaryText(int item) const
{
    return item >= 0 && item < m_footerItems.size() ? GridSummaryText(m_footerItems.at(item), footerSummaryValue(item))
                                                    : QString();
}

void TovkDBGrid::refreshFooter()
{
    const bool visible = isFooterVisible();
    m_footer->setVisible(visible);
    // Returning here saves summing all records for a footer nobody sees.
    if (!visible)
        return;
    QMap<int, QString> texts;
    for (int item = 0; item < m_footerItems.size(); ++item) {
        // Several items may belong to one column. Their texts are joined with a space in the order
        // of the items, so "3" and "12.50" appear as "3 12.50".
        QString &text = texts[m_footerItems.at(item).column];
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + footerSummaryText(item);
    }
    m_footer->setTexts(texts);
}

QList<GridSummaryItem> TovkDBGrid::groupSummaryItems(int groupColumn) const
{
    return m_chain->grouping()->groupSummaries(groupColumn);
}

void TovkDBGrid::setGroupSummaryItems(int groupColumn, const QList<GridSummaryItem> &items)
{
    m_chain->grouping()->setGroupSummaries(groupColumn, items);
}

QMap<int, QList<GridSummaryItem>> TovkDBGrid::allGroupSummaryItems() const
{
    return m_chain->grouping()->allGroupSummaries();
}

QVariant TovkDBGrid::groupSummaryValue(int viewRow, int item) const
{
    return m_chain->grouping()->groupSummaryValue(viewRow, item);
}

// --- Auto filter ---------------------------------------------------------------------------------------------------

bool TovkDBGrid::isAutoFilterOn() const
{
    return m_autoFilterOn;
}

void TovkDBGrid::setAutoFilterOn(bool on)
{
    // Switches the filter buttons in the header. The criteria and the active state are kept apart
    // from it and do not change.
    m_autoFilterOn = on;
    m_chain->autoFilter()->setButtonsShown(on);
}

bool TovkDBGrid::isAutoFilterActive() const
{
    return m_autoFilterActive;
}

void TovkDBGrid::setAutoFilterActive(bool active)
{
    m_autoFilterActive = active;
    // The wish is stored as given, but rows are filtered only if all records are loaded;
    // applyViewOptions makes the same combination when the options change.
    m_chain->autoFilter()->setActive(active && fovkGridOptions.testFlag(ovkLoadAllRecords));
    Q_EMIT autoFilterChanged();
}

// The header's filter drop-down takes no focus from an open cell editor: its text goes into the record before the
// rows change, which would close the editor without it.
void TovkDBGrid::setColumnFilter(int column, const QStringList &allowedTexts)
{
    ctrlCommitCellEditor(m_view);
    m_chain->autoFilter()->setColumnFilter(column, allowedTexts);
    // Setting a criterion also activates the filtering, and this call sends the change signal, so
    // none is emitted here.
    setAutoFilterActive(true);
}

// Removes the criterion of one column and leaves the active state as it was. As
// setAutoFilterActive is not involved, the signal has to be emitted here.
void TovkDBGrid::clearColumnFilter(int column)
{
    ctrlCommitCellEditor(m_view);
    m_chain->autoFilter()->clearColumnFilter(column);
    Q_EMIT autoFilterChanged();
}

// Drops all criteria and deactivates the filtering, but the header buttons stay. Code that sets
// new criteria afterwards gets the active state back through setColumnFilter.
void TovkDBGrid::clearAutoFilter()
{
    m_chain->autoFilter()->clearAll();
    setAutoFilterActive(false);
}

QMap<int, QStringList> TovkDBGrid::columnFilters() const
{
    return m_chain->autoFilter()->columnFilters();
}

QStringList TovkDBGrid::columnFilterChoices(int column) const
{
    return m_chain->autoFilter()->distinctTexts(column);
}

// --- Bands ---------------------------------------------------------------------------------------------------------

bool TovkDBGrid::IsBanded() const
{
    return checkOk("IsBanded") && !m_bandHeader->bands().isEmpty();
}

QList<GridBand> TovkDBGrid::bands() const
{
    return m_bandHeader->bands();
}

void TovkDBGrid::setBands(const QList<GridBand> &bands)
{
    m_bandHeader->setBands(bands);
    // The band header takes up space only while there are bands; an empty list hides it, matching
    // the test in applyViewOptions.
    m_bandHeader->setVisible(!bands.isEmpty());
}
