#pragma once

// The buttons of a cell's in-place editor as the cell shows them while the editor is closed: the spin buttons of a
// spin edit and the icon buttons at the right end of a line edit (drop-down, selection, menu). They are read from an
// editor of the cell's kind and laid out as that editor lays them out, so a cell looks the same before and after
// its editor opens; the cell's text keeps clear of them.

#include <QIcon>
#include <QList>
#include <QRect>

class QPainter;
class QWidget;

class MerkmalEditButtons {
public:
    MerkmalEditButtons() = default;
    // The buttons the editor shows (it is only looked at).
    explicit MerkmalEditButtons(const QWidget *Editor);

    bool isEmpty() const { return !m_spin && m_icons.isEmpty(); }
    // The part of the cell the buttons leave to the text.
    QRect textRect(const QRect &Cell, const QWidget *View) const;
    // The button with the index (0 at the right end); an empty rectangle when there is none.
    QRect buttonRect(const QRect &Cell, const QWidget *View, int Index) const;
    void paint(QPainter *Painter, const QRect &Cell, const QWidget *View, bool Enabled) const;

private:
    bool m_spin = false;
    QList<QIcon> m_icons;
};
