#include "lib/controls/ovkEditRepositoryDateItem.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QDateTime>

namespace {

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
}

bool isDateValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

// The data-set models give a field's text as the edit role ("17.05.2024 13:30:00") and its value in a role of its
// own; other models give the date as the edit role.
QDate cellDate(const QModelIndex &index)
{
    const QVariant value = index.data(DataSetTableModel::ValueRole);
    return dateOf(isDateValue(value) ? value : index.data(Qt::EditRole));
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
        edit->setDate(cellDate(index));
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
        const QDate date = edit->date();
        // The cell's own date left as it was: a date-time keeps its time of day, and the row is not edited. So is
        // an empty cell left empty: writing Null over Null would edit the row all the same.
        if (date.isValid() ? date == cellDate(index) : index.data(Qt::EditRole).toString().isEmpty())
            return;
        model->setData(index, date.isValid() ? QVariant(date) : QVariant(), Qt::EditRole);
    });
}
