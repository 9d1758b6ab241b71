#pragma once

// A row of cells above or below a table view that follows the view's columns: their order, widths, hidden state
// and the horizontal scrolling. The footer and the band header are such strips.

#include <QWidget>

class QTableView;

class GridColumnStrip : public QWidget {
    Q_OBJECT
public:
    explicit GridColumnStrip(QTableView *view, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QTableView *view() const { return m_view; }
    // A column's rectangle in the strip; empty while the column is hidden.
    QRect columnRect(int logicalColumn) const;
    void paintCell(QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment alignment) const;

private:
    QTableView *m_view;
};
