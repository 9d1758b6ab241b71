#pragma once

// The keys of a focused group row: Right or "+" opens the group, Left or "-" closes it. Other keys and rows are
// left to the view.

#include <QObject>

class TovkDBGrid;

class GridGroupKeys : public QObject {
    Q_OBJECT
public:
    explicit GridGroupKeys(TovkDBGrid *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TovkDBGrid *m_grid;
};
