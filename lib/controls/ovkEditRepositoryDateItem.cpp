#include "lib/controls/ovkEditRepositoryDateItem.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/foundation/qzvMessages.h"

#include <QDateTime>

namespace {

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
}

} // namespace

TovkEditRepositoryDateItem::TovkEditRepositoryDateItem(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString TovkEditRepositoryDateItem::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return dateEditText(dateOf(value));
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *TovkEditRepositoryDateItem::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *edit = new TovkDateEdit(parent);
    edit->setFrame(false);
    return edit;
}

void TovkEditRepositoryDateItem::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<TovkDateEdit *>(editor))
        edit->setDate(dateOf(index.data(Qt::EditRole)));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TovkEditRepositoryDateItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<TovkDateEdit *>(editor);
    if (!edit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    runGuarded(edit, QStringLiteral("TovkEditRepositoryDateItem.SetModelData"), [&] {
        QString error;
        if (!edit->validateText(&error)) {
            ShowError(error);
            return;
        }
        model->setData(index, edit->date().isValid() ? QVariant(edit->date()) : QVariant(), Qt::EditRole);
    });
}
