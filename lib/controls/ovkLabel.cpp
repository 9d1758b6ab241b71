/*
 * Maps horizontal and vertical text placement, reading direction and transparency onto the
 * properties of QLabel. Alignment and layout share Qt's single alignment value, so each setter
 * replaces its own half and keeps the other. In designer mode a left press goes to the designer
 * instead of the label.
 */
#include "lib/controls/ovkLabel.h"

#include <QMouseEvent>

TovkLabel::TovkLabel(QWidget *parent)
    : TovkLabel(QString(), parent)
{
}

TovkLabel::TovkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // QLabel on its own would centre the text vertically.
    setAlignment(Qt::AlignLeft);
    setLayout(tlTop);
    setTransparent(true);
}

void TovkLabel::Loaded()
{
    setTransparent(true);
}

void TovkLabel::setAlignment(Qt::Alignment horizontal)
{
    QLabel::setAlignment((alignment() & Qt::AlignVertical_Mask) | (horizontal & Qt::AlignHorizontal_Mask));
}

TTextLayout TovkLabel::Layout() const
{
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignVCenter)
        return tlCenter;
    if (vertical == Qt::AlignBottom)
        return tlBottom;
    return tlTop;
}

void TovkLabel::setLayout(TTextLayout layout)
{
    Qt::Alignment vertical;
    switch (layout) {
    case tlTop:
        vertical = Qt::AlignTop;
        break;
    case tlCenter:
        vertical = Qt::AlignVCenter;
        break;
    case tlBottom:
        vertical = Qt::AlignBottom;
        break;
    default:
        return;
    }
    QLabel::setAlignment((alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void TovkLabel::setBIDIMode(TBiDiMode mode)
{
    // The three right-to-left modes become Qt's one mirrored direction.
    setLayoutDirection(mode == bdLeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
}

void TovkLabel::setParentBIDIMode(bool parent)
{
    // False changes nothing: a direction set on the label stays in force.
    if (parent)
        unsetLayoutDirection();
}

bool TovkLabel::designerPress(QMouseEvent *event)
{
    // False lets the two mouse handlers fall back to QLabel. In designer mode a left press with
    // Ctrl is reported like a double click.
    if (!DesignerMode() || event->button() != Qt::LeftButton)
        return false;
    // The label's own press processing is skipped.
    if (event->type() == QEvent::MouseButtonDblClick || event->modifiers().testFlag(Qt::ControlModifier))
        m_designer.reportDblClick(parentWidget(), this);
    else
        m_designer.reportClick(parentWidget(), this);
    return true;
}

void TovkLabel::mousePressEvent(QMouseEvent *event)
{
    if (!designerPress(event))
        QLabel::mousePressEvent(event);
}

void TovkLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!designerPress(event))
        QLabel::mouseDoubleClickEvent(event);
}
