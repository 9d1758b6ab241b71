#pragma once

// The framework's button: with a drop-down menu it pops the menu up below itself instead of clicking; in flat
// mode it draws a thin frame of its own over the standard bevel.

#include "lib/controls/AlignLayout.h"
#include "lib/controls/DesignableControl.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

class QAction;

class TovkBitBtn : public QPushButton, public DesignableControl {
    Q_OBJECT
    Q_PROPERTY(bool ovkFlatmode READ ovkFlatmode WRITE setOvkFlatmode)
public:
    explicit TovkBitBtn(QWidget *parent = nullptr);
    TovkBitBtn(const QString &text, QWidget *parent = nullptr);

    TAlign Align() const { return controlAlign(this); }
    void setAlign(TAlign align) { setControlAlign(this, align); }

    QMenu *DropDownMenu() const { return m_dropDownMenu; }
    // Without a glyph of its own the button then shows the drop-down arrow on its right; the menu is forgotten
    // when it is deleted.
    void setDropDownMenu(QMenu *menu);

    bool ovkFlatmode() const { return m_flat; }
    void setOvkFlatmode(bool flat);

    QAction *Action() const { return m_action; }
    void setAction(QAction *action) { m_action = action; }
    // The action's icon becomes the glyph when the action has one.
    void RefreshGlyphFromAction();

    // The click as the user's: the drop-down menu when there is one, else the normal click.
    void Click();

    QPointer<QWidget> MasterControl;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void popupDropDown();

    QPointer<QMenu> m_dropDownMenu;
    QPointer<QAction> m_action;
    bool m_flat = false;
};

// The class library's frame of width n: ring by ring, the top colour along the left and top edges and the bottom
// colour along the right and bottom edges; each ring is one pixel inside the one before.
void drawFrame3D(QPainter &painter, QRect rect, const QColor &topColor, const QColor &bottomColor, int width);
