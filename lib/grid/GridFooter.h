#pragma once

// The footer under the grid's view: one line with the footer summaries under their columns.

#include "lib/grid/GridColumnStrip.h"

#include <QMap>

class GridFooter : public GridColumnStrip {
    Q_OBJECT
public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    // The text under each model column (several summaries of one column joined by blanks).
    void setTexts(const QMap<int, QString> &texts);
    QMap<int, QString> texts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMap<int, QString> m_texts;
};
