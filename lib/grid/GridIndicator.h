#pragma once

// The record indicator at the left of the grid's rows: a narrow column without numbers (they would not fit) that
// marks the focused record with a triangle.

#include <QHeaderView>

class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(QWidget *parent = nullptr);
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
