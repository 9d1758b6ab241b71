/*
 * Lets a view show and edit number cells by one set of properties, used for the cell text and
 * handed to each new TovkSpinEdit.
 */
#include "lib/controls/ovkEditRepositorySpinItem.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkSpinEdit.h"

TovkEditRepositorySpinItem::TovkEditRepositorySpinItem(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString TovkEditRepositorySpinItem::displayText(const QVariant &value, const QLocale &locale) const
{
    // An invalid variant or a text is none of these types and gets the default display.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
        || value.typeId() == QMetaType::Int)
        return m_properties.textOf(value);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *TovkEditRepositorySpinItem::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new TovkSpinEdit(parent);
    // Set here because the view calls setEditorData next, and the first value must meet the right
    // properties.
    edit->Properties() = m_properties;
    edit->setFrame(false);
    return edit;
}

void TovkEditRepositorySpinItem::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<TovkSpinEdit *>(editor))
        edit->setValue(index.data(Qt::EditRole));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TovkEditRepositorySpinItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<TovkSpinEdit *>(editor);
    if (!edit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    runGuarded(edit, QStringLiteral("TovkEditRepositorySpinItem.SetModelData"), [&] {
        // commitText comes before Value is read; when it returns false the model is not touched.
        if (edit->commitText())
            model->setData(index, edit->Value(), Qt::EditRole);
    });
}
