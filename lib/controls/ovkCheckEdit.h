#pragma once

// The framework's check box: a check box with the edit companion, a read-only flag, a buddy that is switched off
// when this box is ticked, and an event for the toggles that the user made (not those made by code).

#include "lib/controls/ovkNotifyEvent.h"

#include <QCheckBox>
#include <QPointer>

class TovkEditControl;

class TovkCheckEdit : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE setReadOnly)
public:
    explicit TovkCheckEdit(QWidget *parent = nullptr);

    TovkEditControl *EditControl() const { return m_editControl; }
    // The companion's enabling (the enable state is never kept); the platform control is enabled exactly when the
    // box is not read-only afterwards.
    void enable(bool bEnable);

    // A read-only box keeps its state against the user; code still sets it.
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }
    TovkCheckEdit *Buddy() const { return m_buddy; }
    void setBuddy(TovkCheckEdit *value) { m_buddy = value; }
    // A transparent box leaves its background to its parent.
    bool Transparent() const { return !autoFillBackground(); }
    void setTransparent(bool value) { setAutoFillBackground(!value); }

    // Every change of the state, by the user or by code.
    TNotifyEvent OnClick;
    // A change of the state that the user made with the mouse, the keyboard or the accelerator.
    TNotifyEvent OnUserClick;
    bool bUseBudy = true;
    // Set while the box processes the user's mouse release, key or accelerator.
    bool bUserClicked = false;

protected:
    // Switches the buddy off when this box is now ticked, then fires OnClick; a change while one is processed is
    // ignored.
    virtual void Click();

    bool event(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void nextCheckState() override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

    bool bClickActive = false;

private:
    void stateChanged();
    template <class Handling> void asUser(Handling &&handling);

    TovkEditControl *m_editControl;
    QPointer<TovkCheckEdit> m_buddy;
    bool m_readOnly = false;
    bool m_modifiedAfterEnter = false;
};
