/*
 * Builds the feature tree control and keeps its rows, columns and cells in step with the Qt tree
 * that shows them. Column changes arrive through OnChange in columnsChanged, which lays out the
 * tree, its bands and the filter row; row changes end in RebuildTree, which makes new nodes and
 * puts expansion and focus back. BeginUpdate and EndUpdate bracket larger changes so that both
 * happen once, at the outermost end. The row and cell objects call back into the control as their
 * host, and the in-place editor is closed before a node or cell it stands on goes away.
 */
#include "lib/featuretree/ovkMerkmalsBaum.h"

#include "lib/controls/ControlState.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/featuretree/MerkmalBandHeader.h"
#include "lib/featuretree/MerkmalCellDelegate.h"
#include "lib/featuretree/MerkmalDutyCheck.h"
#include "lib/featuretree/MerkmalEditRepository.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalMatchEdit.h"
#include "platform/core/Exception.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

TovkCustomMerkmalsBaum::TovkCustomMerkmalsBaum(QWidget *parent)
    : QWidget(parent)
    , m_editors(std::make_unique<TovkMerkmalEditors>(this))
    , m_items(std::make_unique<TovkMerkmalItems>(this, nullptr))
{
    buildParts();
    Loaded();
}

TovkCustomMerkmalsBaum::~TovkCustomMerkmalsBaum()
{
    // From here on columnsChanged returns at once, and the cleared handlers keep the lists from
    // calling into a control that is half gone. The in-place editor closes first because it
    // belongs to a cell; then the cells go, then their rows.
    m_destroying = true;
    m_columns.OnChange = nullptr;
    m_toolButtons.OnChange = nullptr;
    closeEditor();
    m_editors->Clear();
    m_items->Clear();
    // The grid was created without a parent, so the control frees it by hand.
    delete m_filterGrid;
}

void TovkCustomMerkmalsBaum::buildParts()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new TovkPanel(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setFixedWidth(27);
    layout->addWidget(m_toolBar);
    m_gridPanel = new TovkPanel(this);
    m_gridPanel->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_gridPanel, 1);

    auto *column = new QVBoxLayout(m_gridPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tree must exist before the band header, which takes it as an argument, although the
    // layout puts the header above it.
    m_tree = new TTreeListHack(this, m_gridPanel);
    m_tree->setObjectName(QStringLiteral("Merkmalsbaum"));
    m_model = new MerkmalShownRows(this);
    m_tree->setModel(m_model);
    m_delegate = new MerkmalCellDelegate(this, this);
    m_repository = new MerkmalEditRepository(this);
    // A click on the extra button in a cell comes in here from the repository item and runs
    // guarded like the control's other events.
    connect(m_repository->PopupMatch, &TovkEditRepositoryMerkmalMatchItem::buttonClicked, this,
        [this](QObject *Sender, int AButtonIndex) {
            runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.EditorButtonClick"),
                [&] { DoEditorButtonClick(Sender, AButtonIndex); });
        });
    m_tree->setItemDelegate(m_delegate);
    m_bands = new MerkmalBandHeader(m_tree, m_gridPanel);
    column->addWidget(m_bands);
    column->addWidget(m_tree, 1);
    m_behindTree = new TovkEdit(m_gridPanel);
    m_behindTree->hide();
    m_splitter = new TovkSplitter(m_gridPanel);
    m_splitter->setObjectName(QStringLiteral("splitterBeschreibung"));
    m_splitter->setFixedHeight(4);
    m_splitter->setCursor(Qt::SplitVCursor);
    // The splitter has no drag logic of its own in use here: eventFilter takes its mouse events
    // and resizes the description area.
    m_splitter->installEventFilter(this);
    column->addWidget(m_splitter);
    m_panelBeschreibung = new TovkPanel(m_gridPanel);
    m_panelBeschreibung->setObjectName(QStringLiteral("panelBeschreibung"));
    auto *description = new QVBoxLayout(m_panelBeschreibung);
    description->setContentsMargins(0, 0, 0, 0);
    m_edBeschreibung = new QPlainTextEdit(m_panelBeschreibung);
    m_edBeschreibung->setObjectName(QStringLiteral("edBeschreibung"));
    m_edBeschreibung->setReadOnly(true);
    // The tree is the control's one tab stop.
    m_edBeschreibung->setFocusPolicy(Qt::ClickFocus);
    m_edBeschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setControlColor(m_edBeschreibung->viewport(), clBtnFace);
    description->addWidget(m_edBeschreibung);
    m_panelBeschreibung->setFixedHeight(m_heightBeschreibung);
    column->addWidget(m_panelBeschreibung);

    // Starts with one row and no columns; rebuildFilterRow gives it the tree's columns whenever
    // those change.
    m_filterGrid = new QTableWidget(1, 0);
    m_filterGrid->setObjectName(QStringLiteral("FilterGrid"));
    m_filterGrid->setFixedHeight(40);
    m_filterGrid->verticalHeader()->hide();
    m_filterGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_filterGrid->horizontalHeader()->setMinimumSectionSize(10);
    m_filterGrid->setShowGrid(true);
    connect(m_filterGrid, &QTableWidget::itemChanged, this, [this] {
        runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.FilterValidate"), [this] { applyFilterRow(); });
    });

    setColor(m_backgroundColor);
    // The connection hangs on m_signalContext, a member, so it ends before the QWidget base is
    // torn down and the handler cannot run on a half-destroyed control. A null "now", when no
    // widget has the focus, leaves the mode alone.
    connect(qApp, &QApplication::focusChanged, &m_signalContext, [this](QWidget *, QWidget *now) {
        // Leaving the control (not into one of its own windows, such as a selection) ends the edit mode.
        if (now && !isAncestorOf(now) && now->window() == window() && m_mode == mmEdit)
            runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.Exit"), [this] { setMode(mmNavigate); });
    });
}

void TovkCustomMerkmalsBaum::Loaded()
{
    // Assigning a handler does not fire it, so each one is followed by a first run by hand.
    m_toolButtons.OnChange = [this] { refreshButtons(); };
    refreshButtons();
    m_columns.OnChange = [this] { columnsChanged(); };
    columnsChanged();
}

void TovkCustomMerkmalsBaum::refreshButtons()
{
    m_toolButtons.RefreshButtons(m_toolBar, m_images);
}

void TovkCustomMerkmalsBaum::setImages(TovkImageList *Value)
{
    m_images = Value;
    refreshButtons();
}

// --- Updates ----------------------------------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::BeginUpdate()
{
    // Calls nest: only the step from 0 to 1 stops the painting, and only the matching last
    // EndUpdate starts it again.
    if (m_updateCount++ == 0)
        m_tree->setUpdatesEnabled(false);
}

void TovkCustomMerkmalsBaum::EndUpdate()
{
    // A surplus EndUpdate is ignored, since the count is tested for 0 before it is lowered. From 2
    // it drops to 1 and returns; from 1 it reaches 0 and goes on.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    // The count is 0 by now, so columnsChanged really builds and resets the pending flag. It runs
    // before the rows are rebuilt so that they meet the final columns.
    if (m_columnsPending)
        columnsChanged();
    RebuildTree();
    copyWidthsToFilterRow();
    m_tree->setUpdatesEnabled(true);
}

void TovkCustomMerkmalsBaum::RebuildTree()
{
    closeEditor();
    // The rows outlive a rebuild, only their nodes are new: the focus stays on the row itself, which may have no
    // key or share it with another.
    TovkMerkmalItem *focused = FocusedItem();
    // Read before the rebuild, which replaces the nodes the current index stands on. Without a
    // current index this is -1, which is raised to 0 below.
    const int focusedColumn = m_tree->currentIndex().column();
    // The open state has to be stored while the old nodes still exist; the rebuild replaces them.
    m_items->SaveExpanded();
    m_model->rebuild(*m_items, m_columns.Verstoesse());
    expandCollected();
    // A focused row that is no longer shown has no node after the rebuild, and the focus is then
    // not set again.
    if (focused && focused->Node())
        m_tree->setCurrentIndex(m_model->indexOf(focused, qMax(0, focusedColumn)));
}

void TovkCustomMerkmalsBaum::expandCollected()
{
    // The rebuild only collects the nodes to open; the view can expand them once the model has
    // finished.
    for (MerkmalNode *node : m_model->takeNodesToExpand())
        m_tree->setExpanded(m_model->indexOf(node->item), true);
}

void TovkCustomMerkmalsBaum::applyExpansion()
{
    // Sets the state both ways, closing rows as well as opening them. Rows without a node have no
    // place in the view and are skipped.
    m_items->forEachDepthFirst([this](TovkMerkmalItem *row) {
        if (row->Node())
            m_tree->setExpanded(m_model->indexOf(row), row->Expanded);
    });
}

// --- Columns ----------------------------------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::columnsChanged()
{
    // The quiet flag is set by AddColumn while it fills in a new column, the other one by the
    // destructor.
    if (m_destroying || m_columnsQuiet)
        return;
    // Inside an update the columns are built once, when it ends.
    m_columnsPending = m_updateCount > 0;
    if (m_columnsPending)
        return;
    // Expansion is saved before the new layout goes into the model and written back by
    // applyExpansion afterwards.
    m_items->SaveExpanded();
    closeEditor();
    m_model->setLayout(m_columns.RefreshColumns(true));
    const MerkmalTreeLayout &layout = m_model->layout();
    m_designWidths.clear();
    QList<int> bandOfColumn;
    // Both lists are indexed by tree column; fitColumns and applyColWidths rely on that order for
    // the design widths.
    for (const MerkmalTreeColumn &column : layout.columns) {
        m_designWidths.append(column.width);
        bandOfColumn.append(column.band);
    }
    m_bands->setBands(layout.bands, bandOfColumn);
    fitColumns();
    applyExpansion();
    // Widths given through setColWidths take precedence over the columns' own, so each rebuild
    // marks them for use again. While the control is hidden they wait for showEvent.
    m_colWidthsPending = !m_colWidths.isEmpty();
    if (isVisible())
        applyColWidths();
    rebuildFilterRow();
}

void TovkCustomMerkmalsBaum::RefreshColumns()
{
    copyWidthsToFilterRow();
    columnsChanged();
}

void TovkCustomMerkmalsBaum::rebuildFilterRow()
{
    // Filling the grid would otherwise emit itemChanged and run applyFilterRow on a half-built
    // row. Clearing the grid also drops the filter texts entered so far.
    const QSignalBlocker blocker(m_filterGrid);
    const int columns = m_model->columnCount();
    m_filterGrid->clear();
    // The grid has one column more than the tree: with 3 tree columns, index 3 is the extra one.
    // It is narrow, has an empty caption, and its item is enabled but not editable.
    m_filterGrid->setColumnCount(columns + 1);
    QStringList captions;
    for (int i = 0; i < columns; ++i) {
        captions << m_model->headerData(i, Qt::Horizontal).toString();
        m_filterGrid->setColumnWidth(i, m_tree->columnWidth(i));
    }
    m_filterGrid->setHorizontalHeaderLabels(captions << QString());
    m_filterGrid->setColumnWidth(columns, 18);
    auto *last = new QTableWidgetItem;
    last->setFlags(Qt::ItemIsEnabled);
    m_filterGrid->setItem(0, columns, last);
}

void TovkCustomMerkmalsBaum::copyWidthsToFilterRow()
{
    // Grid and tree may differ in column count, so the copy stops at the shorter of the two.
    for (int i = 0; i < m_model->columnCount() && i < m_filterGrid->columnCount(); ++i)
        m_filterGrid->setColumnWidth(i, m_tree->columnWidth(i));
}

namespace {
// Every entry an integer >= -1; letters pass here and show 30.
void checkColWidths(const QString &Value)
{
    // For example "0;120;-1;x" passes, while "0;-2" raises.
    for (const QString &entry : Value.split(QLatin1Char(';'))) {
        bool number = false;
        const int width = entry.trimmed().toInt(&number);
        if (number && width < -1)
            throw EovkException(QStringLiteral("Ungültiger Wert für Spaltenbreite (%1)").arg(entry.trimmed()));
    }
}
} // namespace

void TovkCustomMerkmalsBaum::setColWidths(const QString &Value)
{
    // Checked before anything is stored, so a rejected text leaves the previous widths in force.
    checkColWidths(Value);
    m_colWidths = Value;
    m_colWidthsPending = true;
    if (isVisible())
        applyColWidths();
}

void TovkCustomMerkmalsBaum::applyColWidths()
{
    if (!m_colWidthsPending)
        return;
    m_colWidthsPending = false;
    // "0;100;x;-1" gives the first three tree columns 100, 30 and -1; later columns keep the width
    // from the layout. An empty text yields a single entry and changes no width.
    const QStringList entries = m_colWidths.split(QLatin1Char(';'));
    // Entry 0 belongs to no tree column: tree column i takes entry i + 1.
    for (int i = 0; i + 1 < entries.size() && i < m_model->columnCount(); ++i) {
        bool number = false;
        const int width = entries.at(i + 1).trimmed().toInt(&number);
        m_designWidths[i] = number ? width : 30;
    }
    fitColumns();
    rebuildFilterRow();
}

void TovkCustomMerkmalsBaum::fitColumns()
{
    int designed = 0;
    // A width of -1 counts as 0 here and below. If the sum is 0 there are no proportions to share
    // by, and the return also avoids dividing by it.
    for (const int width : std::as_const(m_designWidths))
        designed += qMax(0, width);
    const int available = m_tree->viewport()->width();
    if (designed <= 0)
        return;
    // Automatic column width: the columns share the tree's width in the proportions of their widths.
    const bool share = available > 0 && m_tree->isVisible();
    int left = available;
    for (int i = 0; i < m_designWidths.size(); ++i) {
        const int width = qMax(0, m_designWidths.at(i));
        // The last column takes what is left, so that rounding leaves no gap: widths 50, 50 and 50
        // in 100 pixels become 33, 33 and 34. While the tree is not visible, the design widths are
        // used unscaled.
        const int shown = !share ? width : i + 1 == m_designWidths.size() ? left : width * available / designed;
        m_tree->setColumnWidth(i, shown);
        left -= shown;
    }
    copyWidthsToFilterRow();
}

void TovkCustomMerkmalsBaum::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.Show"), [this] { applyColWidths(); });
}

void TovkCustomMerkmalsBaum::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tree keeps 30 pixels; the area comes back to its height when the control grows again.
    m_panelBeschreibung->setFixedHeight(qMax(0, qMin(m_heightBeschreibung, height() - 30)));
}

bool TovkCustomMerkmalsBaum::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_splitter
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Global coordinates are needed because the splitter moves during the drag, which would shift
    // positions measured relative to it.
    const int y = qRound(mouse->globalPosition().y());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_splitterDragging = true;
        m_splitterGrabY = y;
        m_splitterGrabHeight = HeightBeschreibung();
    } else if (type == QEvent::MouseMove && m_splitterDragging) {
        // Dragging up enlarges the area: grabbed at y 500 with height 100, a move to 480 gives
        // 120. MinSize is the lower limit here; setHeightBeschreibung applies the upper one.
        setHeightBeschreibung(qMax(m_splitterGrabHeight + m_splitterGrabY - y, m_splitter->MinSize));
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        m_splitterDragging = false;
    }
    return true;
}

int TovkCustomMerkmalsBaum::HeightBeschreibung() const
{
    // The height shown now, which can be less than the stored one in a small control; a drag
    // starts from this value.
    return m_panelBeschreibung->height();
}

void TovkCustomMerkmalsBaum::setHeightBeschreibung(int Value)
{
    // The limited value is what gets stored: 500 in a control 300 high becomes 270 and stays 270
    // when the control grows. A control less than 30 high gives 0.
    m_heightBeschreibung = qMax(0, qMin(Value, height() - 30));
    m_panelBeschreibung->setFixedHeight(m_heightBeschreibung);
}

void TovkCustomMerkmalsBaum::setColor(TColor Value)
{
    m_backgroundColor = Value;
    setControlColor(m_tree->viewport(), Value);
    m_tree->viewport()->setAutoFillBackground(true);
    m_tree->viewport()->update();
}

void TovkCustomMerkmalsBaum::SetColumnMode(int AColumn)
{
    // Column 0 is valid but does not move the focus; the focused row is merely refreshed.
    if (AColumn < 0 || AColumn >= m_model->columnCount())
        throw EovkException(QStringLiteral("ColumnMode: Ungültige Spaltenangabe (%1)").arg(AColumn));
    TovkMerkmalItem *item = FocusedItem();
    if (AColumn > 0 && item)
        m_tree->setCurrentIndex(m_model->indexOf(item, AColumn));
    if (item)
        m_model->rowChanged(item);
}

// --- Adding -----------------------------------------------------------------------------------------------------

TovkMerkmalColumn *TovkCustomMerkmalsBaum::AddColumn(const QString &ABandName, const QString &ACaption)
{
    TovkMerkmalColumn *column = nullptr;
    {
        // Holds back the rebuilds that the changes to the new column would fire. The flag falls
        // back at the end of the block, also on an exception, so that RefreshColumns below builds
        // once with both texts set.
        const QScopedValueRollback quiet(m_columnsQuiet, true);
        column = m_columns.Add();
        column->setCaption(ACaption);
        column->setBandName(ABandName);
    }
    RefreshColumns();
    return column;
}

TovkMerkmalEditor *TovkCustomMerkmalsBaum::AddEditor(
    TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn, TovkEditorType AType)
{
    // Raises EovkException when the cell already has an editor, so the type of an existing cell is
    // never changed here.
    TovkMerkmalEditor *editor = m_editors->Add(AItem, AColumn);
    editor->setEditorType(AType);
    return editor;
}

TovkMerkmalItem *TovkCustomMerkmalsBaum::AddItem(TovkMerkmalItem *AParent, const QString &ACaption)
{
    // Outside an update each added row costs a full rebuild, so callers adding many should bracket
    // them. Inside one, the tree is rebuilt only at the outer EndUpdate.
    BeginUpdate();
    TovkMerkmalItem *item = AParent ? AParent->Items().Add() : m_items->Add();
    item->setCaption(ACaption);
    item->setVisible(true);
    EndUpdate();
    return item;
}

TovkMerkmalItem *TovkCustomMerkmalsBaum::GetItemClass(TovkMerkmalItems *AParent)
{
    return new TovkMerkmalItem(AParent);
}

void TovkCustomMerkmalsBaum::SetConnection(TovkCustomConnection *AConnection)
{
    // Without this, the end of a former connection would clear the pointer to the new one.
    if (m_connection)
        disconnect(m_connection, &QObject::destroyed, this, nullptr);
    m_connection = AConnection;
    if (AConnection)
        connect(AConnection, &QObject::destroyed, this, [this] { m_connection = nullptr; });
}

void TovkCustomMerkmalsBaum::Clear(bool ADefaults)
{
    if (ADefaults)
        m_editors->RestoreAllDefaults();
    else
        m_editors->ClearValues(false);
}

void TovkCustomMerkmalsBaum::MoveItem(TovkMerkmalItem *AItem, TovkMerkmalItem *ANewParent, int Position)
{
    // A row cannot move below itself or its own descendants. The same parent is refused too, so
    // Position does not reorder siblings, and without a new parent nothing moves to the top level.
    if (!AItem || !ANewParent || AItem->ParentItem() == ANewParent || ANewParent->Items().liesBelow(AItem))
        return;
    BeginUpdate();
    // Between take and adopt no list owns the row. A negative Position, or one beyond the end,
    // appends it.
    ANewParent->Items().adopt(Position, AItem->Parent()->take(AItem));
    EndUpdate();
}

// --- Alias access -----------------------------------------------------------------------------------------------

TovkMerkmalEditor *TovkCustomMerkmalsBaum::editorByAlias(const QString &AAlias) const
{
    // Compares case-sensitively and returns the first match if an alias occurs twice. AliasExists
    // answers without raising.
    for (TovkMerkmalEditor *editor : m_editors->all())
        if (editor->Alias == AAlias)
            return editor;
    throw EovkException(QStringLiteral("Alias '%1' wurde nicht gefunden.").arg(AAlias));
}

bool TovkCustomMerkmalsBaum::AliasExists(const QString &AAlias) const
{
    for (const TovkMerkmalEditor *editor : m_editors->all())
        if (editor->Alias == AAlias)
            return true;
    return false;
}

QVariant TovkCustomMerkmalsBaum::GetValueByAlias(const QString &AAlias) const
{
    return editorByAlias(AAlias)->Value();
}

QVariant TovkCustomMerkmalsBaum::GetKeyValueByAlias(const QString &AAlias) const
{
    return editorByAlias(AAlias)->KeyValue();
}

void TovkCustomMerkmalsBaum::SetValueByAlias(
    const QString &AAlias, const QVariant &AValue, const QVariant &AKeyValue, bool AIsDefault)
{
    TovkMerkmalEditor *editor = editorByAlias(AAlias);
    // Null or unassigned arguments are skipped, so this method cannot empty a cell. The default
    // mark is set after both writes, so it holds whatever they did to it; false does not remove
    // it.
    if (!isNullOrUnassigned(AValue))
        editor->setValue(AValue);
    if (!isNullOrUnassigned(AKeyValue))
        editor->setKeyValue(AKeyValue);
    if (AIsDefault)
        editor->SetIsDefault();
    m_tree->viewport()->update();
}

void TovkCustomMerkmalsBaum::SetRisikoByAlias(const QString &AAlias, double AValue)
{
    editorByAlias(AAlias)->setRiskPoints(AValue);
}

bool TovkCustomMerkmalsBaum::CheckDutyFields() const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::CheckDutyFields(*m_editors);
}

bool TovkCustomMerkmalsBaum::CheckDutyFieldsExt(QString &MissingFields) const
{
    return ::CheckDutyFieldsExt(*m_editors, *m_items, MissingFields);
}

void TovkCustomMerkmalsBaum::RefreshTraceParams()
{
    // Empty cells are passed over, so their trace parameters are not written here.
    for (const TovkMerkmalEditor *editor : m_editors->all())
        if (!editor->IsEmpty())
            editor->writeTraceParam();
}

int TovkCustomMerkmalsBaum::KtrPktCount() const
{
    int count = 0;
    // Uses the same walk and test as GetKtrPkt, so the indexes 0 to count - 1 each find a row
    // there.
    m_items->forEachDepthFirst([&count](TovkMerkmalItem *row) {
        if (row->IsKtrPkt() || row->IsVerstoss())
            ++count;
    });
    return count;
}

TovkMerkmalItem *TovkCustomMerkmalsBaum::GetKtrPkt(int AIndex) const
{
    TovkMerkmalItem *found = nullptr;
    int index = 0;
    m_items->forEachDepthFirst([&](TovkMerkmalItem *row) {
        // The order of the tests matters: index rises only on rows that count. For AIndex 1 the
        // first such row compares 0, the second 1 and is taken. The walk cannot stop early, so
        // found guards the result; an index out of range gives nullptr.
        if (!found && (row->IsKtrPkt() || row->IsVerstoss()) && index++ == AIndex)
            found = row;
    });
    return found;
}

// --- Host of the rows -------------------------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::freeNode(TovkMerkmalItem *AItem)
{
    // An in-place editor open in this row must close while the node still exists.
    if (m_inplaceCell && m_inplaceCell->Item() == AItem)
        closeEditor();
    m_model->removeNode(AItem);
}

void TovkCustomMerkmalsBaum::rowChanged(TovkMerkmalItem *AItem)
{
    m_model->rowChanged(AItem);
}

bool TovkCustomMerkmalsBaum::isExpanded(const TovkMerkmalItem *AItem) const
{
    return m_tree->isExpanded(m_model->indexOf(AItem));
}

void TovkCustomMerkmalsBaum::cellChanged(TovkMerkmalEditor *AEditor)
{
    m_model->cellChanged(AEditor);
}

bool TovkCustomMerkmalsBaum::isFocused(const TovkMerkmalEditor *AEditor) const
{
    // Without the null test, a null AEditor would equal the null result of a focus on no cell.
    return AEditor && FocusedEditor() == AEditor;
}

void TovkCustomMerkmalsBaum::editorRemoved(TovkMerkmalEditor *AEditor)
{
    // The cell is on its way out, so an editor still open on it must not keep pointing to it.
    if (m_inplaceCell == AEditor)
        closeEditor();
}

TovkMerkmalItem *TovkCustomMerkmalsBaum::FocusedItem() const
{
    return MerkmalShownRows::itemAt(m_tree->currentIndex());
}

TovkMerkmalEditor *TovkCustomMerkmalsBaum::FocusedEditor() const
{
    return m_model->editorAt(m_tree->currentIndex());
}

bool TovkCustomMerkmalsBaum::isFocusedNode(const QModelIndex &Index) const
{
    const QModelIndex current = m_tree->currentIndex();
    // The column is left out of the comparison. The validity test matters because invalid indexes
    // share a null pointer and would match each other.
    return current.isValid() && Index.internalPointer() == current.internalPointer();
}

// --- Enabling ---------------------------------------------------------------------------------------------------

bool TovkCustomMerkmalsBaum::CanEdit() const
{
    return !m_readOnly && m_enabled;
}

void TovkCustomMerkmalsBaum::setReadOnly(bool Value)
{
    m_readOnly = Value;
    // Edit mode ends whichever value is set, even when writing has just been allowed.
    setMode(mmNavigate);
}

void TovkCustomMerkmalsBaum::Enable(bool DoEnable)
{
    m_enabled = DoEnable;
    setMode(mmNavigate);
    // Only the tool bar's direct children are switched. The tree stays enabled for looking around,
    // while CanEdit reports the lock.
    for (QWidget *control : m_toolBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ctrlEnable(control, DoEnable, true);
}

void TovkCustomMerkmalsBaum::enable(bool bEnable, bool)
{
    // The second argument is ignored; Enable, which differs only in its capital letter, does the
    // work.
    Enable(bEnable);
}
