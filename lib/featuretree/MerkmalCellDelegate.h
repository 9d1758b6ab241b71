#pragma once

// Draws the feature tree's cells (duty, recommended and default cells in their colours, the focused row in the
// highlight colours, check boxes, pictures) and opens the in-place editors that the control sets up.

#include "lib/controls/ControlColors.h"

#include <QStyledItemDelegate>

class MerkmalCellHost;

// The colours of one cell.
struct MerkmalCellLook {
    TColor background = clWindow;
    TColor text = clWindowText;
};

class MerkmalCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MerkmalCellDelegate(MerkmalCellHost *Owner, QObject *parent);

    MerkmalCellLook lookOf(const QModelIndex &Index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // The cell took its values while they changed.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    // Keys of an open in-place editor go to the control's key handling first.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The style's option of the cell, in the font of its editor.
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The height of the cell's text wrapped in its width, at most five lines.
    int textHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    MerkmalCellHost *m_owner;
};
