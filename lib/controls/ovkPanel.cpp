/*
 * Shares a panel's width or height evenly among its aligned child panels and passes mouse input
 * on. Arrange sorts the children by direction, resizes them, has them realigned and ends with
 * DoArrange, which fires OnArrange. Presses and double clicks go to reportPress, releases to the
 * panelClick of the standard form, if there is one.
 */
#include "lib/controls/ovkPanel.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/ovkEditControl.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// Rounded to the nearest integer, an exact half to the even neighbour.
int roundedShare(int total, int parts)
{
    // Divided as double, since whole-number division would cut off: 200 / 3 gives 67, 5 / 2 gives
    // 2 and 7 / 2 gives 4.
    return int(std::nearbyint(double(total) / parts));
}

} // namespace

TovkPanel::TovkPanel(QWidget *parent)
    : QFrame(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TovkPanel::Loaded()
{
    OrgWidth = width();
    OrgHeight = height();
}

void TovkPanel::Arrange()
{
    QList<TovkPanel *> across; // left and right
    QList<TovkPanel *> down; // top and bottom
    bool hasClient = false;
    for (QObject *child : children()) {
        auto *panel = qobject_cast<TovkPanel *>(child);
        if (!panel)
            continue;
        switch (panel->Align()) {
        case alLeft:
        case alRight:
            across.append(panel);
            break;
        case alTop:
        case alBottom:
            down.append(panel);
            break;
        case alClient:
        case alCustom:
            hasClient = true;
            break;
        default:
            break;
        }
    }
    const int extra = hasClient ? 1 : 0;
    // A lone panel without a client keeps its size. All client panels together count as one share:
    // two left panels and a client in a width of 301 get 100 each, leaving 101 for the client.
    if (!across.isEmpty() && (across.size() >= 2 || hasClient)) {
        const int share = roundedShare(width(), int(across.size()) + extra);
        for (TovkPanel *panel : across)
            panel->resize(share, panel->height());
    }
    if (!down.isEmpty() && (down.size() >= 2 || hasClient)) {
        const int share = roundedShare(height(), int(down.size()) + extra);
        for (TovkPanel *panel : down)
            panel->resize(panel->width(), share);
    }
    // Comes after the resizing, so that the realignment starts from the new sizes.
    realignControls(this);
    DoArrange();
}

void TovkPanel::DoArrange()
{
    if (OnArrange)
        OnArrange(this);
}

void TovkPanel::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // The default double-click handling presses again; the double click reports for itself.
    if (event->type() == QEvent::MouseButtonPress)
        reportPress(this, event);
}

void TovkPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    reportPress(this, event);
}

void TovkPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Without a standard form the event stays ignored, as the base class leaves it, and goes on to
    // the parent widget.
    if (IovkStandardForm *form = standardFormOf(this)) {
        runGuarded(this, QStringLiteral("panelClick"),
            [&] { form->panelClick(this, event->button(), event->modifiers(), event->position().toPoint()); });
        // Handled here: a panel around this one must not take the same click for its own.
        event->accept();
    }
}
