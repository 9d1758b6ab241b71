/*
 * Ties a filter row, a grid over a client data set, to a master grid or tree and turns its cells
 * into a filter of the master's source. SetFilterGrid must come first: it builds the row's fields
 * from the master's, stores the references on both sides and links the headers. From then on the
 * Resize functions carry widths, order and the fit option across, with adjust locks stopping a
 * change from echoing back. BuildFilterRowWhere replaces the filter belonging to the current row,
 * and RemoveEmptyFilterRow drops a row that has become blank. Row and filter are matched by the
 * value in FILTER_GRID_ID.
 */
#include "lib/grid/FilterGridLib.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/FilterRowColumns.h"
#include "lib/grid/FilterRowTreeMaster.h"
#include "lib/grid/FilterRowWhere.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QHeaderView>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

namespace {

constexpr int ID_SIZE = 32;
constexpr int CELL_SIZE = 250;
const QString FILTER_ROW_LABEL = QStringLiteral("Filterzeile");

// The source the grid's view is bound to, without the warning of an unbound grid.
TDataSource *boundSource(const TovkDBGrid *Grid)
{
    const DataSetTableModel *model = Grid ? Grid->dataModel() : nullptr;
    return model ? model->dataSource() : nullptr;
}

int refuse(int Code, const QString &Warning)
{
    IntWarning(Warning);
    return Code;
}

// The identity field, then a wide string per master field; only the fields the master shows get a column.
void createFilterFields(TovkClientDataSet *Rows, TDataSet *Master, const QList<FilterRowColumn> &Columns)
{
    // The old structure is cleared completely before the new fields are added, and CreateDataSet
    // comes last because it builds the data set from them.
    Rows->Close();
    Rows->FieldDefs().Clear();
    Rows->ClearFields();
    Rows->AddField(TFieldType::ftString, FILTER_GRID_ID, ID_SIZE)->setVisible(false);
    for (int i = 0; i < Master->FieldCount(); ++i) {
        const QString name = Master->Fields(i)->FieldName();
        const auto column = std::find_if(Columns.cbegin(), Columns.cend(),
            [&](const FilterRowColumn &c) { return c.FieldName.compare(name, Qt::CaseInsensitive) == 0; });
        // A master field without a column still gets its field here, only hidden. Names are
        // matched without regard to case.
        TField *field = Rows->AddField(TFieldType::ftWideString, name, CELL_SIZE);
        field->setVisible(column != Columns.cend());
        if (column != Columns.cend())
            field->setDisplayLabel(column->Caption);
    }
    Rows->CreateDataSet();
}

void followHeader(TovkDBGrid *Grid, TovkDBGrid *Context, const std::function<void(TovkAdjustColumnReason)> &Adjust)
{
    QHeaderView *header = Grid->view()->horizontalHeader();
    // Drops the links of an earlier call; otherwise a second SetFilterGrid would make every resize
    // adjust the other grid twice.
    QObject::disconnect(header, nullptr, Context, nullptr);
    QObject::connect(header, &QHeaderView::sectionResized, Context, [Adjust] { Adjust(adjReas_ColWidthChanged); });
    QObject::connect(header, &QHeaderView::sectionMoved, Context, [Adjust] { Adjust(adjReas_ColPosChanged); });
}

// A moved or resized column of the filter row is shown in the master, and one of a master grid in the filter row.
void linkHeaders(TovkDBGrid *MasterGrid, TovkDBGrid *FilterGrid)
{
    // The lambdas hold guarded pointers, which turn null when a grid is destroyed. Both links also
    // use the filter grid as context, so they end together with it.
    const QPointer<TovkDBGrid> rows(FilterGrid);
    followHeader(FilterGrid, FilterGrid, [rows](TovkAdjustColumnReason Reason) {
        if (rows)
            rows->AdjustMasterGrid(Reason);
    });
    if (!MasterGrid)
        return;
    const QPointer<TovkDBGrid> master(MasterGrid);
    followHeader(MasterGrid, FilterGrid, [master](TovkAdjustColumnReason Reason) {
        if (master)
            master->AdjustFilterGrid(Reason);
    });
}

// Raises the grid's adjust lock and holds its painting while the columns change.
class AdjustScope {
public:
    // While the scope lives, the header signals set off by the column changes find the lock above
    // zero, and the Resize functions that read from this grid return at once. The previous lock
    // value is restored rather than zero, so scopes may be nested. On leaving, painting resumes
    // before the lock falls.
    explicit AdjustScope(TovkDBGrid *Grid)
        : m_grid(Grid)
        , m_lock(Grid->iAdjustLock, Grid->iAdjustLock + 1)
    {
        Grid->view()->setUpdatesEnabled(false);
    }
    ~AdjustScope() { m_grid->view()->setUpdatesEnabled(true); }

private:
    TovkDBGrid *m_grid;
    QScopedValueRollback<int> m_lock;
};

void adjustGrid(TovkDBGrid *Grid, const QList<FilterRowColumn> &Columns, bool ColPosChanged, bool Fit)
{
    const AdjustScope scope(Grid);
    applyColumnsToGrid(Grid, Columns, ColPosChanged);
    // The exclusive-or flips just the fit flag and leaves the other options alone; it runs only
    // when the flag differs from the wanted state.
    if (Grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive) != Fit)
        Grid->SetovkGridOptions(Grid->ovkGridOptions() ^ ovkFitColumnsInGridActive);
}

void markCell(TovkDBGrid *FilterGrid, const QString &FieldName)
{
    // Later: the cell's editor may still be handing over its text.
    QTimer::singleShot(0, FilterGrid, [FilterGrid, FieldName] {
        const int column = FilterGrid->FindColumnByFieldName(FieldName, false);
        if (column >= 0)
            FilterGrid->SetFocusedColumn(column);
    });
}

QList<FilterRowCell> filterRowCells(TDataSet *Rows, TDataSet *Master, TovkDBGrid *FilterGrid)
{
    QList<FilterRowCell> cells;
    for (int i = 0; i < Rows->FieldCount(); ++i) {
        const TField *field = Rows->Fields(i);
        if (field->FieldName().compare(FILTER_GRID_ID, Qt::CaseInsensitive) == 0)
            continue;
        const int column = FilterGrid->FindColumnByFieldName(field->FieldName(), false);
        // Fields without a column and cells holding only blanks add nothing to the condition.
        if (column < 0 || field->AsString().trimmed().isEmpty())
            continue;
        // The filter row stores every value as text, so the type needed for comparing comes from
        // the master's field of the same name; without one it is ftUnknown.
        const TField *masterField = Master ? Master->FindField(field->FieldName()) : nullptr;
        cells.append({ field->FieldName(), field->AsString(),
            masterField ? masterField->DataType() : TFieldType::ftUnknown, IsCheckBoxColumn(FilterGrid, column) });
    }
    return cells;
}

} // namespace

int SetFilterGrid(QObject *MasterControl, TovkDBGrid *FilterGrid, TovkDatasource *dsMaster)
{
    // All checks run before the first change, so a refused call returns its negative code with
    // both controls as they were.
    TDataSource *source = boundSource(FilterGrid);
    if (!source)
        return refuse(
            -1, QStringLiteral("TovkDBGrid.SetFilterGrid : die DataSource des Filtergrids muss gesetzt sein"));
    if (!source->DataSet())
        return refuse(-2, QStringLiteral("TovkDBGrid.SetFilterGrid : das DataSet des Filtergrids muss gesetzt sein"));
    auto *rows = qobject_cast<TovkClientDataSet *>(source->DataSet());
    if (!rows)
        return refuse(-4,
            QStringLiteral(
                "TovkDBGrid.SetFilterGrid : das DataSet des Filtergrids muss vom Typ TovkClientDataSet sein"));
    if (!IsDataSourceActive(dsMaster))
        return refuse(-5, QStringLiteral("TovkDBGrid.SetFilterGrid : die DataSource dsMaster muss aktiv sein"));
    auto *masterGrid = qobject_cast<TovkDBGrid *>(MasterControl);
    // A tree is recognised by its interface and not by its class. A null MasterControl passes
    // neither cast and ends in -6 with an empty class name.
    auto *masterTree = dynamic_cast<IovkFilterRowTree *>(MasterControl);
    if (!masterGrid && !masterTree)
        return refuse(-6,
            QStringLiteral("SetFilterGrid : ungueltige Klasse fuer Master-Control : ")
                + (MasterControl ? QString::fromLatin1(MasterControl->metaObject()->className()) : QString()));
    // The grids here have no bands, so the refusal of banded masters (-7) has nothing to test.
    const QList<FilterRowColumn> columns = masterGrid ? gridColumns(masterGrid) : masterTree->filterRowColumns();
    createFilterFields(rows, dsMaster->DataSet(), columns);
    // Delegates belong to column numbers, not to fields, so a check box left from the former
    // structure could land on a different field.
    for (int c = 0; c < FilterGrid->view()->model()->columnCount(); ++c)
        SetPlainColumn(FilterGrid, c);
    FilterGrid->MasterGrid = MasterControl;
    FilterGrid->dsMaster = dsMaster;
    if (masterGrid)
        masterGrid->FilterGrid = FilterGrid;
    else
        masterTree->setFilterGrid(FilterGrid);
    {
        // The inner block ends the lock and resumes painting before the headers are linked.
        const AdjustScope scope(FilterGrid);
        applyColumnsToGrid(FilterGrid, columns, true);
    }
    linkHeaders(masterGrid, FilterGrid);
    FilterGrid->applyFilterRowIndicator();
    return 0;
}

void ResizeGridColsToGrid(TovkDBGrid *Source, TovkDBGrid *Dest, bool ColPosChanged)
{
    // Stops the echo: while one grid's change is being applied to another, that other grid's lock
    // is raised, so a call back with it as Source ends here. A nonzero StatusIntern on either side
    // also leaves the columns alone.
    if (!Source || !Dest || Source->StatusIntern() != 0 || Dest->StatusIntern() != 0 || Source->iAdjustLock > 0)
        return;
    adjustGrid(Dest, gridColumns(Source), ColPosChanged, Source->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
}

void ResizeFilterColsToTree(TovkDBGrid *FilterGrid, QObject *Tree, bool)
{
    auto *tree = dynamic_cast<IovkFilterRowTree *>(Tree);
    if (!tree) {
        IntWarning(QStringLiteral("ResizeFilterColsToTree : ungueltiges Objekt"));
        return;
    }
    if (!FilterGrid || FilterGrid->StatusIntern() != 0 || FilterGrid->iAdjustLock > 0)
        return;
    // Raised on the tree itself, so that ResizeTreeColsToGrid returns while the tree is taking
    // over the columns.
    const QScopedValueRollback<int> lock(tree->adjustLock(), tree->adjustLock() + 1);
    const QList<FilterRowColumn> columns = gridColumns(FilterGrid);
    // Limited to the shorter list: five grid columns against three in the tree hand over the first
    // three.
    const qsizetype count = qMin(columns.size(), tree->filterRowColumns().size());
    for (qsizetype i = 0; i < count; ++i)
        tree->setFilterRowColumn(columns.at(i));
    tree->setFitColumns(FilterGrid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
}

void ResizeTreeColsToGrid(QObject *Tree, TovkDBGrid *Grid, bool ColPosChanged)
{
    auto *tree = dynamic_cast<IovkFilterRowTree *>(Tree);
    if (!tree || !Grid || Grid->StatusIntern() != 0) {
        IntWarning(QStringLiteral("ResizeTreeColsToGrid: ungueltiges Objekt"));
        return;
    }
    // Tested after the cast and without a warning, since a locked tree is a normal state during an
    // adjustment.
    if (tree->adjustLock() > 0)
        return;
    adjustGrid(Grid, tree->filterRowColumns(), ColPosChanged, tree->fitColumns());
}

void BuildFilterRowWhere(TovkDatasource *dsMaster, TDataSource *dsFilter, TovkDBGrid *FilterGrid, TField *Field)
{
    if (!Field || !dsMaster || !dsFilter || !dsFilter->DataSet() || !FilterGrid)
        return;
    TDataSet *rows = dsFilter->DataSet();
    const QString id = rows->FieldByName(FILTER_GRID_ID)->AsString();
    // The condition is built from all filled cells of the current row; Field only has to be
    // present and does not narrow it.
    const FilterRowCondition condition = filterRowCondition(filterRowCells(rows, dsMaster->DataSet(), FilterGrid));
    if (!condition.isValid()) {
        // An entry that cannot be turned into a condition also removes the row's former filter, so
        // the master does not go on showing a result that no longer matches the row. The cell is
        // marked after the message.
        dsMaster->DelFilterByID(id, true);
        ShowInfo(condition.Information);
        markCell(FilterGrid, condition.InvalidField);
        return;
    }
    // A row without any condition means no filter, so just the removal is left to do.
    if (condition.Where.trimmed().isEmpty()) {
        dsMaster->DelFilterByID(id, true);
        return;
    }
    // The former filter goes first and the new one is added under the same id, which lets the next
    // change of this row find and replace it.
    dsMaster->DelFilterByID(id, false);
    dsMaster->AddFilter(condition.Where, true, FILTER_ROW_LABEL, false, fo_FilterZeile, QString(), QString(),
        &condition.SuchFelder, &condition.SuchTexte, id);
}

void RemoveEmptyFilterRow(TovkDatasource *dsMaster, TDataSource *dsFilter)
{
    TDataSet *rows = dsFilter ? dsFilter->DataSet() : nullptr;
    // The only remaining row stays even when blank, so there is still a line to type into.
    if (!rows || rows->RecordCount() <= 1)
        return;
    for (int i = 0; i < rows->FieldCount(); ++i) {
        const TField *field = rows->Fields(i);
        // One filled cell, hidden fields included, is enough to keep the row; the identity field
        // does not count.
        if (field->FieldName().compare(FILTER_GRID_ID, Qt::CaseInsensitive) != 0
            && !field->AsString().trimmed().isEmpty())
            return;
    }
    // The id has to be read before Delete, which takes the current row and its identity away.
    const QString id = rows->FieldByName(FILTER_GRID_ID)->AsString();
    if (dsMaster && !IsEmptyID(id))
        dsMaster->DelFilterByID(id, true);
    rows->Delete();
}
