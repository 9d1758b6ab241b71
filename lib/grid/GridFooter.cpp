/*
 * Paints one right-aligned text under each column that has one. setTexts replaces the whole map
 * and schedules a repaint; paintEvent asks for each column's place anew, so moved or scrolled
 * columns need no new texts.
 */
#include "lib/grid/GridFooter.h"

#include "lib/controls/EventGuard.h"

#include <QPainter>

GridFooter::GridFooter(QTableView *view, QWidget *parent)
    : GridColumnStrip(view, parent)
{
}

void GridFooter::setTexts(const QMap<int, QString> &texts)
{
    m_texts = texts;
    update();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    runGuarded(this, QStringLiteral("GridFooter.paint"), [this] {
        QPainter painter(this);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            const QRect rect = columnRect(it.key());
            // Hidden columns and numbers outside the header give an empty rectangle.
            if (!rect.isEmpty())
                paintCell(painter, rect, it.value(), Qt::AlignRight);
        }
    });
}
