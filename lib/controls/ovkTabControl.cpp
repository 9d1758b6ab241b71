#include "lib/controls/ovkTabControl.h"

TovkTabControl::TovkTabControl(QWidget *parent)
    : QTabBar(parent)
{
}
