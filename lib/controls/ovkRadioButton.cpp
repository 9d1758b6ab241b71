#include "lib/controls/ovkRadioButton.h"

#include <QMouseEvent>

TovkRadioButton::TovkRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

TovkRadioButton::TovkRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}

void TovkRadioButton::mousePressEvent(QMouseEvent *event)
{
    QRadioButton::mousePressEvent(event);
    if (!DesignerMode() || event->button() != Qt::LeftButton)
        return;
    // With a modifier the press only reports: the button is let go again, so that no click follows.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        setDown(false);
        m_designer.reportDblClick(parentWidget(), this);
    } else if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        setDown(false);
        m_designer.reportClick(parentWidget(), this);
    }
}
