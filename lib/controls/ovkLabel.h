#pragma once

// The framework's label: the classic text properties mapped onto a QLabel, transparent by default.

#include "lib/controls/DesignableControl.h"

#include <QLabel>

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

class TovkLabel : public QLabel, public DesignableControl {
    Q_OBJECT
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
public:
    explicit TovkLabel(QWidget *parent = nullptr);
    TovkLabel(const QString &text, QWidget *parent = nullptr);

    // Forms are built in code; they call this when the label is complete.
    void Loaded();

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignment(Qt::Alignment horizontal);
    TTextLayout Layout() const;
    // Any value other than top, centre and bottom does nothing.
    void setLayout(TTextLayout layout);
    bool WordWrap() const { return wordWrap(); }
    bool Transparent() const { return !autoFillBackground(); }
    void setTransparent(bool transparent) { setAutoFillBackground(!transparent); }
    // Always left to right; a written value still goes to the control.
    TBiDiMode BIDIMode() const { return bdLeftToRight; }
    void setBIDIMode(TBiDiMode mode);
    bool ParentBIDIMode() const { return true; }
    void setParentBIDIMode(bool parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool designerPress(QMouseEvent *event);
};
