/*
 * Wraps a column's delegate to blank null dates and colour cells, while editing still goes to the
 * wrapped delegate. Painting takes one of two ways: the inner delegate gets a decorated copy of
 * the style option, or, with blanking on or no inner delegate, the base class paints and comes
 * back through initStyleOption. gridCellDisplay gives a column one wrapper and returns the same
 * one on later calls, so blanking and decorator can be set independently.
 */
#include "lib/forms/GridCellDisplay.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvDates.h"
#include "lib/grid/GridColumnEditors.h"

#include <QPainter>
#include <QTableView>

#include <array>

QString nullDateDisplayText(const QString &Text)
{
    return DateStrIsSet(Text) ? Text : QString();
}

QColor rowColorOf(const QVariant &Value)
{
    if (Value.isNull() || !Value.isValid())
        return QColor();
    // The value is the index into this table: 1 gives clRed, while 65280 ($0000FF00) lies outside
    // and is taken as a TColor, pure green. Negative numbers also skip the table.
    static constexpr std::array<TColor, 6> named = { clBlack, clRed, clGreen, clBlue, clGray, clWhite };
    const qint64 number = Value.toLongLong();
    if (number >= 0 && number < qint64(named.size()))
        return colorToQColor(named.at(size_t(number)));
    return colorToQColor(TColor(number));
}

// The inner delegate is held but not owned. Once it is destroyed the QPointer reads as null, and
// the methods fall back to the base class.
GridCellDisplayDelegate::GridCellDisplayDelegate(QAbstractItemDelegate *inner, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_inner(inner)
{
}

// Setting a predicate is what switches blanking on, and it also moves painting from the inner
// delegate to the base class; an empty function switches both back.
void GridCellDisplayDelegate::setBlankNullDates(std::function<bool(const QModelIndex &)> isDataRow)
{
    m_isDataRow = std::move(isDataRow);
}

void GridCellDisplayDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class has to fill in the text first. The decorator comes last and so sees the text
    // as it will be shown.
    if (m_isDataRow && m_isDataRow(index))
        option->text = nullDateDisplayText(option->text);
    decorate(*option, index);
}

// The guard keeps an exception from the decorator from escaping into Qt's paint code.
void GridCellDisplayDelegate::decorate(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_decorator)
        runGuarded(this, QStringLiteral("drawCellColorFromColumn"), [&] { m_decorator(option, index); });
}

QString GridCellDisplayDelegate::cellText(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.text;
}

// An inner delegate would fill in its own text and show the null date again, so with blanking on
// it must not paint.
QAbstractItemDelegate *GridCellDisplayDelegate::painter() const
{
    return m_isDataRow ? nullptr : m_inner.data();
}

void GridCellDisplayDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QAbstractItemDelegate *inner = this->painter();
    if (!inner)
        return QStyledItemDelegate::paint(painter, option, index);
    // The inner delegate sets up the style from the index alone, which drops the row's background: it goes
    // underneath, and the inner one paints no other.
    QStyleOptionViewItem decorated(option);
    // The inner delegate does not call this class's initStyleOption, so the decorator has to be
    // applied here, on a copy because the option is const.
    decorate(decorated, index);
    if (decorated.backgroundBrush.style() != Qt::NoBrush) {
        painter->fillRect(decorated.rect, decorated.backgroundBrush);
        decorated.features &= ~QStyleOptionViewItem::Alternate;
    }
    inner->paint(painter, decorated, index);
}

QSize GridCellDisplayDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_inner ? m_inner->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

// Creating, filling and reading back an editor must stay with the same delegate, since each knows
// just its own kind of editor. The three methods therefore choose by m_inner alone, whether or not
// blanking is on.
QWidget *GridCellDisplayDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_inner ? m_inner->createEditor(parent, option, index)
                   : wholeTextEditor(QStyledItemDelegate::createEditor(parent, option, index));
}

void GridCellDisplayDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (m_inner)
        return m_inner->setEditorData(editor, index);
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDisplayDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (m_inner)
        return m_inner->setModelData(editor, model, index);
    // The grid's own cell editor writes only what was typed; so does this one in its place.
    if (gridEditorTyped(editor))
        QStyledItemDelegate::setModelData(editor, model, index);
}

void GridCellDisplayDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_inner)
        return m_inner->updateEditorGeometry(editor, option, index);
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool GridCellDisplayDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return m_inner ? m_inner->editorEvent(event, model, option, index)
                   : QStyledItemDelegate::editorEvent(event, model, option, index);
}

// The view becomes the parent because setItemDelegateForColumn takes no ownership. A column
// without a delegate gives null here, which makes a display with no inner one.
GridCellDisplayDelegate *gridCellDisplay(QTableView *view, int column)
{
    QAbstractItemDelegate *current = view->itemDelegateForColumn(column);
    if (auto *display = qobject_cast<GridCellDisplayDelegate *>(current))
        return display;
    auto *display = new GridCellDisplayDelegate(current, view);
    view->setItemDelegateForColumn(column, display);
    return display;
}
