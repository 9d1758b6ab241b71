/*
 * A scroll area without a frame that adds one single step to each vertical wheel event, after the
 * base class has scrolled, and passes mouse releases to the standard form it finds, if any.
 */
#include "lib/controls/ovkScrollBox.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormRoles.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

TovkScrollBox::TovkScrollBox(QWidget *parent)
    : QScrollArea(parent)
{
    // The parent's background shows through.
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

void TovkScrollBox::wheelEvent(QWheelEvent *event)
{
    QScrollArea::wheelEvent(event);
    const bool accepted = event->isAccepted();
    QScrollBar *bar = verticalScrollBar();
    const int turn = event->angleDelta().y();
    // One step per event, however far the wheel turned; the bar itself stops a step that would
    // pass its end. A purely horizontal turn has y = 0 and adds nothing.
    if (turn > 0 && bar->value() > bar->minimum())
        bar->setValue(bar->value() - bar->singleStep());
    else if (turn < 0 && bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
    event->setAccepted(accepted);
}

void TovkScrollBox::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollArea::mouseReleaseEvent(event);
    if (IovkStandardForm *form = standardFormOf(this)) {
        runGuarded(this, QStringLiteral("scrollboxClick"),
            [&] { form->scrollboxClick(this, event->button(), event->modifiers(), event->position().toPoint()); });
        event->accept();
    }
}
