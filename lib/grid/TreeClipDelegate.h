#pragma once

// Draws the node chosen for cut (bold italic) or copy (italic) and the node under the mouse while dragging
// (highlight colour); every other cell plainly.

#include <QStyledItemDelegate>

#include <functional>

class TreeClipDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Look { Plain, Cut, Copied, DropTarget };
    using LookOf = std::function<Look(const QModelIndex &index)>;

    explicit TreeClipDelegate(LookOf lookOf, QObject *parent = nullptr);
    Look lookOf(const QModelIndex &index) const { return m_lookOf ? m_lookOf(index) : Plain; }

    // A line editor that takes its cell's text whole.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Writes only what was typed into a line editor.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    LookOf m_lookOf;
};
