/*
 * Draws the bands' captions over the columns they span, on a strip whose base class supplies the
 * column rectangles and the cell painting. Rectangles are worked out at each paint, so none are
 * stored with the bands.
 */
#include "lib/grid/GridBandHeader.h"

#include "lib/controls/EventGuard.h"

#include <QPainter>

GridBandHeader::GridBandHeader(QTableView *view, QWidget *parent)
    : GridColumnStrip(view, parent)
{
}

void GridBandHeader::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    update();
}

// Uniting with the initial null rectangle gives the other one unchanged. Columns at x 0 to 99 and
// 200 to 299 give 0 to 299, gap included. An index out of range gives an empty rectangle, which
// paintEvent skips.
QRect GridBandHeader::bandRect(int band) const
{
    QRect rect;
    if (band < 0 || band >= m_bands.size())
        return rect;
    for (const int column : m_bands.at(band).columns)
        rect = rect.united(columnRect(column));
    return rect;
}

void GridBandHeader::paintEvent(QPaintEvent *)
{
    runGuarded(this, QStringLiteral("GridBandHeader.paint"), [this] {
        QPainter painter(this);
        for (int band = 0; band < m_bands.size(); ++band) {
            const QRect rect = bandRect(band);
            if (!rect.isEmpty())
                paintCell(painter, rect, m_bands.at(band).caption, Qt::AlignHCenter);
        }
    });
}
