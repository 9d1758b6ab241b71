#pragma once

// What a form adds to the cells of its grids: null dates shown empty and colours from the row. The display sits
// over the column's own delegate, which keeps editing and painting the cell.

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

// Sets colours on the style of a cell about to be painted.
using CellDecorator = std::function<void(QStyleOptionViewItem &Option, const QModelIndex &Index)>;

// Empty for the null dates "31.12.1920", "01.01.9999" and "01.01.1753", else the text.
QString nullDateDisplayText(const QString &Text);
// A row colour column's value: 0 black, 1 red, 2 green, 3 blue, 4 grey, 5 white, any other number a TColor
// ($00BBGGRR); invalid for null.
QColor rowColorOf(const QVariant &Value);

class GridCellDisplayDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // inner is the column's delegate before; nil when it had none.
    GridCellDisplayDelegate(QAbstractItemDelegate *inner, QObject *parent);

    // Only cells of data rows are blanked; group rows keep their text.
    void setBlankNullDates(std::function<bool(const QModelIndex &)> isDataRow);
    bool blanksNullDates() const { return bool(m_isDataRow); }
    void setDecorator(CellDecorator decorator) { m_decorator = std::move(decorator); }

    // The text the cell shows.
    QString cellText(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    void decorate(QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The inner delegate paints unless null dates are blanked here.
    QAbstractItemDelegate *painter() const;

    QPointer<QAbstractItemDelegate> m_inner;
    std::function<bool(const QModelIndex &)> m_isDataRow;
    CellDecorator m_decorator;
};

// The display over the view's column, put over the column's delegate when the column has none yet.
GridCellDisplayDelegate *gridCellDisplay(QTableView *view, int column);
