/*
 * Lets a cell be edited in a TovkMemo: createEditor builds it with the item's properties,
 * setEditorData fills it from the edit role and setModelData writes its text back.
 */
#include "lib/editors/ovkEditRepositoryMemoItem.h"

TovkEditRepositoryMemoItem::TovkEditRepositoryMemoItem(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *TovkEditRepositoryMemoItem::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *memo = new TovkMemo(parent);
    memo->setProperties(m_properties);
    return memo;
}

void TovkEditRepositoryMemoItem::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor of another type goes to the base class, here and in setModelData, so a subclass
    // may bring its own.
    if (auto *memo = qobject_cast<TovkMemo *>(editor))
        memo->setText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TovkEditRepositoryMemoItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *memo = qobject_cast<TovkMemo *>(editor);
    if (!memo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = memo->Text();
    model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
}
