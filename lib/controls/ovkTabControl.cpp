#include "lib/controls/ovkTabControl.h"

#include <QMouseEvent>

TovkTabControl::TovkTabControl(QWidget *parent)
    : QTabBar(parent)
{
}

void TovkTabControl::mousePressEvent(QMouseEvent *event)
{
    QTabBar::mousePressEvent(event);
    // The default double-click handling presses again; the double click reports for itself.
    if (event->type() == QEvent::MouseButtonPress)
        reportPress(this, event);
}

void TovkTabControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTabBar::mouseDoubleClickEvent(event);
    reportPress(this, event);
}
