#pragma once

// The number cells of the grids and trees: their in-place editor is the framework's spin edit with the item's
// properties (whole or floating-point numbers in the German form, bounds, null for a blank text).

#include "lib/controls/ovkSpinEditProperties.h"

#include <QStyledItemDelegate>

class TovkEditRepositorySpinItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TovkEditRepositorySpinItem(QObject *parent = nullptr);

    TovkSpinEditProperties &Properties() { return m_properties; }
    const TovkSpinEditProperties &Properties() const { return m_properties; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // A text that is no number is reported and leaves the cell as it was.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TovkSpinEditProperties m_properties;
};
