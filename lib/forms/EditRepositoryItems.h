#pragma once

// The edit repository of the data forms: the in-place editors that their grids' columns take, as delegates. The
// memo item's editor has a button that hands the cell to the form (the text-block editor).

#include <QStyledItemDelegate>

#include <functional>

// Each item's line editor writes only what was typed into it, as the grid's own cell editor does: left as it opened
// it would give its cell's text back, "" for a NULL, and leave the row with a change nobody made.

// A date and time as dd.mm.yyyy hh:mm:ss.
class TovkEditRepositoryDateTimeItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// An amount with two decimals in the German form (1.234,50).
class TovkEditRepositoryCurrencyItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // A data grid's cell shows its field's value, which the data-set models give in a role of their own.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A text cell whose editor carries a button; the button calls OnButtonClick with the editor and button index 0.
class TovkEditRepositoryMemoButtonItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    std::function<void(QWidget *Editor, int AButtonIndex)> OnButtonClick;
};
