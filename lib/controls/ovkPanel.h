#pragma once

// The framework's panel: a frame whose children align themselves (AlignLayout), that shares the widths or
// heights of its aligned child panels out evenly (Arrange), and that tells a standard form of mouse-ups for the
// form's panel moving and hiding.

#include "lib/controls/AlignLayout.h"
#include "lib/controls/DesignableControl.h"
#include "lib/controls/ovkNotifyEvent.h"

#include <QFrame>
#include <QPointer>

class TovkEditControl;

class TovkPanel : public QFrame, public DesignableControl {
    Q_OBJECT
    Q_PROPERTY(bool CanMove MEMBER CanMove)
    Q_PROPERTY(bool CanHide MEMBER CanHide)
    Q_PROPERTY(bool CenterChilds MEMBER CenterChilds)
    Q_PROPERTY(bool MoveContainer MEMBER MoveContainer)
public:
    explicit TovkPanel(QWidget *parent = nullptr);

    TAlign Align() const { return controlAlign(this); }
    void setAlign(TAlign align) { setControlAlign(this, align); }

    // Forms are built in code; they call this when the panel has its designed size.
    void Loaded();

    // Gives the aligned child panels of each direction equal shares of the panel's width or height, then
    // fires OnArrange.
    void Arrange();
    virtual void DoArrange();

    // For the keys and the label only.
    TovkEditControl *EditControl() const { return m_editControl; }

    bool CanMove = false;
    bool CanHide = false;
    bool CenterChilds = false;
    bool MoveContainer = false;
    QPointer<QWidget> MasterControl;
    int OrgWidth = 0;
    int OrgHeight = 0;
    bool IsHide = false;
    TNotifyEvent OnArrange;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TovkEditControl *m_editControl;
};
