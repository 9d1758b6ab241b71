/*
 * Shows and edits a grid column as a check box without ever opening an editor. Painting turns the
 * cell's edit text into a check state through stateOf; a click or the space key goes through
 * editorEvent to step, which writes the text given by nextText and may post the row. The free
 * functions mark a column by its delegate alone, so installing or removing the delegate switches
 * the column's kind.
 */
#include "lib/grid/CheckBoxColumn.h"

#include "lib/controls/EventGuard.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

TovkCheckBoxColumn::TovkCheckBoxColumn(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

Qt::CheckState TovkCheckBoxColumn::stateOf(const QString &Text) const
{
    if (Text == ValueChecked)
        return Qt::Checked;
    // Text that matches no case falls through to unchecked, so an empty value counts as unchecked
    // unless NullShowsGrayed is set.
    if ((AllowGrayed && Text == ValueGrayed) || (NullShowsGrayed && Text.isEmpty()))
        return Qt::PartiallyChecked;
    return Qt::Unchecked;
}

QString TovkCheckBoxColumn::nextText(const QString &Text) const
{
    // With the default values and AllowGrayed the texts go "0", "1", "2", "0"; without it "0",
    // "1", "0". A null shown grayed steps to "0".
    switch (stateOf(Text)) {
    case Qt::Unchecked:
        return ValueChecked;
    case Qt::Checked:
        return AllowGrayed ? ValueGrayed : ValueUnchecked;
    default:
        return ValueUnchecked;
    }
}

void TovkCheckBoxColumn::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasCheckIndicator;
    option->checkState = stateOf(index.data(Qt::EditRole).toString());
    option->text.clear();
}

bool TovkCheckBoxColumn::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsEditable) || !isStepEvent(event))
        return false;
    runGuarded(this, QStringLiteral("TovkCheckBoxColumn.step"), [&] { step(model, index); });
    return true;
}

bool TovkCheckBoxColumn::isStepEvent(const QEvent *event)
{
    const bool click = event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
    return click
        || (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Space);
}

void TovkCheckBoxColumn::step(QAbstractItemModel *model, const QModelIndex &index) const
{
    // A write the model refuses ends the step, so nothing is posted for it.
    if (!model->setData(index, nextText(index.data(Qt::EditRole).toString())) || !ImmediatePost)
        return;
    if (const auto *dataModel = qobject_cast<DataSetTableModel *>(model); dataModel && dataModel->dataSet())
        dataModel->dataSet()->CheckBrowseMode();
}

bool IsCheckBoxColumn(const TovkDBGrid *Grid, int Column)
{
    return Grid && Column >= 0 && qobject_cast<TovkCheckBoxColumn *>(Grid->view()->itemDelegateForColumn(Column));
}

void SetFilterCheckColumn(TovkDBGrid *Grid, int Column)
{
    // A column that already has a tri-state delegate keeps it, so repeated calls do not replace
    // it.
    if (const auto *current = qobject_cast<TovkCheckBoxColumn *>(Grid->view()->itemDelegateForColumn(Column));
        current && current->AllowGrayed)
        return;
    SetPlainColumn(Grid, Column);
    auto *column = new TovkCheckBoxColumn(Grid);
    column->AllowGrayed = true;
    column->NullShowsGrayed = true;
    column->ImmediatePost = true;
    Grid->view()->setItemDelegateForColumn(Column, column);
}

void SetPlainColumn(TovkDBGrid *Grid, int Column)
{
    QAbstractItemDelegate *old = Grid->view()->itemDelegateForColumn(Column);
    Grid->view()->setItemDelegateForColumn(Column, nullptr);
    // Only a delegate owned by the grid is deleted, and deferred, since it may still be handling
    // an event.
    if (old && old->parent() == Grid)
        old->deleteLater();
}
