#pragma once

// The date cells of the grids: their in-place editor is the framework's date edit, so a cell takes the same short
// forms; the cell shows its date as dd.mm.yyyy.

#include <QStyledItemDelegate>

class TovkEditRepositoryDateItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TovkEditRepositoryDateItem(QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // A text that is no date leaves the cell as it was and shows the help text; the empty date writes a null value.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
