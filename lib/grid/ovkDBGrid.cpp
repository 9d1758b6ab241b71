/*
 * Shows the rows of a data set in a table view and offers navigation, selection, value lists and
 * entry commands on them. The view sits on a proxy chain whose source is the data-set model, so
 * row numbers come as view rows, data-set rows or positions among the view's records, and the
 * methods convert between them. The data set's cursor and the view's current row follow each
 * other. Options and mode are stored first and applied to the view once a model is bound, always
 * as defaults and then the single options. Entry commands run between a before and an after event,
 * and key and mouse events arrive through an event filter.
 */
#include "lib/grid/ovkDBGrid.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/GridIndicator.h"
#include "lib/grid/GridProxyChain.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int INDICATOR_WIDTH = 12;
constexpr int WIDTH_MARGIN = 200;
constexpr int WIDTH_LIMIT = 1000;
// Asked by DelEntry when ovkDeleteQuestion is empty or holds only blanks.
const QString DEFAULT_DELETE_QUESTION = QStringLiteral("Wollen Sie den aktuellen Eintrag wirklich löschen?");

// A colour of the global parameters; the default when there is no host or it fails to answer.
TColor gloColor(const QString &name, TColor fallback, const QObject *asker)
{
    TColor color = fallback;
    if (GlobalContext)
        runGuarded(asker, QStringLiteral("TovkDBGrid"), [&] { color = GlobalContext->GloParamInt(name, fallback); });
    return color;
}

// The control that had the focus gets it back, else the one before it in the tab order.
void restoreFocus(QWidget *active)
{
    // A null pointer means that nothing had the focus or that the control is gone by now; then the
    // focus stays where it is.
    if (!active || ctrlSetFocus(active))
        return;
    if (QWidget *previous = ctrlFindPrevious(active))
        ctrlSetFocus(previous);
}

// The grid's view, which tells whether others than the grid take its double click.
class GridTableView final : public QTableView {
public:
    using QTableView::QTableView;
    // QObject::receivers is protected, hence the subclass. The count includes the grid's own
    // connection from InitAfterLoaded, so only a count above 1 means that somebody else listens.
    int doubleClickReceivers() const { return receivers(SIGNAL(doubleClicked(QModelIndex))); }
};

} // namespace

TovkDBGrid::TovkDBGrid(QWidget *AOwner)
    : QWidget(AOwner)
    , m_view(new GridTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setVerticalHeader(new GridIndicator(m_view));
    m_view->setItemDelegate(createGridCellEditor(m_view));
    // A new header's sections are Interactive: the first binding to many rows need not walk them to say so.
    m_indicatorResizeMode = QHeaderView::Interactive;
    // Has to come before SetDefaultOptions: that asks model(), which goes through m_chain, and
    // m_chain is still null up to here.
    createViewParts();
    // An item view gets its mouse events on the viewport but keys and focus changes on itself, so
    // eventFilter has to watch both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    SetDefaultOptions();
}

TovkDBGrid::~TovkDBGrid()
{
    // The grid's items may have been merged into a menu that belongs to the form and can outlive
    // the grid.
    removeMergedPopup();
}

DataSetTableModel *TovkDBGrid::model() const
{
    return m_chain->sourceModel();
}

TDataSet *TovkDBGrid::dataSet() const
{
    const DataSetTableModel *m = model();
    return m ? m->dataSet() : nullptr;
}

int TovkDBGrid::StatusIntern() const
{
    return model() ? 0 : -1;
}

bool TovkDBGrid::checkOk(const char *op) const
{
    if (model())
        return true;
    IntWarning(QStringLiteral("TovkDBGrid.") + QLatin1String(op) + QStringLiteral(" : grid not ok"), this);
    return false;
}

void TovkDBGrid::setDataSource(TDataSource *Source)
{
    // Remembered here because model() answers with the new model once the chain is switched; the
    // old one is released only after that.
    DataSetTableModel *old = model();
    if (!Source) {
        m_chain->setSourceModel(nullptr);
    } else {
        auto *m = new DataSetTableModel(Source, this);
        // The indicator takes its fixed width (SetDefaultOptions) before the rows come, so that the view's reset does
        // not first measure it by them.
        m_view->verticalHeader()->setFixedWidth(INDICATOR_WIDTH);
        m_chain->setSourceModel(m);
        // What was kept for the previous source must not be applied to the columns of the new one,
        // so the memory starts again with the new model's fields.
        m_columnMemory.clear();
        m_columnMemory.setFields(columnFields());
        // Connected after the proxies: the view has taken the reset when the state is restored.
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            runGuarded(this, QStringLiteral("TovkDBGrid.keepColumns"),
                [this] { m_columnMemory.keep(*m_view->horizontalHeader()); });
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            runGuarded(this, QStringLiteral("TovkDBGrid.restoreColumns"),
                [this] { m_columnMemory.restore(*m_view->horizontalHeader(), columnFields()); });
        });
        // A cell's text the field refused is told once the editor has closed, else the clerk takes it as written.
        connect(
            m, &DataSetTableModel::editRefused, this, [](const QString &message) { ShowError(message); },
            Qt::QueuedConnection);
        // The view follows the data set's cursor; a row the user focuses moves the cursor (createViewParts).
        connect(m, &DataSetTableModel::currentRowChanged, this, [this](int row) {
            // The comparison ends the round trip: a row focused in the view moves the cursor, and
            // the cursor reports the same row back here. A negative row leaves the view's focus
            // alone.
            if (row >= 0 && sourceRowOf(m_view->currentIndex().row()) != row)
                focusSourceRow(row);
        });
    }
    // Only a model created by this grid is released, and later from the event loop, so that calls
    // still running in it can finish.
    if (old && old->parent() == this)
        old->deleteLater();
    // Options set while the grid was unbound were only stored, and a new model knows nothing of
    // them, so the whole set is applied again on each binding.
    SetovkGridOptions(fovkGridOptions);
}

TDataSource *TovkDBGrid::DataSource() const
{
    return checkOk("DataSource") ? model()->dataSource() : nullptr;
}

// --- Options and modes ---------------------------------------------------------------------------------------------

void TovkDBGrid::SetDefaultOptions()
{
    // Without a model there is nothing to set up; setDataSource comes back here through
    // SetovkGridOptions.
    if (!model())
        return;
    const bool edit = fovkGridModus == ovkEditGrid;
    // Painting is held back until the end of the method, so the steps in between do not show one
    // by one. An early return added below would have to switch it on again.
    m_view->setUpdatesEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    model()->setEditable(edit);
    m_view->setShowGrid(true);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setSortingEnabled(false);
    m_view->horizontalHeader()->setVisible(true);
    m_view->horizontalHeader()->setSectionsMovable(false);
    // The Stretch chosen here lasts only when the defaults are applied alone, as by
    // setovkResetGridOptions. After SetovkGridOptions on a bound grid, applyOptions decides anew
    // by ovkFitColumnsInGridActive.
    m_view->horizontalHeader()->setSectionResizeMode(fovkGridModus == ovkUnspecified || fovkGridModus == ovkDxDefault
            ? QHeaderView::Stretch
            : QHeaderView::Interactive);
    // The record indicator.
    m_view->verticalHeader()->setVisible(true);
    m_view->verticalHeader()->setFixedWidth(INDICATOR_WIDTH);
    setIndicatorResizeMode(QHeaderView::Interactive);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyCellTextMaxLineCount();
    setViewPartDefaults();
    m_view->setUpdatesEnabled(true);
}

// Setting the mode walks every section of the record indicator, one per row. The rows it gets later take the mode
// it was given, and nothing else gives a row one of its own: Interactive once given stays.
void TovkDBGrid::setIndicatorResizeMode(int Mode)
{
    // Only a repeated Interactive is skipped. Any other mode is handed to the header again even
    // when it is unchanged.
    if (Mode == QHeaderView::Interactive && m_indicatorResizeMode == Mode)
        return;
    m_indicatorResizeMode = Mode;
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeMode(Mode));
}

void TovkDBGrid::applyOptions()
{
    const TOvkGridOptions o = fovkGridOptions;
    // Nothing here switches back to single selection: when the option is cleared, that comes from
    // SetDefaultOptions, which has to run before this method.
    if (o.testFlag(ovkMultiSelect)) {
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    m_view->horizontalHeader()->setSectionsMovable(o.testFlag(ovkGroupable));
    // ovkReadOnly wins over ovkCanModify. The model's editable state and the view's edit triggers
    // are both taken from this one value, so they cannot disagree.
    const bool editing = o.testFlag(ovkCanModify) && !o.testFlag(ovkReadOnly);
    model()->setEditable(editing);
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    // With ovkImmediateAutoEditable every trigger, such as merely entering a cell, opens its
    // editor; otherwise it takes a double click or the platform's edit key.
    if (editing)
        triggers = o.testFlag(ovkImmediateAutoEditable)
            ? QAbstractItemView::AllEditTriggers
            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    m_view->setEditTriggers(triggers);
    m_view->horizontalHeader()->setSectionResizeMode(
        o.testFlag(ovkFitColumnsInGridActive) ? QHeaderView::Stretch : QHeaderView::Interactive);
    // Row heights by content and word wrap belong together: without wrapping, a long text would
    // stay on one line and the row would not grow for it.
    setIndicatorResizeMode(o.testFlag(ovkAutoHeight) ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    m_view->setWordWrap(o.testFlag(ovkAutoHeight));
    // Comes after the defaults, which always make the indicator visible; a filter row may have to
    // hide it again.
    applyFilterRowIndicator();
}

void TovkDBGrid::SetovkGridOptions(TOvkGridOptions Value)
{
    // Each call rebuilds the view's settings from the defaults and then lays the options over
    // them, so a flag that was removed leaves no trace. Calling applyOptions alone would only add
    // settings.
    fovkGridOptions = Value;
    SetDefaultOptions();
    if (model())
        applyOptions();
    applyViewOptions();
}

void TovkDBGrid::SetovkGridModus(TovkGridModus Value)
{
    // The value is checked before anything is stored, so the exception leaves mode and options as
    // they were.
    switch (Value) {
    case ovkUnspecified:
    case ovkDxDefault:
    case ovkEditGrid:
    case ovkShowGrid:
        break;
    default:
        throw Exception(QStringLiteral("TovkDBGrid.SetovkGridModus : _ovkGridModus ungueltig"));
    }
    // Stored before the options are applied, because SetDefaultOptions reads the mode to decide on
    // editing and column stretching.
    fovkGridModus = Value;
    TOvkGridOptions options = fovkGridOptions;
    // The mode's flags are added to those already set, and flags from an earlier mode remain. Only
    // ovkReadOnly is taken away, for ovkEditGrid, since applyOptions would otherwise refuse
    // editing despite ovkCanModify.
    if (Value == ovkEditGrid) {
        options |= ovkEditGridOptions;
        options &= ~TOvkGridOptions(ovkReadOnly);
    } else if (Value == ovkShowGrid) {
        options |= ovkShowGridOptions;
    }
    SetovkGridOptions(options);
}

void TovkDBGrid::setovkResetGridOptions(bool)
{
    // Touches the view only. fovkGridOptions keeps its value, so the next SetovkGridOptions or
    // setDataSource starts from the stored flags or the flags it is given, not from this reset.
    SetDefaultOptions();
}

// --- Records -------------------------------------------------------------------------------------------------------

int TovkDBGrid::Count() const
{
    // Counts the rows of the data-set model, so group rows and the view's filter do not change it;
    // strRecnoCount takes its total from the view's records instead.
    return checkOk("Count") ? model()->rowCount() : 0;
}

int TovkDBGrid::columncount() const
{
    return checkOk("columncount") ? model()->columnCount() : 0;
}

QList<int> TovkDBGrid::selectedSourceRows() const
{
    // A selected row has a cell in every column: sorted, the cells of a row lie together and the row is kept once,
    // without looking each cell's row up among those found so far (seconds for a large data set).
    QList<int> viewRows;
    // One index comes per selected cell. With two columns and the view rows 4 and 2 selected, the
    // list may be 4, 4, 2, 2; sorting and removing repeats leaves 2, 4.
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        viewRows.append(index.row());
    std::sort(viewRows.begin(), viewRows.end());
    viewRows.erase(std::unique(viewRows.begin(), viewRows.end()), viewRows.end());
    QList<int> rows;
    // Group rows have no data-set row (-1) and drop out. The conversion comes after sorting, so
    // the result keeps the view's order and its numbers need not ascend.
    for (const int viewRow : std::as_const(viewRows))
        if (sourceRowOf(viewRow) >= 0)
            rows.append(sourceRowOf(viewRow));
    return rows;
}

int TovkDBGrid::SelectedCount() const
{
    return checkOk("SelectedCount") ? int(selectedSourceRows().size()) : 0;
}

bool TovkDBGrid::IsLoadAllRecords() const
{
    return checkOk("IsLoadAllRecords") && fovkGridOptions.testFlag(ovkLoadAllRecords);
}

int TovkDBGrid::focusedPosition() const
{
    // Reads model() without a check: callers must have passed checkOk first.
    return m_chain->recordPosition(model()->currentRow());
}

bool TovkDBGrid::hasRecord() const
{
    const TDataSet *ds = dataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

bool TovkDBGrid::recordFocused() const
{
    // While a group row is focused the data set still stands on the record focused before. Without
    // this test EditEntry and DelEntry would work on a record the user has left.
    return hasRecord() && !groupRowFocused();
}

int TovkDBGrid::GetFocusedRow() const
{
    return checkOk("GetFocusedRow") && hasRecord() ? dataSet()->RecNo() : 0;
}

void TovkDBGrid::SetFocusedRow(int iRow)
{
    // Moves the data set only; the view comes along through the currentRowChanged connection made
    // in setDataSource. Numbers below 1 are ignored without a warning.
    if (checkOk("SetFocusedRow") && iRow >= 1 && hasRecord())
        dataSet()->setRecNo(iRow);
}

QString TovkDBGrid::strRecnoCount() const
{
    if (!checkOk("strRecnoCount"))
        return QString();
    const int position = focusedPosition();
    if (position < 0)
        return QString();
    // Positions start at 0 and the text at 1: position 2 among 10 records gives "3/10 Sätze". The
    // total counts the records of the view, not those of the data set.
    return QStringLiteral("%1/%2 Sätze").arg(position + 1).arg(m_chain->recordCount());
}

TField *TovkDBGrid::focusedField() const
{
    if (!checkOk("focusedField"))
        return nullptr;
    const int column = m_view->currentIndex().column();
    return column >= 0 ? model()->fieldAt(column) : nullptr;
}

int TovkDBGrid::GetFocusedColumnIdx() const
{
    if (!checkOk("GetFocusedColumnIdx"))
        return -1;
    const int column = m_view->currentIndex().column();
    return column >= 0 ? column : -2;
}

void TovkDBGrid::SetFocusedColumn(int iCol)
{
    if (!checkOk("SetFocusedColumn"))
        return;
    if (iCol < 0 || iCol >= model()->columnCount()) {
        IntWarning(
            QStringLiteral("TovkDBGrid.SetFocusedColumn : ColumnIdx nicht gueltig : ") + QString::number(iCol), this);
        return;
    }
    // The focused row is kept. Without one the current index has row -1, and qMax makes it the
    // first row.
    m_view->setCurrentIndex(m_view->model()->index(qMax(m_view->currentIndex().row(), 0), iCol));
}

int TovkDBGrid::FindColumnByFieldName(const QString &_FieldName, bool _bWarnIfNotExists) const
{
    if (!checkOk("FindColumnByFieldName"))
        return -1;
    // Upper and lower case do not matter, and the first matching column wins. Hidden columns are
    // found too, since the search runs over the model and not over the view.
    for (int c = 0; c < model()->columnCount(); ++c)
        if (model()->fieldAt(c) && model()->fieldAt(c)->FieldName().compare(_FieldName, Qt::CaseInsensitive) == 0)
            return c;
    if (_bWarnIfNotExists)
        IntWarning(QStringLiteral("TovkDBGrid.FindColumnByFieldName : Feld nicht gefunden : ") + _FieldName, this);
    return -1;
}

int TovkDBGrid::GetFieldIndex(const QString &_sFieldname) const
{
    return FindColumnByFieldName(_sFieldname, false);
}

QString TovkDBGrid::CopySelectedCellContent(bool toClipBoard)
{
    if (!checkOk("CopySelectedCellContent"))
        return QString();
    const QModelIndex current = m_view->currentIndex();
    const QString text = current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
    // Without a focused cell the text is empty, and the clipboard's content is still replaced by
    // it.
    if (toClipBoard)
        QGuiApplication::clipboard()->setText(text);
    return text;
}

// --- Value lists --------------------------------------------------------------------------------------------------

QString TovkDBGrid::getSelectedAsList(const QString &_FieldName, const QString &_sSep)
{
    QStringList list;
    getSelectedAsListIntern(_FieldName, list, false);
    return list.join(_sSep);
}

void TovkDBGrid::getSelectedAsList(const QString &_FieldName, QStringList &_List)
{
    getSelectedAsListIntern(_FieldName, _List, false);
}

QString TovkDBGrid::getAllAsList(const QString &_FieldName, const QString &_sSep)
{
    QStringList list;
    getSelectedAsListIntern(_FieldName, list, true);
    return list.join(_sSep);
}

void TovkDBGrid::getAllAsList(const QString &_FieldName, QStringList &_List)
{
    getSelectedAsListIntern(_FieldName, _List, true);
}

void TovkDBGrid::getSelectedAsListIntern(const QString &_FieldName, QStringList &_List, bool _AddAll)
{
    if (!checkOk("getSelectedAsList"))
        return;
    // Searched without its own warning, because the one below names the calling operation and also
    // covers a missing data set.
    const int column = FindColumnByFieldName(_FieldName, false);
    TDataSet *ds = dataSet();
    if (column < 0 || !ds) {
        IntWarning(QStringLiteral("TovkDBGrid.getSelectedAsList : Field-Spalte nicht gefunden : ") + _FieldName, this);
        return;
    }
    // Lives until the method returns and so covers both walks below, each of which may move the
    // data set's cursor over many records.
    const ControlsDisabled frozen(ds);
    if (_AddAll) {
        addAllTexts(ds, _FieldName, _List);
        return;
    }
    const QList<int> rows = selectedSourceRows();
    // Nothing selected means the focused record, and an empty data set adds nothing. A selection
    // of group rows alone ends here too, because selectedSourceRows leaves them out.
    if (rows.isEmpty()) {
        if (hasRecord())
            _List.append(model()->fieldAt(column)->Text());
        return;
    }
    addSelectedTexts(ds, model()->fieldAt(column), rows, _List);
}

void TovkDBGrid::addAllTexts(TDataSet *ds, const QString &fieldName, QStringList &list) const
{
    const TField *field = ds->FindField(fieldName);
    if (!field) {
        IntWarning(
            QStringLiteral("TovkDBGrid.getSelectedAsList : Feld nicht in der DataSource gefunden : ") + fieldName,
            this);
        return;
    }
    // Runs in the data set's own order and also takes records that the view filters out. The one
    // field object reads whichever record the cursor stands on.
    for (ds->First(); !ds->Eof(); ds->Next())
        list.append(field->Text());
}

void TovkDBGrid::addSelectedTexts(TDataSet *ds, TField *field, const QList<int> &rows, QStringList &list) const
{
    const int column = model()->columnOf(field);
    int failed = 0;
    for (const int row : rows) {
        // With all records loaded the text comes straight from the model and the cursor stays put.
        // Otherwise each row has to be visited by its bookmark before the field can be read.
        if (fovkGridOptions.testFlag(ovkLoadAllRecords)) {
            list.append(model()->index(row, column).data().toString());
            continue;
        }
        const TBookmark bookmark = ds->bookmarkAt(row);
        // A row whose bookmark is missing or no longer valid is counted and skipped, while the
        // others are still read. The list can therefore be shorter than the selection.
        if (bookmark.isEmpty() || !ds->BookmarkValid(bookmark)) {
            IntWarning(QStringLiteral("TovkDBGrid.getSelectedAsList : Bookmark not valid"), this);
            ++failed;
            continue;
        }
        ds->GotoBookmark(bookmark);
        list.append(field->Text());
    }
    // Told once after the loop, not per row: with 2 of 5 rows skipped the text is "2 von 5 wurden
    // nicht verarbeitet."
    if (failed > 0)
        ShowError(QStringLiteral("%1 von %2 wurden nicht verarbeitet.").arg(failed).arg(rows.size()));
}

// --- Navigation ----------------------------------------------------------------------------------------------------

// Positions count the records in view order (group rows left out).
void TovkDBGrid::focusPosition(int position)
{
    // Needed for the line below: without records the upper bound would be -1, below the lower
    // bound 0, which qBound does not allow.
    if (m_chain->recordCount() == 0)
        return;
    // The limits let the goto methods pass positions beyond the ends. With 10 records, gotoNext
    // from position 9 asks for 10 and stays on 9; without a focused record (-1) it asks for 0, the
    // first.
    const int row = m_chain->sourceRowAtPosition(qBound(0, position, m_chain->recordCount() - 1));
    model()->setCurrentRow(row);
    focusSourceRow(row);
    const QModelIndex index = m_view->model()->index(viewRowOf(row), qMax(m_view->currentIndex().column(), 0));
    // Replaces an earlier selection by the whole row, so that the lists and commands working on
    // selected rows see just the record moved to. The focused column is kept.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TovkDBGrid::gotoFirst()
{
    if (checkOk("gotoFirst"))
        focusPosition(0);
}

void TovkDBGrid::gotoNext()
{
    if (checkOk("gotoNext"))
        focusPosition(focusedPosition() + 1);
}

void TovkDBGrid::gotoPrev()
{
    if (checkOk("gotoPrev"))
        focusPosition(focusedPosition() - 1);
}

void TovkDBGrid::gotoLast()
{
    if (checkOk("gotoLast"))
        focusPosition(m_chain->recordCount() - 1);
}

bool TovkDBGrid::bof() const
{
    // An unbound grid counts as both bof and eof, so a loop waiting for either one ends. Without a
    // focused record the position is -1, which makes bof true, but eof only when the view has no
    // records.
    return !checkOk("bof") || focusedPosition() <= 0;
}

bool TovkDBGrid::eof() const
{
    return !checkOk("eof") || focusedPosition() >= m_chain->recordCount() - 1;
}

void TovkDBGrid::ClearSelection()
{
    if (checkOk("ClearSelection"))
        m_view->clearSelection();
}

void TovkDBGrid::selectAll()
{
    if (!checkOk("selectAll"))
        return;
    bool done = false;
    // A handler that sets done has made the selection itself, and the view then selects nothing
    // more.
    FireGridEvent(OnSelectAll, this, done);
    if (!done)
        m_view->selectAll();
}

void TovkDBGrid::setMultiselectOn()
{
    SetovkGridOptions(fovkGridOptions | ovkMultiSelect);
}

void TovkDBGrid::setMultiselectOff()
{
    SetovkGridOptions(fovkGridOptions & ~TOvkGridOptions(ovkMultiSelect));
}

int TovkDBGrid::InitAfterLoaded(int)
{
    // UniqueConnection allows repeated calls, and the double click depends on it: a second
    // connection of the grid's own would raise the receiver count to 2, and viewDoubleClicked
    // would leave the click to a form that is not listening.
    connect(m_view, &QAbstractItemView::doubleClicked, this, &TovkDBGrid::viewDoubleClicked, Qt::UniqueConnection);
    if (m_view->selectionModel())
        connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TovkDBGrid::focusedRecordChanged, Qt::UniqueConnection);
    return StatusIntern();
}

void TovkDBGrid::focusedRecordChanged()
{
    runGuarded(this, QStringLiteral("TovkDBGrid.FocusedRecordChanged"), [this] { CheckMenuActions(); });
}

void TovkDBGrid::viewDoubleClicked(const QModelIndex &index)
{
    // A form that handles the double click itself, before or after this hook, gets it alone.
    if (static_cast<const GridTableView *>(m_view)->doubleClickReceivers() > 1)
        return;
    runGuarded(this, QStringLiteral("TovkDBGrid.DblClick"), [&] {
        if (bCtrlEnabled && !DesignerMode() && !isGroupRow(index.row()))
            EditEntry();
    });
}

bool TovkDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's keys come before an action of the form with the same key ("Liste &drucken" on Ctrl+Shift+P), of
    // which Qt would run neither; keyDown runs the grid's.
    if (event->type() == QEvent::ShortcutOverride && watched == m_view
        && ownKeyAction(*static_cast<QKeyEvent *>(event))) {
        // An accepted ShortcutOverride makes Qt send the key as an ordinary KeyPress instead of
        // starting a shortcut; that event reaches the branch below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        runGuarded(this, QStringLiteral("TovkDBGrid.KeyDown"), [&] {
            const auto &key = *static_cast<QKeyEvent *>(event);
            handled = watched == m_view ? keyDown(key) : keyDownToolbar(key);
        });
        // True swallows the key. With false the view or the button goes on to treat it as usual.
        return handled;
    }
    if (watched == m_view) {
        if (event->type() == QEvent::FocusIn)
            DoEnter();
        return QWidget::eventFilter(watched, event);
    }
    // The tool buttons show their keys only.
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    runGuarded(this, QStringLiteral("TovkDBGrid.Drag"), [&] { dragMouse(*event); });
    // Qt sends the second press of a double click as MouseButtonDblClick instead of
    // MouseButtonPress, so both count as a press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        bMouseDown = true;
        ovkShiftdown = static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
        reportPress(this, static_cast<QMouseEvent *>(event));
    } else if (event->type() == QEvent::MouseButtonRelease
        && !static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
        // Cleared only by a release without Shift; if the key is still held then, the flag stays
        // until a later press or release.
        ovkShiftdown = false;
    }
    // The mouse events are only observed: the base class answers false, and the view still does
    // its own selecting and editing.
    return QWidget::eventFilter(watched, event);
}

// --- Entries -------------------------------------------------------------------------------------------------------

void TovkDBGrid::runEntry(
    const TovkGridNotifyEvent &before, const std::function<void()> &work, const TovkGridNotifyEvent &after)
{
    // One flag goes through all the steps. A before handler that sets it replaces the work, but
    // the after event is fired in either case and can see the flag.
    bool done = false;
    FireGridEvent(before, this, done);
    if (!done)
        work();
    FireGridEvent(after, this, done);
}

void TovkDBGrid::NewEntry()
{
    // Text still open in a cell editor belongs to the current record, so it is committed before
    // the append moves the data set away.
    ctrlCommitCellEditor(m_view);
    // True during both events and the work, and put back on leaving, even by an exception.
    const QScopedValueRollback<bool> mode(bNewMode, true);
    runEntry(
        OnBeforeNewEntry, [this] { DoNewEntry(); }, OnAfterNewEntry);
}

void TovkDBGrid::DoNewEntry()
{
    TDataSet *ds = dataSet();
    if (!ds)
        return;
    // The framework's data source stamps the new record's standard fields.
    if (TovkDatasource *source = ovkSource()) {
        source->appendOvk(false);
        source->post();
        return;
    }
    ds->Append();
    ds->Post();
}

void TovkDBGrid::EditEntry()
{
    if (recordFocused())
        runEntry(
            OnBeforeEditEntry, [this] { DoEditEntry(); }, OnAfterEditEntry);
}

void TovkDBGrid::DelEntry()
{
    if (!recordFocused())
        return;
    const QScopedValueRollback<bool> mode(bDeleteMode, true);
    runEntry(
        OnBeforeDelEntry,
        [this] {
            // The return leaves only this lambda: when the user answers no, the record stays, but
            // runEntry still fires OnAfterDelEntry.
            if (fovkGridOptions.testFlag(ovkDeleteAskUser)
                && !AskYesNo(ovkDeleteQuestion.trimmed().isEmpty() ? DEFAULT_DELETE_QUESTION : ovkDeleteQuestion))
                return;
            // Deleting can trigger updates that destroy the control which had the focus. QPointer
            // then turns null, and restoreFocus does nothing.
            const QPointer<QWidget> active = formGetActiveControl(window());
            DoDelEntry(false);
            restoreFocus(active);
        },
        OnAfterDelEntry);
}

void TovkDBGrid::DoDelEntry(bool _HardDelete)
{
    if (StatusIntern() != 0 || !hasRecord())
        return;
    // The soft delete belongs to the framework's data source; a plain source has none and keeps the record.
    TovkDatasource *source = ovkSource();
    // DelEntry asks for the soft delete only; the record is really removed just for callers that
    // pass true, through the framework's source where there is one.
    if (_HardDelete) {
        if (source)
            source->Delete(false);
        else
            dataSet()->Delete();
    } else if (source) {
        source->SetDeleted();
    }
}

void TovkDBGrid::UserAction1()
{
    runEntry(
        OnUserAction1, [this] { DoUserAction1(); }, nullptr);
}

void TovkDBGrid::UserAction2()
{
    runEntry(
        OnUserAction2, [this] { DoUserAction2(); }, nullptr);
}

void TovkDBGrid::UserAction3()
{
    runEntry(
        OnUserAction3, [this] { DoUserAction3(); }, nullptr);
}

// --- Columns and view ----------------------------------------------------------------------------------------------

void TovkDBGrid::DeleteColumns()
{
    if (!checkOk("DeleteColumns"))
        return;
    // The columns are only hidden. The model keeps them, so column indexes stay valid and
    // refreshColumns can show them again.
    for (int c = 0; c < model()->columnCount(); ++c)
        m_view->setColumnHidden(c, true);
}

void TovkDBGrid::refreshColumns(QObject *)
{
    if (!checkOk("refreshColumns"))
        return;
    for (int c = 0; c < model()->columnCount(); ++c)
        m_view->setColumnHidden(c, false);
    fitColumnWidths();
}

void TovkDBGrid::fitColumnWidths()
{
    // A single column may take the whole width; cutting it would only leave empty space beside it.
    if (model()->columnCount() < 2)
        return;
    // A grid 900 pixels wide allows 700 per column; at 1500 the difference is 1300, and the upper
    // limit of 1000 applies. Narrower columns are not widened.
    const int limit = qMin(width() - WIDTH_MARGIN, WIDTH_LIMIT);
    for (int c = 0; c < model()->columnCount(); ++c)
        if (m_view->columnWidth(c) > limit)
            m_view->setColumnWidth(c, limit);
}

void TovkDBGrid::enable(bool bEnable)
{
    if (!checkOk("enable"))
        return;
    QPalette palette = m_view->palette();
    // Taken on the first call only. Were it taken each time, disabling twice would save the
    // disabled colour and the forced read-only flag as the state to return to.
    if (!OldValuesSaved) {
        clEnabledColor = qColorToColor(palette.color(QPalette::Base));
        bEnabledReadonly = fovkGridOptions.testFlag(ovkReadOnly);
        OldValuesSaved = true;
    }
    TOvkGridOptions options = fovkGridOptions;
    if (bEnable) {
        palette.setColor(QPalette::Base, colorToQColor(clEnabledColor));
        palette.setColor(QPalette::Text, colorToQColor(clWindowText));
        // A grid that was read-only before it was first disabled or enabled here stays so after
        // enabling.
        options.setFlag(ovkReadOnly, bEnabledReadonly);
    } else {
        palette.setColor(
            QPalette::Base, colorToQColor(gloColor(QStringLiteral("GloColor_Ctrl_Disable_Back"), clBtnFace, this)));
        palette.setColor(
            QPalette::Text, colorToQColor(gloColor(QStringLiteral("GloColor_Ctrl_Disable_Text"), clWindowText, this)));
        // Enough to stop editing, because applyOptions lets ovkReadOnly win over ovkCanModify; the
        // other flags stay for the time when the grid is enabled again.
        options |= ovkReadOnly;
    }
    m_view->setPalette(palette);
    bCtrlEnabled = bEnable;
    SetovkGridOptions(options);
    // Without a tab stop the grid is still reached by a click. Enabled without an active data set, it stays as it is.
    const TDataSet *ds = dataSet();
    // An enabled grid whose data set is empty is also left out of the tab order, and it gets its
    // tab stop back only when this method runs again with records present.
    if (!bEnable)
        m_view->setFocusPolicy(Qt::ClickFocus);
    else if (ds && ds->Active())
        m_view->setFocusPolicy(ds->IsEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
    CheckMenuActions();
}
