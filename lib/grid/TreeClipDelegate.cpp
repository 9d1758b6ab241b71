/*
 * Styles cells by asking the caller's function for the look of an index at paint time, so the
 * delegate itself holds no cut, copy or drop state. Without a function the look is Plain. Editing
 * goes through the base class, with the editor adjusted on creation and checked before its text is
 * written to the model.
 */
#include "lib/grid/TreeClipDelegate.h"

#include "lib/grid/GridColumnEditors.h"

TreeClipDelegate::TreeClipDelegate(LookOf lookOf, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_lookOf(std::move(lookOf))
{
}

void TreeClipDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills the option from the model first; run later, it could overwrite the look
    // set below.
    QStyledItemDelegate::initStyleOption(option, index);
    switch (lookOf(index)) {
    case Cut:
        option->font.setBold(true);
        option->font.setItalic(true);
        break;
    case Copied:
        option->font.setItalic(true);
        break;
    case DropTarget:
        option->backgroundBrush = option->palette.brush(QPalette::Highlight);
        // The text colour changes along with the background, so that the text stays readable on
        // the highlight.
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
        break;
    case Plain:
        break;
    }
}

QWidget *TreeClipDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return wholeTextEditor(QStyledItemDelegate::createEditor(parent, option, index));
}

void TreeClipDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (gridEditorTyped(editor))
        QStyledItemDelegate::setModelData(editor, model, index);
}
