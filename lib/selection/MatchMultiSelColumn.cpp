/*
 * Paints the box half checked on grey for the rows the Greyed callback picks; only the style
 * option is changed, so the model keeps its own value.
 */
#include "lib/selection/MatchMultiSelColumn.h"

#include <QStyle>

TovkMatchMultiSelColumn::TovkMatchMultiSelColumn(QObject *parent, std::function<bool(const QModelIndex &)> Greyed)
    : TovkCheckBoxColumn(parent)
    , m_greyed(std::move(Greyed))
{
}

QColor TovkMatchMultiSelColumn::greyedBackground()
{
    return QColor(0xCF, 0xCF, 0xCF);
}

void TovkMatchMultiSelColumn::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    TovkCheckBoxColumn::initStyleOption(option, index);
    // An empty callback greys no box; calling it would throw.
    if (!m_greyed || !m_greyed(index))
        return;
    option->checkState = Qt::PartiallyChecked;
    option->backgroundBrush = greyedBackground();
    // The selection colour would hide the grey.
    option->state &= ~QStyle::State_Selected;
}
