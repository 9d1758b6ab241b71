#pragma once

// The band header of a banded grid: a row over the column header with one cell per band, spanning the band's
// columns and showing its caption.

#include "lib/grid/GridColumnStrip.h"

#include <QList>
#include <QString>

struct GridBand {
    QString caption;
    // The model columns under the band.
    QList<int> columns;
    bool operator==(const GridBand &) const = default;
};

class GridBandHeader : public GridColumnStrip {
    Q_OBJECT
public:
    explicit GridBandHeader(QTableView *view, QWidget *parent = nullptr);

    QList<GridBand> bands() const { return m_bands; }
    void setBands(const QList<GridBand> &bands);
    // The band's rectangle in the header: from its leftmost to its rightmost shown column.
    QRect bandRect(int band) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<GridBand> m_bands;
};
