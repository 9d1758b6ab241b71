/*
 * Paints a row of captions above a tree's column header, one for each group of columns. setBands
 * stores the captions and the column-to-band list and decides whether the widget shows at all;
 * paintEvent then asks bandRect for each band's place. Positions are not kept but read from the
 * tree's header at every paint, so a column resize or a horizontal scroll needs only a repaint.
 */
#include "lib/featuretree/MerkmalBandHeader.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>

MerkmalBandHeader::MerkmalBandHeader(QTreeView *Tree, QWidget *parent)
    : QWidget(parent)
    , m_tree(Tree)
{
    setObjectName(QStringLiteral("Baender"));
    connect(Tree->header(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(Tree->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    hide();
}

void MerkmalBandHeader::setBands(const QStringList &Captions, const QList<int> &BandOfColumn)
{
    m_captions = Captions;
    m_bandOfColumn = BandOfColumn;
    bool captioned = false;
    for (const QString &caption : Captions)
        captioned = captioned || !caption.isEmpty();
    // One caption that is not empty is enough to show the whole row.
    setVisible(captioned);
    update();
}

QRect MerkmalBandHeader::bandRect(int Band) const
{
    int left = -1;
    int right = -1;
    const QHeaderView *header = m_tree->header();
    for (int column = 0; column < m_bandOfColumn.size(); ++column) {
        if (m_bandOfColumn.at(column) != Band || header->isSectionHidden(column))
            continue;
        const int start = header->sectionViewportPosition(column);
        left = left < 0 ? start : qMin(left, start);
        right = qMax(right, start + header->sectionSize(column));
    }
    if (left < 0)
        return QRect();
    // The header lies over the tree's viewport, which starts at the tree's frame.
    const int offset = m_tree->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // With the viewport starting 2 pixels to the right of this widget, columns reaching from 100
    // to 250 give a rectangle at 102 that is 150 wide.
    return QRect(offset + left, 0, right - left, height());
}

QSize MerkmalBandHeader::sizeHint() const
{
    return QSize(100, m_tree->header()->sizeHint().height());
}

void MerkmalBandHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int band = 0; band < m_captions.size(); ++band) {
        const QRect rect = bandRect(band);
        // A band whose columns are all hidden gets no rectangle and is left out.
        if (rect.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect;
        option.text = m_captions.at(band);
        option.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}
