// Filters, expansion and printing of the feature tree.
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridPrinting.h"
#include "lib/grid/TreeFlatModel.h"

#include <QLineEdit>
#include <QTableWidget>

// Works from the leaves upwards and can only hide: a row stays when it qualifies itself or when
// one of its children stays, so a match deep down keeps the path to it. The result tells the
// parent whether this row stays.
bool TovkCustomMerkmalsBaum::filterVisible(
    TovkMerkmalItem *Item, const std::function<bool(TovkMerkmalItem *)> &Qualifies)
{
    bool childStays = false;
    // The call stands left of the || so that it runs for each child. The other way round, the
    // first child that stays would end the filtering of its later siblings.
    for (int i = 0; i < Item->Items().Count(); ++i)
        childStays = filterVisible(Item->Items().GetItem(i), Qualifies) || childStays;
    // A row hidden by an earlier filter stays hidden even if one of its children qualifies, and it
    // does not hold its parent.
    if (!Item->Visible())
        return false;
    const bool stays = Qualifies(Item) || childStays;
    if (!stays)
        Item->setVisible(false);
    return stays;
}

// Keeps rows whose cell text begins with AText, ignoring case: "ei" keeps "Eiche" but not "Weide".
// It narrows what is still visible, so calls for several columns add up: a leaf must match in each
// of them.
void TovkCustomMerkmalsBaum::Filter(int Col, const QString &AText)
{
    BeginUpdate();
    const QString wanted = AText.toLower();
    for (int i = 0; i < m_items->Count(); ++i)
        filterVisible(m_items->GetItem(i),
            [&](TovkMerkmalItem *row) { return m_model->cellText(row, Col).toLower().startsWith(wanted); });
    EndUpdate();
}

namespace {
// The editor open in the filter row (a direct child of its viewport while shown); its text is not yet the cell's.
const QLineEdit *openFilterEditor(const QTableWidget *FilterGrid)
{
    for (const QLineEdit *edit : FilterGrid->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (edit->isVisible())
            return edit;
    return nullptr;
}
} // namespace

void TovkCustomMerkmalsBaum::applyFilterRow()
{
    BeginUpdate();
    // Filters can only hide rows, so each run starts from the full tree. Without this, deleting a
    // letter in the filter row would not bring rows back.
    m_items->SetAllVisible();
    const QLineEdit *typing = openFilterEditor(m_filterGrid);
    for (int column = 0; column < m_model->columnCount() && column < m_filterGrid->columnCount(); ++column) {
        const QTableWidgetItem *cell = m_filterGrid->item(0, column);
        QString text = cell ? cell->text() : QString();
        // The text being typed takes the place of the cell's old text in the column under edit, so
        // the tree already follows while the editor is open.
        if (typing && column == m_filterGrid->currentColumn())
            text = typing->text();
        if (!text.isEmpty())
            Filter(column, text);
    }
    EndUpdate();
}

namespace {
bool hasDutyCell(const TovkMerkmalItem *Row)
{
    for (int i = 0; i < Row->EditorCount(); ++i)
        if (Row->GetEditor(i)->IsDutyField())
            return true;
    return false;
}
} // namespace

// Looking at the top rows is enough: filterVisible keeps a visible parent as long as one of its
// children stays.
bool TovkCustomMerkmalsBaum::hasShownRow() const
{
    for (int i = 0; i < m_items->Count(); ++i)
        if (m_items->GetItem(i)->Visible())
            return true;
    return false;
}

// The mode is applied on top of the filter row: applyFilterRow first shows everything and filters
// by the texts, then the pass below removes what the mode does not want.
void TovkCustomMerkmalsBaum::Filter(TovkFilterMode AMode, TovkEmptyMode AEmptyMode)
{
    BeginUpdate();
    applyFilterRow();
    const std::function<bool(TovkMerkmalItem *)> qualifies = [AMode](TovkMerkmalItem *row) {
        switch (AMode) {
        case fmDuty:
            return hasDutyCell(row);
        case fmMarked:
            return row->Marked;
        case fmAll:
            break;
        }
        // With fmAll each visible row qualifies, so the pass hides nothing and the result is that
        // of the filter row.
        return true;
    };
    for (int i = 0; i < m_items->Count(); ++i)
        filterVisible(m_items->GetItem(i), qualifies);
    // When nothing is left, emShowNone keeps the tree empty. The other two modes drop the duty or
    // marked condition but not the filter texts, so the tree can still be empty afterwards if
    // those texts match nothing.
    if (!hasShownRow() && AMode != fmAll) {
        if (AEmptyMode == emMessage)
            ShowInfo(QStringLiteral("Es wurden keine Einträge gefunden."));
        if (AEmptyMode != emShowNone)
            applyFilterRow();
    }
    EndUpdate();
}

// --- Expanding --------------------------------------------------------------------------------------------------

namespace {
// Tells whether the row itself gives a reason to open its parents. Labels do not count for emDuty
// and emData, so a row made up of labels alone does not qualify. emNone falls to the default,
// which closes the whole tree.
bool qualifiesForExpand(const TovkMerkmalItem *Row, TovkExpandMode AMode)
{
    switch (AMode) {
    case emFull:
        return true;
    case emMarked:
        return Row->Marked;
    case emDuty:
    case emData:
        for (int i = 0; i < Row->EditorCount(); ++i) {
            const TovkMerkmalEditor *cell = Row->GetEditor(i);
            if (cell->EditorType() == etLabel)
                continue;
            if (AMode == emDuty ? cell->IsDutyField() : !cell->IsEmpty())
                return true;
        }
        return false;
    default:
        return false;
    }
}
} // namespace

void TovkCustomMerkmalsBaum::Expand(TovkExpandMode AMode)
{
    // Opens the first top row and nothing below it; an empty tree has no valid index and stays as
    // it is.
    if (AMode == emFirst) {
        m_tree->collapseAll();
        const QModelIndex top = m_model->index(0, 0);
        if (top.isValid())
            m_tree->expand(top);
        return;
    }
    // True when the row or one of its descendants qualifies; rows with children open exactly then.
    const std::function<bool(const QModelIndex &)> walk = [&](const QModelIndex &node) {
        bool descendant = false;
        for (int i = 0; i < m_model->rowCount(node); ++i)
            descendant = walk(m_model->index(i, 0, node)) || descendant;
        // Whether a row opens depends on its descendants, not on itself: a marked row with
        // unmarked children stays closed, while its parent opens to show it.
        if (m_model->rowCount(node) > 0)
            m_tree->setExpanded(node, descendant);
        return descendant || qualifiesForExpand(MerkmalShownRows::itemAt(node), AMode);
    };
    for (int i = 0; i < m_model->rowCount(); ++i)
        walk(m_model->index(i, 0));
}

void TovkCustomMerkmalsBaum::ExpandAll()
{
    m_tree->expandAll();
}

// --- Printing ---------------------------------------------------------------------------------------------------

std::unique_ptr<TreeFlatModel> TovkCustomMerkmalsBaum::printSource(GridExportSource &Source) const
{
    auto flat = std::make_unique<TreeFlatModel>(*m_model, 0);
    // Source holds a bare pointer into the flat model, so the caller must keep the returned object
    // until printing is done. That is why Print and Preview hold flat without using it otherwise.
    Source.model = flat.get();
    // Hidden columns are left out, but the others keep their column number in the model, by which
    // their data is found.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!m_tree->isColumnHidden(column))
            Source.columns.append({ column, m_model->headerData(column, Qt::Horizontal).toString() });
    for (int row = 0; row < flat->rowCount(); ++row)
        Source.rows.append(row);
    Source.title = QString();
    return flat;
}

void TovkCustomMerkmalsBaum::Print()
{
    GridExportSource source;
    const auto flat = printSource(source);
    GridPrint(source, this);
}

void TovkCustomMerkmalsBaum::Preview()
{
    GridExportSource source;
    const auto flat = printSource(source);
    GridPreview(source, this);
}
