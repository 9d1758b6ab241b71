/*
 * Computes window positions in global coordinates. placeFormAtPosition turns a position kind into
 * an area, which is a screen, the whole desktop or another window, and centreIn does the
 * arithmetic for all of them. A missing owner falls back to the main window and a missing main
 * window to the primary screen. placeDropDown works on its own: it settles the size first, then
 * fits left and top into the screen's available area.
 */
#include "lib/controls/FormPosition.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect desktopArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QWidget *shownMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
        [](const QWidget *window) { return qobject_cast<const QMainWindow *>(window) && window->isVisible(); });
    return found == windows.cend() ? nullptr : *found;
}

QWidget *ownerWindow(const QWidget *Form)
{
    QWidget *owner = Form->parentWidget() ? Form->parentWidget()->window() : nullptr;
    // A hidden owner counts as none, since centring on it would put the form at a place the user
    // cannot relate to.
    return owner && owner->isVisible() ? owner : nullptr;
}

void centreIn(QWidget *Form, const QRect &Area, bool KeepOnDesktop)
{
    // A form of 800 x 600 in an area of 1920 x 1080 at 0,0 goes to 560,240. A form larger than the
    // area gets an origin left of or above it.
    QPoint origin(Area.x() + (Area.width() - Form->width()) / 2, Area.y() + (Area.height() - Form->height()) / 2);
    if (KeepOnDesktop) {
        const QRect desktop = desktopArea();
        // An origin of -200 on a desktop starting at 0 becomes 0, which keeps the title bar
        // reachable; the right and lower edges are not limited.
        origin = QPoint(std::max(origin.x(), desktop.x()), std::max(origin.y(), desktop.y()));
    }
    Form->move(origin);
}

void centreOnWindow(QWidget *Form, const QWidget *Window)
{
    if (Window)
        centreIn(Form, Window->geometry(), true);
    else
        centreIn(Form, screenArea(), false);
}

} // namespace

bool isCentredPosition(TPosition Position)
{
    return Position == poScreenCenter || Position == poDesktopCenter || Position == poMainFormCenter
        || Position == poOwnerFormCenter;
}

void placeFormAtPosition(QWidget *Form, TPosition Position)
{
    if (!Form)
        return;
    switch (Position) {
    case poScreenCenter:
        return centreIn(Form, screenArea(), false);
    case poDesktopCenter:
        return centreIn(Form, desktopArea(), false);
    case poMainFormCenter:
        return centreOnWindow(Form, shownMainWindow());
    case poOwnerFormCenter: {
        const QWidget *owner = ownerWindow(Form);
        return centreOnWindow(Form, owner ? owner : shownMainWindow());
    }
    default:
        return;
    }
}

void placeDropDown(QWidget *DropDown, const QWidget *Control)
{
    if (!DropDown || !Control)
        return;
    // The size it shows with: a window grows to what its layout needs.
    if (!DropDown->testAttribute(Qt::WA_Resized))
        DropDown->adjustSize();
    else if (QLayout *layout = DropDown->layout())
        layout->activate();
    const QRect control(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    const QScreen *screen = QGuiApplication::screenAt(control.center());
    if (!screen)
        screen = Control->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty()) {
        DropDown->move(control.bottomLeft() + QPoint(0, 1));
        return;
    }
    const QSize size = DropDown->size().boundedTo(area.size());
    DropDown->resize(size);
    // QRect::right() is the last column inside, hence the + 1. With an area from 0 to 1919, a
    // control at 1800 and a width of 300, the left edge becomes 1620. The size was bounded to the
    // area before, so the result stays inside it.
    const int left = std::max(area.left(), std::min(control.left(), area.right() + 1 - size.width()));
    // Where it fits neither below nor above, it stands at the foot of the screen over the control.
    int top = control.bottom() + 1;
    if (top + size.height() > area.bottom() + 1)
        top = control.top() - size.height() >= area.top() ? control.top() - size.height()
                                                          : area.bottom() + 1 - size.height();
    DropDown->move(left, top);
}
