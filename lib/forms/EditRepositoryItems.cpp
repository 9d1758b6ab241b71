/*
 * Grid cell delegates for date-times, currency amounts and memo texts with a button. Values that
 * do not convert fall back to Qt's own formatting for display. The way back to the model runs
 * through writeTyped for all three, which writes only if gridEditorTyped agrees.
 */
#include "lib/forms/EditRepositoryItems.h"

#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/GridSummaries.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>

#include <cmath>

namespace {

void writeTyped(const QStyledItemDelegate &Item, QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    // The qualified call skips virtual dispatch. A plain setModelData would land in the override
    // that called this function and recurse without end.
    if (gridEditorTyped(editor))
        Item.QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace

QString TovkEditRepositoryDateTimeItem::displayText(const QVariant &value, const QLocale &locale) const
{
    const QDateTime moment = value.toDateTime();
    if (!moment.isValid())
        return QStyledItemDelegate::displayText(value, locale);
    // The pattern does not depend on the locale: 5 March 2024, 14:07:09.250 shows as 05.03.2024
    // 14:07:09, without the milliseconds.
    return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void TovkEditRepositoryDateTimeItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    writeTyped(*this, editor, model, index);
}

QString TovkEditRepositoryCurrencyItem::displayText(const QVariant &value, const QLocale &locale) const
{
    bool ok = false;
    const double amount = value.toDouble(&ok);
    // The null test is needed besides ok: a null variant of type double converts to 0 with ok set
    // and would show as an amount.
    if (!ok || value.isNull())
        return QStyledItemDelegate::displayText(value, locale);
    if (!std::isfinite(amount))
        return QStyledItemDelegate::displayText(value, locale);
    return FormatGermanFloat(QStringLiteral("#,##0.00"), amount);
}

void TovkEditRepositoryCurrencyItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    writeTyped(*this, editor, model, index);
}

void TovkEditRepositoryCurrencyItem::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Must run first: it fills option->text from the display role, and the code below replaces
    // that text for a double.
    QStyledItemDelegate::initStyleOption(option, index);
    // The display role holds the field's text (1234,5), which is no number to the variant.
    const QVariant value = index.data(DataSetTableModel::ValueRole);
    if (value.typeId() == QMetaType::Double)
        option->text = displayText(value, option->locale);
}

QWidget *TovkEditRepositoryMemoButtonItem::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    QAction *button = editor->addAction(
        parent->style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    button->setToolTip(QStringLiteral("Texteingabe"));
    // The editor is the context object, so the connection ends with it. On commitData the view
    // calls setModelData, so the text still passes the test in writeTyped. The const_cast is
    // needed because createEditor is const and the signal is not.
    connect(button, &QAction::triggered, editor, [this, editor] {
        // The text typed into the cell goes into the field first: the text editor opens on the field's text.
        Q_EMIT const_cast<TovkEditRepositoryMemoButtonItem *>(this)->commitData(editor);
        if (OnButtonClick)
            OnButtonClick(editor, 0);
    });
    Q_UNUSED(option)
    Q_UNUSED(index)
    return wholeTextEditor(editor);
}

void TovkEditRepositoryMemoButtonItem::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    writeTyped(*this, editor, model, index);
}
