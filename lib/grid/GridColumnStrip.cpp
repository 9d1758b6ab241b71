/*
 * Keeps a row of cells lined up with the columns of a table view. Signals of the view's header and
 * horizontal scroll bar only schedule a repaint. No column position is stored: columnRect works it
 * out from the header when asked, and paintCell draws the given rectangle in the style of a header
 * section.
 */
#include "lib/grid/GridColumnStrip.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

constexpr int CELL_PADDING = 3;

} // namespace

GridColumnStrip::GridColumnStrip(QTableView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = view->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize GridColumnStrip::sizeHint() const
{
    return QSize(0, fontMetrics().height() + 2 * CELL_PADDING);
}

QRect GridColumnStrip::columnRect(int logicalColumn) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    if (logicalColumn < 0 || logicalColumn >= header->count() || header->isSectionHidden(logicalColumn))
        return QRect();
    // The header's sections start after the frame and the row indicator.
    const QWidget *top = window();
    // Both left edges are taken in the coordinates of the common window, so view and strip need
    // not share a parent. With the viewport at 30, the strip at 10 and a section at viewport
    // position 50, the cell starts at 30 - 10 + 50 = 70.
    const int viewportLeft = m_view->viewport()->mapTo(top, QPoint(0, 0)).x() - mapTo(top, QPoint(0, 0)).x();
    const int left = viewportLeft + header->sectionViewportPosition(logicalColumn);
    return QRect(left, 0, header->sectionSize(logicalColumn), height());
}

void GridColumnStrip::paintCell(
    QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment alignment) const
{
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = rect;
    option.text = text;
    option.textAlignment = alignment | Qt::AlignVCenter;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}
