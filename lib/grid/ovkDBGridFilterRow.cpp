// The data grid as a filter row and as the master of one: making the filter row, its row events and commands, its
// height, and showing the master's filter-row items again.
#include "lib/foundation/KeyModifiers.h"
#include "lib/grid/ovkDBGrid.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/FilterGridLib.h"
#include "lib/grid/FilterRowTreeMaster.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace {

// Part of a row added to the rows for the one still being inserted and as room below the last.
constexpr double ROW_ROOM = 0.4;

// Down in the filter row: to the master while the master is not filtered by the filter row, else on the last row
// a new row (a filter row appends on leaving its last row).
class FilterRowKeys : public QObject {
public:
    // The grid is also the parent, so this object goes away with the grid it points to, and
    // InitAsFilterGrid can find it among the grid's children.
    explicit FilterRowKeys(TovkDBGrid *Grid)
        : QObject(Grid)
        , m_grid(Grid)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Down || !pressedAlone(*key))
            return false;
        bool handled = false;
        // Only a true result from down() swallows the key. With false the event goes on to the
        // view, which moves to the next row as usual.
        runGuarded(m_grid, QStringLiteral("TovkDBGrid.FilterGridKeyDown"), [&] { handled = down(); });
        return handled;
    }

private:
    bool down()
    {
        TDataSource *source = m_grid->StatusIntern() == 0 ? m_grid->DataSource() : nullptr;
        TDataSet *rows = source ? source->DataSet() : nullptr;
        if (!rows || !rows->Active())
            return false;
        QWidget *master = masterControl();
        // Focus moves only from browse state, so a row still being edited or inserted is not left
        // this way. An empty string from getFilterOfOrigin means the filter row contributes no
        // condition to the master.
        if (rows->State() == TDataSetState::dsBrowse && master && m_grid->dsMaster
            && m_grid->dsMaster->getFilterOfOrigin({ fo_FilterZeile }, QStringLiteral(" AND ")).isEmpty()) {
            master->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // With 3 rows, index 0 or 1 leaves the key to the view, and index 2 goes on to append. In
        // an empty set the limit is -1, so a row is appended there too.
        if (rows->currentViewIndex() < rows->viewCount() - 1)
            return false;
        rows->Append();
        return true;
    }

    // A master grid takes the focus in its view.
    QWidget *masterControl() const
    {
        if (auto *grid = qobject_cast<TovkDBGrid *>(m_grid->MasterGrid.data()))
            return grid->view();
        return qobject_cast<QWidget *>(m_grid->MasterGrid.data());
    }

    TovkDBGrid *m_grid;
};

// Sets no identity itself: that comes from the AfterInsert hook, so hookFilterRowEvents has to run
// before the first call.
void appendEmptyRow(TDataSet *Rows)
{
    Rows->Append();
    Rows->Post();
}

void deleteAllFilterRows(TDataSet *Rows)
{
    // A row still being inserted is not yet stored, so it is cancelled rather than deleted before
    // the loop empties the set.
    if (Rows->State() == TDataSetState::dsInsert)
        Rows->Cancel();
    Rows->First();
    while (!Rows->IsEmpty())
        Rows->Delete();
}

// The item's search texts in the row with its identity (appended when missing).
void showFilterRowItem(TDataSet *Rows, const TovkFilterItem &Item, const QObject *Sender)
{
    // Fields and texts are paired by index, so lists of 3 and 2 entries cannot be matched. The
    // check comes before Locate, so a rejected item leaves the rows untouched.
    if (Item.slSuchFelder.size() != Item.slSuchTexte.size()) {
        IntWarning(QStringLiteral(
                       "TovkDBGrid.ShowFilterZeilenFilter: Eintraege in SuchFeld- und Suchtext-Liste inkonsistent: ")
                + QString::number(Item.slSuchFelder.size()) + QStringLiteral(" <> ")
                + QString::number(Item.slSuchTexte.size()),
            Sender);
        return;
    }
    if (Rows->Locate(FILTER_GRID_ID, Item.ID, {})) {
        Rows->Edit();
    } else {
        Rows->Append();
        // The row must carry the item's own ID, because FilterGridDelete later passes that value
        // to DelFilterByID to remove the matching filter from the master.
        Rows->FieldByName(FILTER_GRID_ID)->setAsString(Item.ID);
    }
    for (qsizetype j = 0; j < Item.slSuchFelder.size(); ++j) {
        // A field that is no longer in the rows costs only its own text and a warning; the item's
        // other texts are still shown.
        if (TField *field = Rows->FindField(Item.slSuchFelder.at(j)))
            field->setAsString(Item.slSuchTexte.at(j));
        else
            IntWarning(QStringLiteral("Fehler beim Sichtbarmachen des Filters, Feld nicht (mehr) gefunden: ")
                    + Item.slSuchFelder.at(j),
                Sender);
    }
    Rows->Post();
}

} // namespace

// Gives null when StatusIntern is not 0 or no data source is set, and the data set may also be
// closed, so the commands test both before using it.
TDataSet *TovkDBGrid::filterRows() const
{
    TDataSource *source = StatusIntern() == 0 ? model()->dataSource() : nullptr;
    return source ? source->DataSet() : nullptr;
}

void TovkDBGrid::InitAsFilterGrid(QObject *_MasterGrid, TovkDatasource *_dsMaster)
{
    if (!checkOk("InitAsFilterGrid"))
        return;
    MasterGrid = _MasterGrid;
    dsMaster = _dsMaster;
    CheckFilterPopMenu();
    SetovkGridModus(ovkEditGrid);
    SetovkGridOptions(ovkFilterRowGridOptions);
    // A negative result ends the setup before the key filter, the row events and the first row are
    // added.
    if (SetFilterGrid(MasterGrid, this, dsMaster) < 0)
        return;
    const QObjectList children = this->children();
    // Keeps a repeated call from installing a second key filter, which would run down() again for
    // each key the first lets through. FilterRowKeys has no Q_OBJECT, hence dynamic_cast instead
    // of qobject_cast.
    if (std::none_of(children.cbegin(), children.cend(), [](QObject *c) { return dynamic_cast<FilterRowKeys *>(c); }))
        m_view->installEventFilter(new FilterRowKeys(this));
    TDataSet *rows = filterRows();
    // The hooks must be in place before the first row is appended, since that row gets its
    // identity from AfterInsert.
    hookFilterRowEvents(rows);
    appendEmptyRow(rows);
}

// The data set may outlive the grid: its events then find no grid and do nothing.
void TovkDBGrid::hookFilterRowEvents(TDataSet *Rows)
{
    const QPointer<TovkDBGrid> self(this);
    Rows->AfterInsert = [self](TDataSet *DataSet) {
        if (self)
            runGuarded(self, QStringLiteral("TovkDBGrid.FilterGridAfterInsert"),
                [&] { self->FilterGridAfterInsert(DataSet); });
    };
    Rows->AfterPost = [self](TDataSet *DataSet) {
        if (self)
            runGuarded(
                self, QStringLiteral("TovkDBGrid.FilterGridAfterPost"), [&] { self->FilterGridAfterPost(DataSet); });
    };
    // The identity field gets no OnChange, otherwise FilterGridAfterInsert would start building a
    // filter just by setting the new row's ID. Only fields that exist at this moment are hooked.
    for (int i = 0; i < Rows->FieldCount(); ++i)
        if (Rows->Fields(i)->FieldName().compare(FILTER_GRID_ID, Qt::CaseInsensitive) != 0)
            Rows->Fields(i)->OnChange = [self](TField *Field) {
                if (self)
                    runGuarded(self, QStringLiteral("TovkDBGrid.FilterGridDataChange"),
                        [&] { self->FilterGridDataChange(Field); });
            };
}

void TovkDBGrid::CheckFilterPopMenu()
{
    if (bFilterPopMenuOk)
        return;
    // Set before the rebuild, so a call arriving during rebuildPopup returns at once.
    bFilterPopMenuOk = true;
    rebuildPopup();
}

void TovkDBGrid::applyFilterRowIndicator()
{
    if (!isFilterGrid())
        return;
    const auto *master = qobject_cast<TovkDBGrid *>(MasterGrid.data());
    // The row header takes up width at the left, so it follows the master's to keep the columns in
    // line. A master that is not a TovkDBGrid gives null here, and the header is hidden.
    m_view->verticalHeader()->setVisible(master && master->view()->verticalHeader()->isVisible());
}

// --- Alignment ----------------------------------------------------------------------------------------------------

void TovkDBGrid::AdjustMasterGrid(TovkAdjustColumnReason _Reason)
{
    const bool moved = _Reason == adjReas_ColPosChanged;
    // Runs on the filter row and passes its column layout to the master, the reverse of
    // AdjustFilterGrid. A tree master is recognised by its interface, which needs dynamic_cast.
    if (auto *grid = qobject_cast<TovkDBGrid *>(MasterGrid.data()))
        ResizeGridColsToGrid(this, grid, moved);
    else if (dynamic_cast<IovkFilterRowTree *>(MasterGrid.data()))
        ResizeFilterColsToTree(this, MasterGrid, moved);
    else
        IntWarning(QStringLiteral("ungueltiger Aufruf von AdjustMasterGrid. kein Mastergrid zugewiesen"), this);
}

void TovkDBGrid::AdjustFilterGrid(TovkAdjustColumnReason _Reason)
{
    if (!FilterGrid)
        return;
    ResizeGridColsToGrid(this, FilterGrid, _Reason == adjReas_ColPosChanged);
    // The height includes the horizontal scroll bar, which may come or go when the column widths
    // change.
    FilterGrid->CalcFilterGridHeight();
}

void TovkDBGrid::CalcFilterGridHeight()
{
    TDataSet *rows = filterRows();
    if (!rows || !rows->Active())
        return;
    const int count = rows->RecordCount() + (rows->State() == TDataSetState::dsInsert ? 1 : 0);
    const QScrollBar *scrollBar = m_view->horizontalScrollBar();
    // With a frame of 1, a header of 24, rows of 20 and no scroll bar, 2 stored rows give 2 + 24 +
    // 48 = 74. While a third is being inserted it is 2 + 24 + 68 = 94.
    const int height = 2 * m_view->frameWidth()
        + (m_view->horizontalHeader()->isHidden() ? 0 : m_view->horizontalHeader()->sizeHint().height())
        + qRound(m_view->verticalHeader()->defaultSectionSize() * (count + ROW_ROOM))
        + (scrollBar->isVisible() ? scrollBar->sizeHint().height() : 0);
    // The parent gets exactly the grid's height, so it has no room for anything above or below the
    // grid. A parent that is a window keeps its size.
    if (parentWidget() && !parentWidget()->isWindow())
        parentWidget()->setFixedHeight(height);
    setFixedHeight(height);
}

// --- Row events ---------------------------------------------------------------------------------------------------

void TovkDBGrid::BeginUpdateFilterGrid()
{
    // The count is kept in the filter row whichever of the two grids is called. Calls may nest:
    // after two begins and one end it is 1, and the row events are still held back.
    if (TovkDBGrid *rows = isFilterGrid() ? this : FilterGrid.data())
        ++rows->iFilterGridUpdate;
}

void TovkDBGrid::EndUpdateFilterGrid()
{
    // Must reach the same grid as the matching begin, so FilterGrid may not be exchanged between
    // the two calls.
    if (TovkDBGrid *rows = isFilterGrid() ? this : FilterGrid.data())
        --rows->iFilterGridUpdate;
}

void TovkDBGrid::FilterGridAfterInsert(TDataSet *_DataSet)
{
    if (iFilterGridUpdate > 0 || !_DataSet)
        return;
    _DataSet->FieldByName(FILTER_GRID_ID)->setAsString(NewGuidStr());
    CalcFilterGridHeight();
}

void TovkDBGrid::FilterGridAfterPost(TDataSet *)
{
    if (iFilterGridUpdate > 0 || StatusIntern() != 0)
        return;
    RemoveEmptyFilterRow(dsMaster, model()->dataSource());
    CalcFilterGridHeight();
}

void TovkDBGrid::FilterGridDataChange(TField *_Field)
{
    if (iFilterGridUpdate > 0 || StatusIntern() != 0)
        return;
    bool done = false;
    // A handler that sets done takes over the change: the filter is then not built and the After
    // event is not fired.
    FireGridEvent(BeforeFilterGridDataChange, this, done);
    if (done)
        return;
    BuildFilterRowWhere(dsMaster, model()->dataSource(), this, _Field);
    FireGridEvent(AfterFilterGridDataChange, this, done);
}

// --- Commands -----------------------------------------------------------------------------------------------------

void TovkDBGrid::FilterGridInsert()
{
    if (TDataSet *rows = isFilterGrid() ? filterRows() : nullptr)
        rows->Append();
}

void TovkDBGrid::FilterGridDelete()
{
    TDataSet *rows = isFilterGrid() ? filterRows() : nullptr;
    if (!rows || !rows->Active())
        return;
    // A first row still being inserted counts as something to delete, even if the set reports
    // itself empty.
    if (!rows->IsEmpty() || rows->State() == TDataSetState::dsInsert) {
        // Read before the delete, because afterwards the current row is a different one or none.
        const QString id = rows->FieldByName(FILTER_GRID_ID)->AsString();
        if (dsMaster && !id.isEmpty())
            dsMaster->DelFilterByID(id, true);
        rows->Delete();
    }
    // The filter row keeps at least one row to type into, so deleting the last one brings a new
    // empty one.
    if (rows->RecordCount() == 0)
        appendEmptyRow(rows);
    CalcFilterGridHeight();
}

void TovkDBGrid::FilterGridDeleteAll()
{
    TDataSet *rows = isFilterGrid() ? filterRows() : nullptr;
    if (!rows || !rows->Active())
        return;
    deleteAllFilterRows(rows);
    // Clears only filters that came from the filter row; those of other origins stay on the
    // master.
    if (dsMaster)
        dsMaster->ClearFilterOfOrigin({ fo_FilterZeile }, true);
    // The insert and post hooks run by this also recalculate the height, so no separate call
    // follows.
    appendEmptyRow(rows);
}

void TovkDBGrid::ClearFilterGrid()
{
    if (FilterGrid)
        FilterGrid->FilterGridDeleteAll();
}

// --- Showing the filters again ------------------------------------------------------------------------------------

void TovkDBGrid::ShowFilterZeilenFilter()
{
    if (!FilterGrid) {
        IntWarning(QStringLiteral("TovkDBGrid.ShowFilterZeilenFilter : FilterGrid ist nil"), this);
        return;
    }
    TDataSet *rows = FilterGrid->filterRows();
    TovkDatasource *source = FilterGrid->dsMaster;
    if (!rows || !rows->Active() || !source)
        return;
    // Without this, each text written below would run FilterGridDataChange and rebuild the very
    // filters being shown.
    BeginUpdateFilterGrid();
    // Ends the update on every way out, including an exception, since a count left above 0 would
    // keep the row events silent.
    const auto end = qScopeGuard([this] { EndUpdateFilterGrid(); });
    deleteAllFilterRows(rows);
    TovkStringList items;
    source->GetFilterItems(&items, { fo_FilterZeile }, true, true);
    // Items of another type or without search fields have nothing to show in columns and get no
    // row.
    for (int i = 0; i < items.Count(); ++i)
        if (const auto *item = qobject_cast<TovkFilterItem *>(items.Objects(i)); item && !item->slSuchFelder.isEmpty())
            showFilterRowItem(rows, *item, this);
    // The row events are held back here, so the empty row gets its identity now.
    rows->Append();
    rows->FieldByName(FILTER_GRID_ID)->setAsString(NewGuidStr());
    rows->Post();
    // Needed here because the hooks that normally adjust the height were held back; the
    // calculation itself does not look at the update count.
    FilterGrid->CalcFilterGridHeight();
}
