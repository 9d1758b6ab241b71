#pragma once

// The record indicator at the left of the grid's rows: a narrow column without numbers (they would not fit) that
// marks the focused record with a triangle.

#include <QHeaderView>

class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(QWidget *parent = nullptr);
    void setSelectionModel(QItemSelectionModel *selectionModel) override;
    // Held at a fixed width, the indicator is not measured: the base class would measure up to 200 row captions
    // with the font at every geometry update of the view, only for the view to keep the fixed width.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
