// The form's helpers for its lists: null dates shown empty, row colours from two columns, a tidy tool bar.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/forms/GridCellDisplay.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QAction>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

namespace {

// Attaches per-column display rules to the form's grids and tidies its tool bar. doInitGridColumns
// goes through the grids the form owns and makes their date columns show nulls as empty cells.
// initHighlight looks up the two colour columns and installs a painter callback, which comes back
// to drawCellColorFromColumn for each cell drawn. These callbacks are kept by the display and may
// run later, so they hold the grid and the form through QPointer and do nothing once either is
// gone.
QList<TovkDBGrid *> formGrids(const QObject *form)
{
    QList<TovkDBGrid *> grids;
    for (QObject *component : ownedComponents(form))
        if (auto *grid = qobject_cast<TovkDBGrid *>(component))
            grids.append(grid);
    return grids;
}

bool isDateType(TFieldType type)
{
    return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

bool isBlankingNullDates(const QAbstractItemDelegate *delegate)
{
    const auto *display = qobject_cast<const GridCellDisplayDelegate *>(delegate);
    return display && display->blanksNullDates();
}

void hideLeading(const QList<QAction *> &actions)
{
    // Stops at the first visible action that is not a separator. Hidden actions are stepped over,
    // so a separator behind them is still reached.
    for (QAction *action : actions) {
        if (!action->isVisible())
            continue;
        if (!action->isSeparator())
            return;
        action->setVisible(false);
    }
}

} // namespace

int TfrmovkStdForm::doInitGridColumns()
{
    for (TovkDBGrid *grid : formGrids(this)) {
        // The editors first, so that the date display keeps the date editor of its column.
        if (!grid->objectName().contains(QLatin1String("matchfiltergrid"), Qt::CaseInsensitive))
            grid->setGridColumnMemoProperties();
        initGridColums(grid);
    }
    return 1;
}

void TfrmovkStdForm::initGridColums(TovkDBGrid *g)
{
    const DataSetTableModel *model = g ? g->dataModel() : nullptr;
    if (!model)
        return;
    QPointer<TovkDBGrid> grid(g);
    for (int column = 0; column < model->columnCount(); ++column) {
        const TField *field = model->fieldAt(column);
        // One column without a field is reported and passed over; the columns after it are still
        // set up.
        if (!field) {
            IntWarning(QStringLiteral("initGridColums : unerwartete Klasse fuer DataBinding : ")
                + QString::fromLatin1(model->metaObject()->className()));
            continue;
        }
        // A column that already blanks its null dates keeps its rule, so running this again
        // installs nothing twice.
        if (!isDateType(field->DataType()) || isBlankingNullDates(g->view()->itemDelegateForColumn(column)))
            continue;
        // Rows for which the grid reports a negative source row are not blanked.
        gridCellDisplay(g->view(), column)->setBlankNullDates([grid](const QModelIndex &index) {
            return grid && grid->sourceRowOf(index.row()) >= 0;
        });
    }
}

void TfrmovkStdForm::initHighlight(TovkDBGrid *tv)
{
    // Without a grid both indexes become -1. Column 0 is a valid find, hence the test for >= 0
    // below.
    iROW_COLOR_FG = tv ? tv->FindColumnByFieldName(QStringLiteral("ROW_COLOR_FG"), false) : -1;
    iROW_COLOR_BG = tv ? tv->FindColumnByFieldName(QStringLiteral("ROW_COLOR_BG"), false) : -1;
    bHighlightingColumn = iROW_COLOR_FG >= 0 || iROW_COLOR_BG >= 0;
    // A null tv has already left bHighlightingColumn false, so tv->dataModel() is not reached with
    // one.
    if (!bHighlightingColumn || !tv->dataModel())
        return;
    QPointer<TovkDBGrid> grid(tv);
    QPointer<TfrmovkStdForm> form(this);
    // Each column gets the decorator because the colours apply to the whole row.
    for (int column = 0; column < tv->dataModel()->columnCount(); ++column) {
        gridCellDisplay(tv->view(), column)
            ->setDecorator([grid, form](QStyleOptionViewItem &option, const QModelIndex &index) {
                if (grid && form)
                    form->drawCellColorFromColumn(grid, option, index);
            });
    }
}

void TfrmovkStdForm::drawCellColorFromColumn(TovkDBGrid *tv, QStyleOptionViewItem &AViewInfo, const QModelIndex &Index)
{
    // The decorators stay installed when a later initHighlight finds no colour columns; this flag
    // is what then stops them.
    if (!bHighlightingColumn || !tv || !tv->dataModel() || !Index.isValid())
        return;
    // The current cell keeps its normal look, so the focus can be seen in a coloured row.
    if (Index == tv->view()->currentIndex())
        return;
    const auto columnValue = [&](int column) {
        return column >= 0 ? Index.sibling(Index.row(), column).data(DataSetTableModel::ValueRole) : QVariant();
    };
    // The two colours are independent: an invalid one leaves that part of the cell as it was.
    if (const QColor font = rowColorOf(columnValue(iROW_COLOR_FG)); font.isValid())
        AViewInfo.palette.setColor(QPalette::Text, font);
    if (const QColor back = rowColorOf(columnValue(iROW_COLOR_BG)); back.isValid())
        AViewInfo.backgroundBrush = back;
}

void TfrmovkStdForm::cleanToolbar(QToolBar *toolBarForm)
{
    if (!toolBarForm)
        return;
    const QList<QAction *> actions = toolBarForm->actions();
    bool afterSeparator = false;
    for (QAction *action : actions) {
        if (!action->isVisible())
            continue;
        // Of neighbouring separators the first stays. Hidden actions do not count as a gap:
        // separator, hidden action, separator leaves one separator.
        if (action->isSeparator() && afterSeparator)
            action->setVisible(false);
        afterSeparator = action->isSeparator();
    }
    hideLeading(actions);
    // The same walk from the other end hides the separators left at the end of the bar.
    QList<QAction *> reversed(actions.rbegin(), actions.rend());
    hideLeading(reversed);
}

void TfrmovkStdForm::gridCheckMenuActions()
{
    for (TovkDBGrid *grid : findChildren<TovkDBGrid *>())
        grid->CheckMenuActions();
}
