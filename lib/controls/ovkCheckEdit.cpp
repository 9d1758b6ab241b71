/*
 * Tells toggles made by the user from those made by code. The mouse release and key handlers run
 * the base handling inside asUser, which raises bUserClicked; a state change arriving meanwhile
 * goes through Click first and then fires OnUserClick. Such changes also set m_modifiedAfterEnter,
 * which is cleared on focus entry and handed to the companion when the focus leaves.
 */
#include "lib/controls/ovkCheckEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"

#include <QFocusEvent>
#include <QScopeGuard>

TovkCheckEdit::TovkCheckEdit(QWidget *parent)
    : QCheckBox(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    connect(this, &QCheckBox::stateChanged, this, &TovkCheckEdit::stateChanged);
}

void TovkCheckEdit::enable(bool bEnable)
{
    m_editControl->enable(this, bEnable, false);
    // Read after the companion has run, because that call may switch the read-only flag.
    setEnabled(!m_readOnly);
}

void TovkCheckEdit::stateChanged()
{
    runGuarded(this, QStringLiteral("TovkCheckEdit.Click"), [this] { Click(); });
    if (!bUserClicked)
        return;
    m_modifiedAfterEnter = true;
    if (OnUserClick)
        runGuarded(this, QStringLiteral("TovkCheckEdit.OnUserClick"), [this] { OnUserClick(this); });
}

// With A and B as each other's buddies, ticking A clears B; B's own Click then finds B unticked
// and leaves A alone, so the chain ends.
void TovkCheckEdit::Click()
{
    // An OnClick handler that changes this box again would otherwise recurse into itself.
    if (bClickActive)
        return;
    bClickActive = true;
    const auto done = qScopeGuard([this] { bClickActive = false; });
    // A failing buddy does not keep this box's OnClick from firing.
    if (bUseBudy && m_buddy && isChecked())
        runGuarded(this, QStringLiteral("TovkCheckEdit.Buddy"), [this] { m_buddy->setChecked(false); });
    if (OnClick)
        OnClick(this);
}

template <class Handling> void TovkCheckEdit::asUser(Handling &&handling)
{
    // The earlier value is put back instead of false, so a nested call does not end the user phase
    // of the outer one.
    const bool outer = bUserClicked;
    bUserClicked = true;
    const auto done = qScopeGuard([this, outer] { bUserClicked = outer; });
    handling();
}

bool TovkCheckEdit::event(QEvent *e)
{
    if (e->type() != QEvent::Shortcut)
        return QCheckBox::event(e);
    bool handled = false;
    asUser([&] { handled = QCheckBox::event(e); });
    return handled;
}

void TovkCheckEdit::mouseReleaseEvent(QMouseEvent *e)
{
    asUser([&] { QCheckBox::mouseReleaseEvent(e); });
}

void TovkCheckEdit::keyPressEvent(QKeyEvent *e)
{
    asUser([&] { QCheckBox::keyPressEvent(e); });
}

void TovkCheckEdit::keyReleaseEvent(QKeyEvent *e)
{
    asUser([&] { QCheckBox::keyReleaseEvent(e); });
}

void TovkCheckEdit::nextCheckState()
{
    // Qt comes through here for clicks, while setChecked bypasses it; that is why the flag stops
    // the user but not code.
    if (!m_readOnly)
        QCheckBox::nextCheckState();
}

void TovkCheckEdit::focusInEvent(QFocusEvent *e)
{
    if (m_editControl->focusEntered(this, e))
        m_modifiedAfterEnter = false;
    QCheckBox::focusInEvent(e);
}

void TovkCheckEdit::focusOutEvent(QFocusEvent *e)
{
    m_editControl->focusLeft(this, e, m_modifiedAfterEnter);
    QCheckBox::focusOutEvent(e);
}
