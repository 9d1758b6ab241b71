#include "lib/controls/ovkTabControl.h"

#include <QMouseEvent>

TovkTabControl::TovkTabControl(QWidget *parent)
    : QTabBar(parent)
{
}

void TovkTabControl::mousePressEvent(QMouseEvent *event)
{
    QTabBar::mousePressEvent(event);
    reportPress(this, event);
}

void TovkTabControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTabBar::mouseDoubleClickEvent(event);
    reportPress(this, event);
}
