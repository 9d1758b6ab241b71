// The data tree list: binding, options and modes, entries, enabling, designer mode, columns and navigation.
#include "lib/grid/ovkDBTreeList.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/WindowSystem.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/TreeClipDelegate.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Default name of the sequence field; the constructor puts it into SortFieldName of the tree field
// parameters.
const QString SEQUENCE_FIELD = QStringLiteral("TV_POS");

// Holds the installed routine in a function-local static, built on first use, so an install during
// program start does not depend on the order in which units are initialised. It is empty until
// setTreeFilterRowAligner has run, and AdjustFilterGrid tests for that.
TreeFilterRowAligner &treeFilterRowAligner()
{
    static TreeFilterRowAligner aligner;
    return aligner;
}

// A colour of the global parameters; the default when there is no host or it fails to answer.
TColor disabledColor(const QString &name, TColor fallback, const QObject *asker)
{
    // The colour is assigned only when GloParamInt returns, so a call that throws inside the guard
    // leaves the fallback in place.
    TColor color = fallback;
    if (GlobalContext)
        runGuarded(
            asker, QStringLiteral("TovkDBTreeList"), [&] { color = GlobalContext->GloParamInt(name, fallback); });
    return color;
}

} // namespace

void setTreeFilterRowAligner(TreeFilterRowAligner Aligner)
{
    treeFilterRowAligner() = std::move(Aligner);
}

TovkDBTreeList::TovkDBTreeList(QWidget *_Owner)
    : QWidget(_Owner)
    , m_view(new DBTreeView(*this, this))
    , m_model(new DataSetTreeModel(nullptr, this))
    , m_treeFieldParams(new TovkTreeFieldParams(this))
{
    m_treeFieldParams->SortFieldName = SEQUENCE_FIELD;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The model has to be set before the connections below: setModel gives the view a new
    // selection model, and a connection made to the earlier one would no longer hear row changes.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TreeClipDelegate(
        [this](const QModelIndex &index) {
            // The drop mark is tested first, so it wins over the cut or copied look when both fall
            // on the same node. Comparing at column 0 marks every cell of the target's row.
            if (m_dropTarget.isValid() && index.siblingAtColumn(0) == m_dropTarget)
                return TreeClipDelegate::DropTarget;
            // The null test comes before the comparison because an empty clipboard key could
            // otherwise match a row whose own key is null.
            if (m_clipKey.isNull() || m_model->keyOf(index) != m_clipKey)
                return TreeClipDelegate::Plain;
            return m_clipCut ? TreeClipDelegate::Cut : TreeClipDelegate::Copied;
        },
        m_view));
    m_view->header()->setSortIndicatorShown(true);

    // A cell's text the field refused is told once the editor has closed, else the clerk takes it as written.
    connect(
        m_model, &DataSetTreeModel::editRefused, this, [](const QString &message) { ShowError(message); },
        Qt::QueuedConnection);
    // The view follows the data set's cursor, and a node the user focuses moves the cursor.
    connect(m_model, &DataSetTreeModel::currentChanged, this, [this](const QModelIndex &current) {
        // Comparing first stops the two connections from answering each other endlessly: setting
        // the view's index fires currentRowChanged, which sets the model's index again. The column
        // is kept; qMax turns the -1 of a view without a current cell into column 0.
        if (current.isValid() && m_view->currentIndex().siblingAtColumn(0) != current)
            m_view->setCurrentIndex(current.siblingAtColumn(qMax(m_view->currentIndex().column(), 0)));
    });
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            // The result tells whether the cursor could follow the view. An exception from
            // setCurrentIndex also skips the SortByTVPos below it.
            const bool moved = runGuarded(this, QStringLiteral("TovkDBTreeList.FocusedNodeChanged"), [&] {
                if (current.isValid())
                    m_model->setCurrentIndex(current);
                SortByTVPos();
            });
            // The row could not be left (its post was refused): the view goes back to it once the key or click that
            // moved it is handled, so that what is typed or deleted next goes to the row the clerk sees.
            if (!moved)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        runGuarded(this, QStringLiteral("TovkDBTreeList.refocus"), [this] {
                            // The row is read when the queued call runs, not when the move failed,
                            // so the view returns to wherever the model stands by then.
                            const QModelIndex held = m_model->currentIndex();
                            if (held.isValid())
                                m_view->setCurrentIndex(held.siblingAtColumn(qMax(m_view->currentIndex().column(), 0)));
                        });
                    },
                    Qt::QueuedConnection);
        });
    // Expanded nodes must be collected before the reset, while their indexes are still valid. They
    // are kept as keys because a reset invalidates every index, persistent ones included.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TovkDBTreeList::rememberExpanded);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TovkDBTreeList::restoreExpanded);
    // Connected after the view: its header has taken the reset when the state is restored.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        runGuarded(
            this, QStringLiteral("TovkDBTreeList.keepColumns"), [this] { m_columnMemory.keep(*m_view->header()); });
    });
    // The field names are read after the reset, so the remembered column state is matched against
    // the new columns by field and not by position.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        runGuarded(this, QStringLiteral("TovkDBTreeList.restoreColumns"),
            [this] { m_columnMemory.restore(*m_view->header(), columnFields()); });
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        // A view without any sort goes back to the sequence field.
        if (!m_sorting && m_model->sortKeys().isEmpty())
            runGuarded(this, QStringLiteral("TovkDBTreeList.DoSorted"), [this] { SortByTVPos(); });
    });
    connect(m_view->header(), &QHeaderView::sectionResized, this, &TovkDBTreeList::columnResized);
    connect(m_view->header(), &QHeaderView::sectionMoved, this, &TovkDBTreeList::columnMoved);
    SetDefaultOptions();
}

TovkDBTreeList::~TovkDBTreeList() = default;

QTreeView *TovkDBTreeList::view() const
{
    return m_view;
}

bool TovkDBTreeList::showGridLines() const
{
    return m_view->gridLines();
}

void TovkDBTreeList::setShowGridLines(bool Value)
{
    m_view->setGridLines(Value);
}

// --- Data binding --------------------------------------------------------------------------------------------------

void TovkDBTreeList::setDataSource(TDataSource *Source)
{
    // Another data source's columns take no state of this one's.
    m_columnMemory.clear();
    m_model->setDataSource(Source);
    SortByTVPos();
}

TDataSource *TovkDBTreeList::boundSource() const
{
    return m_model->dataSource();
}

// Returns nullptr when nothing is bound, but throws when a source of another class is bound. Code
// that must tolerate a foreign source uses ovkSource, which gives nullptr in both cases.
TovkDatasource *TovkDBTreeList::DataSource() const
{
    TDataSource *source = boundSource();
    auto *ovk = qobject_cast<TovkDatasource *>(source);
    if (source && !ovk)
        throw Exception(QStringLiteral("TovkDBTreeList.DataSource : die DataSource ist keine TovkDatasource"));
    return ovk;
}

TovkDatasource *TovkDBTreeList::ovkSource() const
{
    return qobject_cast<TovkDatasource *>(boundSource());
}

TDataSet *TovkDBTreeList::dataSet() const
{
    return m_model->dataSet();
}

bool TovkDBTreeList::hasRecord() const
{
    // The order of the tests matters: the data set must exist before it is asked, and must be open
    // before IsEmpty says anything useful.
    const TDataSet *ds = dataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

QString TovkDBTreeList::KeyField() const
{
    return m_model->keyFieldName();
}

// The model takes both field names in one call, so this setter hands back the current parent field
// unchanged, and setParentField does the same with the key field.
void TovkDBTreeList::setKeyField(const QString &Value)
{
    m_model->setTreeFields(Value, m_model->parentFieldName());
}

QString TovkDBTreeList::ParentField() const
{
    return m_model->parentFieldName();
}

void TovkDBTreeList::setParentField(const QString &Value)
{
    m_model->setTreeFields(m_model->keyFieldName(), Value);
}

QVariant TovkDBTreeList::RootValue() const
{
    return m_model->rootValue();
}

void TovkDBTreeList::setRootValue(const QVariant &Value)
{
    m_model->setRootValue(Value);
}

// Although const, this moves the data set's cursor, and it may post a pending edit on the way. It
// returns false, with the cursor untouched, when there is no data set, no key field or a null key.
bool TovkDBTreeList::locateKey(const QVariant &key) const
{
    TDataSet *ds = dataSet();
    if (!ds || key.isNull() || KeyField().isEmpty())
        return false;
    const TField *field = ds->FindField(KeyField());
    // The shortcut holds only in browse state: a row being edited has to go through
    // CheckBrowseMode first, even if it already carries the wanted key. Keys are compared as text,
    // so the number 7 and the string "7" agree.
    if (field && ds->State() == TDataSetState::dsBrowse && field->AsString() == key.toString())
        return true;
    // Posted first: a post may move the row. The model's index finds fetched rows; a search takes the rest.
    ds->CheckBrowseMode();
    const int row = m_model->viewRowOfKeyNow(key);
    if (row < 0)
        return ds->Locate(KeyField(), key, {});
    // Model rows count from 0 and record numbers from 1, so view row 4 becomes record 5.
    ds->setRecNo(row + 1);
    return true;
}

bool TovkDBTreeList::isRootValue(const QVariant &value) const
{
    // Null and -1 count as root whatever RootValue is set to; a configured value comes on top.
    // With RootValue 0, the values 0, -1 and Null are root and 5 is not. Comparing as text makes
    // the integer -1 and the string "-1" equal.
    return value.isNull() || value.toString() == QStringLiteral("-1")
        || (!RootValue().isNull() && value.toString() == RootValue().toString());
}

// --- Options and modes ---------------------------------------------------------------------------------------------

void TovkDBTreeList::SetDefaultOptions()
{
    // Reads the mode, not the options, so a caller that changes the mode must store it before
    // calling this.
    const bool edit = fovkTreeModus == ovkEditGrid;
    m_view->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers
                                 : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Editing is switched on here as the starting point; applyOptions may narrow it, and
    // lockInputWhileReadOnly at the end withdraws it for a read-only or disabled tree.
    m_model->setEditable(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAllColumnsShowFocus(false);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->header()->setStretchLastSection(false);
    m_view->setRootIsDecorated(true);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setDragEnabled(false);
    m_view->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_view->header()->setSectionsClickable(false);
    m_view->setIncrementalSearch(true);
    lockInputWhileReadOnly();
}

// A read-only or disabled tree list takes no input in any mode.
void TovkDBTreeList::lockInputWhileReadOnly()
{
    // This only takes input away and never grants it, so it must run after whatever may have
    // switched editing or dragging on. The test of bCtrlEnabled is needed beside ovkReadOnly: with
    // ovkCanMove set, applyOptions removes the read-only flag, and a disabled tree would become
    // editable again.
    if (fovkTreeOptions.testFlag(ovkReadOnly) || !bCtrlEnabled)
        m_model->setEditable(false);
    if (!bCtrlEnabled)
        m_view->setDragDropMode(QAbstractItemView::NoDragDrop);
}

// Works in layers: the defaults first, then the column and row sizing, then the remaining options
// through applyOptions. In the modes ovkUnspecified and ovkDxDefault it stops before applyOptions,
// so flags such as ovkCanMove or ovkMultiSelect are stored but do not reach the view, and
// AfterSetovkOptions is not fired.
void TovkDBTreeList::SetovkTreeOptions(TOvkGridOptions Value)
{
    fovkTreeOptions = Value;
    SetDefaultOptions();
    m_view->header()->setSectionResizeMode(
        Value.testFlag(ovkFitColumnsInGridActive) ? QHeaderView::Stretch : QHeaderView::Interactive);
    m_view->setUniformRowHeights(!Value.testFlag(ovkAutoHeight));
    m_view->setWordWrap(Value.testFlag(ovkAutoHeight));
    // The guard locks input again on every way out: the early return, the normal end and an
    // exception. It runs after the AfterSetovkOptions handler, so a handler that turns editing on
    // cannot open a read-only or disabled tree.
    const auto locked = qScopeGuard([this] { lockInputWhileReadOnly(); });
    if (fovkTreeModus == ovkUnspecified || fovkTreeModus == ovkDxDefault)
        return;
    applyOptions();
    if (AfterSetovkOptions) {
        bool done = false;
        AfterSetovkOptions(this, done);
    }
}

void TovkDBTreeList::applyOptions()
{
    m_view->setIncrementalSearch(fovkTreeOptions.testFlag(ovkIncSearchable));
    // Moving nodes writes rows, so ovkCanMove drops ovkReadOnly and adds ovkSortable. The change
    // goes into the stored options, so ovkTreeOptions() may return other flags than the caller
    // passed in.
    if (fovkTreeOptions.testFlag(ovkCanMove)) {
        fovkTreeOptions &= ~TOvkGridOptions(ovkReadOnly);
        fovkTreeOptions |= ovkSortable;
    }
    // Copied after the adjustment above, so the lines below see the corrected flags.
    const TOvkGridOptions o = fovkTreeOptions;
    m_view->header()->setSectionsClickable(o.testFlag(ovkSortable) || m_treeFieldParams->SortFieldEnabled);
    m_model->setEditable(o.testFlag(ovkEditModeable) && !o.testFlag(ovkReadOnly));
    if (o.testFlag(ovkImmediateAutoEditable)) {
        m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // With all edit triggers a typed character opens the cell editor, so incremental search,
        // which lives on the same keys, is switched off even when ovkIncSearchable is set.
        m_view->setIncrementalSearch(false);
    } else {
        m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    }
    m_view->setSelectionMode(
        o.testFlag(ovkMultiSelect) ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_view->setDragEnabled(o.testFlag(ovkCanMove));
    m_view->setDragDropMode(o.testFlag(ovkCanMove) ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void TovkDBTreeList::SetovkGridModus(TovkGridModus Value)
{
    constexpr TOvkGridOptions editOptions
        = ovkCanInsert | ovkCanModify | ovkCanDelete | ovkImmediateAutoEditable | ovkImmediateAutoEditActive;
    // The value is checked before anything is stored, so an invalid mode throws and leaves the
    // tree as it was.
    switch (Value) {
    case ovkUnspecified:
    case ovkDxDefault:
    case ovkEditGrid:
    case ovkShowGrid:
        break;
    default:
        throw Exception(QStringLiteral("TovkDBTreeList.SetovkGridModus : _ovkGridModus ungueltig "));
    }
    // Stored before the two calls that follow, since SetDefaultOptions picks the edit triggers by
    // it and SetovkTreeOptions decides by it whether to apply the options.
    fovkTreeModus = Value;
    SetDefaultOptions();
    TOvkGridOptions options = fovkTreeOptions;
    if (Value == ovkEditGrid) {
        options |= editOptions;
        options &= ~TOvkGridOptions(ovkReadOnly);
    } else if (Value == ovkShowGrid) {
        // Only the five edit flags and ovkReadOnly change with the mode. A tree with
        // ovkMultiSelect and ovkCanInsert that goes to ovkShowGrid keeps ovkMultiSelect, loses
        // ovkCanInsert and becomes read-only.
        options &= ~editOptions;
        options |= ovkReadOnly;
    } else {
        // The two remaining modes leave the option flags alone and end with the defaults set
        // above.
        return;
    }
    SetovkTreeOptions(options);
}

void TovkDBTreeList::setovkFlatMode(bool Value)
{
    m_flat = Value;
    m_view->setFrameShape(Value ? QFrame::Box : QFrame::StyledPanel);
}

// --- Entries -------------------------------------------------------------------------------------------------------

void TovkDBTreeList::runEntry(
    const TovkGridNotifyEvent &before, const std::function<void()> &work, const TovkGridNotifyEvent &after)
{
    // A before handler that sets done cancels both the work and the after event. An exception from
    // the work also leaves the after event unfired.
    bool done = false;
    FireGridEvent(before, this, done);
    if (done)
        return;
    work();
    FireGridEvent(after, this, done);
}

void TovkDBTreeList::NewEntry()
{
    // Text still in an open cell editor is committed first, so it belongs to the row it was typed
    // in before a new row is appended.
    ctrlCommitCellEditor(m_view);
    runEntry(
        OnBeforeNewEntry, [this] { DoNewEntry(); }, OnAfterNewEntry);
}

void TovkDBTreeList::DelEntry()
{
    // Without a current record nothing happens at all, not even the before event. EditEntry keeps
    // the same rule, while NewEntry works on an empty data set too.
    if (hasRecord())
        runEntry(
            OnBeforeDelEntry, [this] { DoDelEntry(false); }, OnAfterDelEntry);
}

void TovkDBTreeList::EditEntry()
{
    if (hasRecord())
        runEntry(
            OnBeforeEditEntry, [this] { DoEditEntry(); }, OnAfterEditEntry);
}

void TovkDBTreeList::UserAction1()
{
    // OnUserAction1 stands in the place of the before event, so a handler that sets done replaces
    // DoUserAction1. The other two user actions work alike.
    runEntry(
        OnUserAction1, [this] { DoUserAction1(); }, nullptr);
}

void TovkDBTreeList::UserAction2()
{
    runEntry(
        OnUserAction2, [this] { DoUserAction2(); }, nullptr);
}

void TovkDBTreeList::UserAction3()
{
    runEntry(
        OnUserAction3, [this] { DoUserAction3(); }, nullptr);
}

void TovkDBTreeList::DoNewEntry()
{
    // With a source that is no TovkDatasource no row is appended, yet the events around it in
    // NewEntry still fire.
    if (TovkDatasource *source = ovkSource())
        source->appendovkTree(tam_AsSibling, tcd_Hierarchisch);
}

void TovkDBTreeList::NewChildEntry()
{
    ctrlCommitCellEditor(m_view);
    if (TovkDatasource *source = ovkSource())
        source->appendovkTree(tam_AsChild, tcd_Hierarchisch);
}

// --- Navigation ----------------------------------------------------------------------------------------------------

QModelIndex TovkDBTreeList::FocusedNode() const
{
    // The index is brought to column 0 because child nodes hang on the first column, and callers
    // compare and walk nodes by it.
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

void TovkDBTreeList::setFocusedNode(const QModelIndex &_Node)
{
    if (!_Node.isValid())
        return;
    // The ancestors are opened before the node becomes current. Making it current then moves the
    // data set's cursor through the connection made in the constructor, so this call can cause a
    // post.
    MakeVisible(_Node);
    m_view->setCurrentIndex(_Node.siblingAtColumn(qMax(m_view->currentIndex().column(), 0)));
}

QModelIndex TovkDBTreeList::nodeOfKey(const QVariant &key) const
{
    return m_model->indexOfKey(key);
}

QVariant TovkDBTreeList::parentKeyOrRoot(const QModelIndex &node) const
{
    const QModelIndex parent = node.parent();
    // A top-level node gives -1 even when RootValue is set to something else.
    return parent.isValid() ? m_model->keyOf(parent) : QVariant(-1);
}

QModelIndex TovkDBTreeList::TopVisibleNode() const
{
    const QModelIndex top = m_view->indexAt(QPoint(1, 1));
    return top.isValid() ? top.siblingAtColumn(0) : QModelIndex();
}

void TovkDBTreeList::setTopVisibleNode(const QModelIndex &_Node)
{
    if (_Node.isValid())
        m_view->scrollTo(_Node, QAbstractItemView::PositionAtTop);
}

void TovkDBTreeList::MakeVisible(const QModelIndex &_Node)
{
    m_view->expandAncestors(_Node);
}

void TovkDBTreeList::expandAllLevels()
{
    m_view->expandLevels();
}

void TovkDBTreeList::gotoFirst()
{
    // In an empty tree this index is invalid, and setFocusedNode ignores it.
    setFocusedNode(m_model->index(0, 0));
}

void TovkDBTreeList::gotoLast()
{
    QModelIndex last;
    // Steps from last child to last child until a node has none. With roots A and B, and C and D
    // below B, it goes to B and then to D, whether or not B is expanded.
    for (QModelIndex parent; m_model->rowCount(parent) > 0; parent = last)
        last = m_model->index(m_model->rowCount(parent) - 1, 0, parent);
    setFocusedNode(last);
}

bool TovkDBTreeList::gotoFirstEntry()
{
    QModelIndex node = m_model->index(0, 0);
    // Follows the first child down to a leaf: if A holds B and B holds C, C gets the focus. The
    // loop does not run in an empty tree, which gives false.
    while (node.isValid() && m_model->hasChildren(node))
        node = m_model->index(0, 0, node);
    if (!node.isValid())
        return false;
    setFocusedNode(node);
    return true;
}

void TovkDBTreeList::rememberExpanded()
{
    m_expandedKeys.clear();
    // The invalid index stands for the invisible root, so the walk begins with the top-level
    // nodes.
    QList<QModelIndex> pending { QModelIndex() };
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex node = m_model->index(row, 0, parent);
            // Only expanded nodes are searched further. A node that is expanded below a collapsed
            // parent is therefore not remembered and comes back closed.
            if (m_view->isExpanded(node)) {
                m_expandedKeys.append(m_model->keyOf(node));
                pending.append(node);
            }
        }
    }
}

QStringList TovkDBTreeList::columnFields() const
{
    QStringList fields;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const TField *field = m_model->fieldAt(column);
        // A column without a field adds an empty string instead of being skipped, so that the
        // position in the list remains the column number.
        fields << (field ? strUpperSys(field->FieldName()) : QString());
    }
    return fields;
}

// Expanded nodes stay expanded across the rebuild that every posted change brings.
void TovkDBTreeList::restoreExpanded()
{
    for (const QVariant &key : std::as_const(m_expandedKeys)) {
        const QModelIndex node = nodeOfKey(key);
        // Keys whose rows no longer exist after the rebuild find no node and are passed over.
        if (node.isValid())
            m_view->expand(node);
    }
    m_expandedKeys.clear();
}

// --- Columns and view ----------------------------------------------------------------------------------------------

void TovkDBTreeList::DeleteColumns()
{
    // The columns are hidden, not removed; they stay in the model, and FindColumnByFieldName still
    // finds them.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, true);
}

int TovkDBTreeList::FindColumnByFieldName(const QString &_sFieldName) const
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->fieldAt(c) && m_model->fieldAt(c)->FieldName().compare(_sFieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString TovkDBTreeList::strRecnoCount() const
{
    const QModelIndex node = FocusedNode();
    const TDataSet *ds = dataSet();
    if (!node.isValid() || !ds)
        return QString();
    // The row number counts from 0, so a node on view row 4 of 20 records reads "5/20 Sätze". It
    // is the row's place in the data set's view, not its place among its siblings.
    return QStringLiteral("%1/%2 Sätze").arg(m_model->viewRowOf(node) + 1).arg(ds->RecordCount());
}

bool TovkDBTreeList::isVScrollBarVisible() const
{
    return m_view->verticalScrollBar()->isVisible();
}

void TovkDBTreeList::AdjustFilterGrid(TovkAdjustColumnReason _Reason)
{
    if (!FilterGrid || !treeFilterRowAligner())
        return;
    // While the count is above 0, columnResized and columnMoved do nothing, so width changes made
    // by the aligner do not start another alignment. A counter rather than a flag allows nested
    // calls, and the guard lowers it even if the aligner throws.
    ++iAdjustLock;
    const auto unlock = qScopeGuard([this] { --iAdjustLock; });
    treeFilterRowAligner()(this, FilterGrid, _Reason == adjReas_ColPosChanged);
}

void TovkDBTreeList::columnResized()
{
    if (iAdjustLock == 0)
        runGuarded(this, QStringLiteral("TovkDBTreeList.ColumnSizeChanged"),
            [this] { AdjustFilterGrid(adjReas_ColWidthChanged); });
}

void TovkDBTreeList::columnMoved()
{
    if (iAdjustLock == 0)
        runGuarded(this, QStringLiteral("TovkDBTreeList.ColumnPosChanged"),
            [this] { AdjustFilterGrid(adjReas_ColPosChanged); });
}

// --- Designer mode and enabling ------------------------------------------------------------------------------------

void TovkDBTreeList::SetDesignerMode(
    TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    m_designer.SetDesignerMode(std::move(_DesignerCallbackClick), std::move(_DesignerCallbackDblClick));
}

void TovkDBTreeList::ResetDesignerMode()
{
    m_designer.ResetDesignerMode();
}

// Outside designer mode, or for a button other than the left one, it returns false and reports
// nothing. In designer mode a double click and a single click go to separate callbacks, and the
// result is true.
bool TovkDBTreeList::treeMousePress(QMouseEvent *event)
{
    if (!m_designer.designerMode() || event->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick)
        m_designer.reportDblClick(parent(), this);
    else
        m_designer.reportClick(parent(), this);
    return true;
}

bool TovkDBTreeList::ctrlHeld() const
{
    return IsCtrlDown();
}

void TovkDBTreeList::enable(bool bEnable)
{
    // The look and the read-only state are saved at the first call only. Otherwise a second
    // enable(false) would save the disabled colours and the read-only flag it set itself. Example:
    // an editable tree saves false, enable(false) adds ovkReadOnly, and enable(true) takes it off
    // again.
    if (!OldValuesSaved) {
        clEnabledColor = controlColor(m_view);
        if (clEnabledColor == clWindow)
            clEnabledColor = colorToRGB(clWindow);
        bEnabledReadonly = fovkTreeOptions.testFlag(ovkReadOnly);
        OldValuesSaved = true;
    }
    TOvkGridOptions options = fovkTreeOptions;
    if (bEnable) {
        // A negative saved colour is not painted back; the view's present colour, resolved to RGB,
        // is used instead.
        setControlColor(m_view, clEnabledColor >= 0 ? clEnabledColor : colorToRGB(controlColor(m_view)));
        setControlFontColor(m_view, clWindowText);
        options.setFlag(ovkReadOnly, bEnabledReadonly);
    } else {
        setControlColor(m_view, disabledColor(QStringLiteral("GloColor_Ctrl_Disable_Back"), clBtnFace, this));
        setControlFontColor(m_view, disabledColor(QStringLiteral("GloColor_Ctrl_Disable_Text"), clWindowText, this));
        options |= ovkReadOnly;
    }
    // Must be set before SetovkTreeOptions, which locks or frees the input by this flag.
    bCtrlEnabled = bEnable;
    SetovkTreeOptions(options);
    m_view->setFocusPolicy(bEnable ? Qt::StrongFocus : Qt::NoFocus);
}
