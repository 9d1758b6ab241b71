/*
 * Paints the narrow header beside the grid's rows: the style's section frame without a caption
 * and, on the selection model's current row, a triangle. The selection model supplies that row and
 * triggers the repaint when it changes.
 */
#include "lib/grid/GridIndicator.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygonF>

GridIndicator::GridIndicator(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

// The triangle moves with the focused record.
void GridIndicator::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QHeaderView::setSelectionModel(selectionModel);
    // The whole viewport is repainted, so the triangle also vanishes from the row just left.
    // Setting the same model again adds no second connection.
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, viewport(), qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
}

QSize GridIndicator::sizeHint() const
{
    if (minimumWidth() != maximumWidth())
        return QHeaderView::sizeHint();
    return { maximumWidth(), defaultSectionSize() };
}

void GridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const QItemSelectionModel *selection = selectionModel();
    if (!selection || selection->currentIndex().row() != logicalIndex)
        return;
    // A section 18 wide and 24 high gives half = 6: the triangle runs from 3 left of the centre to
    // 6 right of it and is 12 high.
    const qreal half = qMin(rect.width(), rect.height()) / 3.0;
    const QPointF centre = QRectF(rect).center();
    const QPolygonF triangle { centre + QPointF(-half / 2, -half), centre + QPointF(half, 0),
        centre + QPointF(-half / 2, half) };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::WindowText));
    painter->drawPolygon(triangle);
    painter->restore();
}
