#include "lib/controls/ovkRadioButton.h"

TovkRadioButton::TovkRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

TovkRadioButton::TovkRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}
