/*
 * Diverts the ways of clicking a push button, by mouse release, Enter, Space or Click, to
 * popupDropDown while a menu is set; the base class is then skipped, so no clicked signal follows.
 * In designer mode, mouse presses are filtered first and may go to the designer instead. Painting
 * lays the flat frame over what the base class drew.
 */
#include "lib/controls/ovkBitBtn.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>

TovkBitBtn::TovkBitBtn(QWidget *parent)
    : TovkBitBtn(QString(), parent)
{
}

TovkBitBtn::TovkBitBtn(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void TovkBitBtn::setDropDownMenu(QMenu *menu)
{
    m_dropDownMenu = menu;
    if (menu && icon().isNull()) {
        setIcon(QIcon(QStringLiteral(":/DROPDOWNBTN")));
        // The glyph on the right of the caption.
        setLayoutDirection(Qt::RightToLeft);
    }
}

void TovkBitBtn::setOvkFlatmode(bool flat)
{
    m_flat = flat;
    update();
}

void TovkBitBtn::RefreshGlyphFromAction()
{
    if (m_action && !m_action->icon().isNull())
        setIcon(m_action->icon());
}

void TovkBitBtn::popupDropDown()
{
    // The point (0, height()) lies just below the lower left corner. popup returns at once and
    // does not wait for a choice.
    if (m_dropDownMenu)
        m_dropDownMenu->popup(mapToGlobal(QPoint(0, height())));
}

void TovkBitBtn::Click()
{
    if (m_dropDownMenu)
        popupDropDown();
    else
        click();
}

void TovkBitBtn::mousePressEvent(QMouseEvent *event)
{
    if (!DesignerMode())
        return QPushButton::mousePressEvent(event);
    // In designer mode other buttons do nothing, and a press with Ctrl or Shift only reports: no click follows.
    if (event->button() != Qt::LeftButton)
        return;
    // Ctrl is tested before Shift, so a press with both reports a double click. The base class
    // does not see the press, so the button does not go down.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return m_designer.reportDblClick(parentWidget(), this);
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        return m_designer.reportClick(parentWidget(), this);
    QPushButton::mousePressEvent(event);
}

void TovkBitBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dropDownMenu || event->button() != Qt::LeftButton || !isDown())
        return QPushButton::mouseReleaseEvent(event);
    // The base handler is skipped, so the pressed state must be cleared here or the button would
    // stay down. A release outside the button then opens nothing.
    setDown(false);
    if (hitButton(event->position().toPoint()))
        popupDropDown();
}

void TovkBitBtn::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter opens the menu only for a default or auto-default button; otherwise the base class
    // decides.
    if (!m_dropDownMenu || !enter || !(autoDefault() || isDefault()))
        return QPushButton::keyPressEvent(event);
    popupDropDown();
}

void TovkBitBtn::keyReleaseEvent(QKeyEvent *event)
{
    // Space acts on release, as in a normal button, and the repeats of a held key are left to the
    // base class.
    if (!m_dropDownMenu || event->key() != Qt::Key_Space || event->isAutoRepeat() || !isDown())
        return QPushButton::keyReleaseEvent(event);
    setDown(false);
    popupDropDown();
}

void TovkBitBtn::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_flat)
        return;
    // The painter ends with the scope, also when drawing fails.
    QPainter painter(this);
    const QPalette &colours = palette();
    QRect frame = rect();
    drawFrame3D(painter, frame, colours.color(QPalette::Light), colours.color(QPalette::Dark), 1);
    frame.adjust(1, 1, -1, -1);
    const QColor own = colours.color(QPalette::Button);
    // Two rings in the button's own colour, inside the one-pixel outer frame, cover the standard
    // bevel.
    drawFrame3D(painter, frame, own, own, 2);
}

// The rectangle is a copy and shrinks by one pixel per side and ring; a 3 x 3 rectangle is used up
// after two rings, whatever the width.
void drawFrame3D(QPainter &painter, QRect rect, const QColor &topColor, const QColor &bottomColor, int width)
{
    for (int ring = 0; ring < width && rect.width() > 0 && rect.height() > 0; ++ring) {
        const QPoint lowerLeft = rect.bottomLeft();
        const QPoint upperLeft = rect.topLeft();
        const QPoint upperRight = rect.topRight();
        const QPoint lowerRight = rect.bottomRight();
        painter.setPen(topColor);
        painter.drawLine(lowerLeft, upperLeft);
        painter.drawLine(upperLeft, upperRight);
        painter.setPen(bottomColor);
        painter.drawLine(upperRight, lowerRight);
        painter.drawLine(lowerRight, lowerLeft);
        rect.adjust(1, 1, -1, -1);
    }
}
