#pragma once

// The memo cells of the grids: their in-place editor is the framework's memo edit with the item's properties, so
// a cell opens the text editor with F2 and breaks lines with Alt+Enter.

#include "lib/editors/ovkMemo.h"

#include <QStyledItemDelegate>

class TovkEditRepositoryMemoItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TovkEditRepositoryMemoItem(QObject *parent = nullptr);

    const TovkMemoProperties &Properties() const { return m_properties; }
    void setProperties(const TovkMemoProperties &Value) { m_properties.Assign(Value); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // The text with CR LF line breaks; an empty text writes a null value.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TovkMemoProperties m_properties;
};
