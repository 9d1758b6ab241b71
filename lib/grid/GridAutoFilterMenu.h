#pragma once

// The drop-downs of the grid's column auto filter: while column filtering is on, a press on the button at the
// left of a column header opens the column's distinct values. Choosing one filters the column by it, "(Alle)"
// removes the column's filter; a blank cell's value reads "(Leer)".

#include <QObject>

class QMenu;
class QWidget;
class TovkDBGrid;

class GridAutoFilterMenu : public QObject {
    Q_OBJECT
public:
    explicit GridAutoFilterMenu(TovkDBGrid *grid);

    // The drop-down of a column; the caller owns it.
    QMenu *menuFor(int column, QWidget *parent) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int buttonColumnAt(const QPoint &position) const;

    TovkDBGrid *m_grid;
};
