#pragma once

// The framework's splitter: a handle aligned in its parent that resizes the neighbour on its aligned side, and
// whose Position (the neighbour's width or height) the forms store and restore.

#include "lib/controls/AlignLayout.h"

#include <QWidget>

class TovkSplitter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(int MinSize MEMBER MinSize)
public:
    explicit TovkSplitter(QWidget *parent = nullptr);

    TAlign Align() const { return controlAlign(this); }
    void setAlign(TAlign align);

    // The neighbour's width (left, right) or height (top, bottom); 0 without a neighbour.
    int Position() const;
    // At least MinSize; nothing without a neighbour.
    void setPosition(int Value);

    // The first visible and enabled control of the parent just outside the aligned side; nil when none.
    QWidget *neighbour() const;

    // Kept for old callers: they only warn.
    void LoadIni();
    void SaveIni();
    void DelIni();

    int MinSize = 30;
    QString IniFileName;
    QString CompName;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool resizesWidth() const;
    int dragDelta(QPoint globalPos) const;
    // The neighbour's largest size in a drag.
    int mostPosition() const;

    bool m_dragging = false;
    QPoint m_dragStart;
    int m_startPosition = 0;
    int m_mostPosition = 0;
};
