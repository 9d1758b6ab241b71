/*
 * Lets the user drag a bar that resizes the control beside it. The neighbour is not stored: each
 * call finds it by geometry, from a point one pixel outside the splitter, so the answer depends on
 * where the controls lie at that moment. A press records the pointer, the neighbour's size and the
 * upper limit; each move derives a new size from these three and hands it to setPosition, which
 * applies MinSize and has the parent's controls realigned; the release ends the drag.
 */
#include "lib/controls/ovkSplitter.h"

#include "lib/controls/ControlColors.h"
#include "lib/foundation/qzvMessages.h"

#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace {

// The point just outside the splitter on its aligned side.
std::optional<QPoint> pointBeside(const QWidget *splitter, TAlign align)
{
    const QRect r = splitter->geometry();
    switch (align) {
    case alTop:
        return QPoint(r.left(), r.top() - 1);
    case alBottom:
        return QPoint(r.left(), r.top() + r.height());
    case alLeft:
        return QPoint(r.left() - 1, r.top());
    case alRight:
        // The right() of a QRect is its last pixel inside, so left + width is the first one
        // beyond: a splitter at x 100, 5 wide, looks at 105 here and at 99 for alLeft. The
        // neighbour has to touch the splitter there.
        return QPoint(r.left() + r.width(), r.top());
    default:
        return std::nullopt;
    }
}

// A control of zero width or height still counts one pixel wide or high towards the splitter.
QRect widenedBounds(const QWidget *control, TAlign align)
{
    QRect r = control->geometry();
    const bool towardsStart = align == alTop || align == alLeft;
    // Without this a neighbour of no width would contain no point and could not be found to be
    // opened again. With alLeft, splitter and control both at x 100 and width 0, the left edge
    // becomes 99, which is the point looked for.
    if (r.width() == 0)
        towardsStart ? r.setLeft(r.left() - 1) : r.setRight(r.right() + 1);
    if (r.height() == 0)
        towardsStart ? r.setTop(r.top() - 1) : r.setBottom(r.bottom() + 1);
    return r;
}

void warnObsolete(const QObject *splitter, const QString &method)
{
    IntWarning(QString::fromLatin1(splitter->metaObject()->className()) + QStringLiteral(": Aufruf der veralteten ")
        + method + QStringLiteral("-Methode"));
}

} // namespace

TovkSplitter::TovkSplitter(QWidget *parent)
    : QWidget(parent)
{
    resize(5, 5);
    setAutoFillBackground(true);
    setControlColor(this, clBtnShadow);
}

void TovkSplitter::setAlign(TAlign align)
{
    setControlAlign(this, align);
    setCursor(resizesWidth() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool TovkSplitter::resizesWidth() const
{
    const TAlign align = Align();
    return align == alLeft || align == alRight;
}

QWidget *TovkSplitter::neighbour() const
{
    const TAlign align = Align();
    const std::optional<QPoint> point = pointBeside(this, align);
    if (!point || !parentWidget())
        return nullptr;
    for (QObject *child : parentWidget()->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control == this || control->isWindow() || control->isHidden() || !control->isEnabled())
            continue;
        if (widenedBounds(control, align).contains(*point))
            return control;
    }
    return nullptr;
}

int TovkSplitter::Position() const
{
    const QWidget *control = neighbour();
    if (!control)
        return 0;
    return resizesWidth() ? control->width() : control->height();
}

void TovkSplitter::setPosition(int Value)
{
    QWidget *control = neighbour();
    if (!control)
        return;
    // Only the lower bound is applied here. The upper one belongs to a drag, so an assigned
    // Position may exceed it.
    const int size = std::max(Value, MinSize);
    if (resizesWidth())
        control->resize(size, control->height());
    else
        control->resize(control->width(), size);
    realignControls(parentWidget());
}

int TovkSplitter::mostPosition() const
{
    // As the class library's splitter: the others on this axis keep their sizes and the rest keeps MinSize, so
    // that the splitter cannot be dragged out of its container, where no one could take hold of it again.
    const QWidget *container = parentWidget();
    const QWidget *control = neighbour();
    if (!container || !control)
        return 0;
    const bool across = resizesWidth();
    const QRect area = container->contentsRect();
    // The neighbour's own size is added because the loop takes it off again with everything else
    // aligned on this axis. With an area 800 wide, MinSize 30, a left neighbour of 200, the
    // splitter of 5 and a right-aligned control of 100, this gives 970 and the loop leaves 665.
    int most = (across ? area.width() : area.height()) - MinSize + (across ? control->width() : control->height());
    for (const QObject *child : container->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        const TAlign align = controlAlign(widget);
        if (across && (align == alLeft || align == alRight))
            most -= widget->width();
        else if (!across && (align == alTop || align == alBottom))
            most -= widget->height();
    }
    return most;
}

// Positive means that the neighbour grows. At the right or bottom it grows when the pointer moves
// left or up, so the sign is turned: 10 pixels to the left give 10 with alRight.
int TovkSplitter::dragDelta(QPoint globalPos) const
{
    const QPoint moved = globalPos - m_dragStart;
    switch (Align()) {
    case alLeft:
        return moved.x();
    case alRight:
        return -moved.x();
    case alTop:
        return moved.y();
    case alBottom:
        return -moved.y();
    default:
        return 0;
    }
}

void TovkSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Global coordinates, because the splitter itself moves during the drag and its local ones
    // would move with it.
    m_dragStart = event->globalPosition().toPoint();
    m_startPosition = Position();
    m_mostPosition = mostPosition();
}

void TovkSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    // The size is counted from the start of the drag, not from the last move, so a pointer that
    // ran past a limit picks the splitter up again where it left it. If the upper limit is below
    // MinSize, MinSize wins in setPosition.
    setPosition(std::min(m_startPosition + dragDelta(event->globalPosition().toPoint()), m_mostPosition));
}

void TovkSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
}

void TovkSplitter::LoadIni()
{
    warnObsolete(this, QStringLiteral("LoadIni"));
}

void TovkSplitter::SaveIni()
{
    warnObsolete(this, QStringLiteral("SaveIni"));
}

void TovkSplitter::DelIni()
{
    warnObsolete(this, QStringLiteral("DelIni"));
}
