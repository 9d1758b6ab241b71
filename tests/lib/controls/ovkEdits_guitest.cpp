// The simple edits with a companion: their focus hooks, the button edit's buttons and keys, and the check box's
// buddy, user clicks and read-only state.
#include "lib/controls/ovkButtonEdit.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Drives the edits with Qt events sent straight to the widget, so no window has to be shown or
// hold the real focus. The helpers deliver focus, key and mouse events synchronously, so a test
// can check the outcome on its next line. The tests of the text edits create their edits locally,
// while the CheckBoxes fixture holds two boxes that are each other's buddy and write their handler
// calls into one log. The order of the entries in that log is part of what is checked.
void focus(QWidget *w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(w, &event);
}

bool press(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &event);
    // After delivery the flag tells whether the edit used the key; the F2 and F4 test needs this
    // to tell a handled key from an ignored one.
    return event.isAccepted();
}

void release(QWidget *w, int key)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void mouseClick(QWidget *w)
{
    const QPointF pos(8, w->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &down);
    // A button clicks on the release, so the press alone would change nothing. The left button is
    // already up here, hence NoButton as the state.
    QMouseEvent up(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &up);
}

TEST(ovkEdit, leavingClearsTheSelectionButAPopupIsNoExit)
{
    TovkEdit edit;
    edit.setText(QStringLiteral("Gewerbeamt"));
    edit.selectAll();
    focus(&edit, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Gewerbeamt"));
    focus(&edit, QEvent::FocusOut);
    EXPECT_FALSE(edit.hasSelectedText());
    // selectAll left the cursor at 10, behind the last letter, so 0 shows that leaving also moves
    // it to the start.
    EXPECT_EQ(edit.cursorPosition(), 0);
}

// A copied spreadsheet cell or address goes into the one line up to its first line break, by Ctrl+V as by the form's
// "Einfügen", which calls the paste by name; before, that one kept the line break in the field's text.
TEST(ovkEdit, aPastedTextGoesInUpToItsFirstLineBreakWhicheverWayItIsPasted)
{
    // CR LF, LF and a lone CR each end the pasted part, and the last row shows that blanks at both
    // ends are kept.
    const struct {
        const char *clipboard;
        const char *pasted;
    } cases[] = {
        { "Müller\r\n", "Müller" },
        { "Hauptstraße 1\n53111 Bonn", "Hauptstraße 1" },
        { "alt\rneu", "alt" },
        { "  ohne Umbruch ", "  ohne Umbruch " },
    };
    for (const auto &c : cases) {
        for (const bool byName : { false, true }) {
            TovkEdit edit;
            QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            if (byName) {
                // QLineEdit's paste is not virtual. The lookup by name begins at the edit's own
                // class, so it finds a paste there that a call through a QLineEdit pointer would
                // miss.
                QMetaObject::invokeMethod(&edit, "paste");
            } else {
                QKeyEvent event(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QApplication::sendEvent(&edit, &event);
            }
            EXPECT_EQ(edit.text(), QString::fromUtf8(c.pasted)) << c.clipboard << (byName ? " by name" : " by key");
        }
    }
}

TEST(ovkEdits, modifiedTellsWhetherTheUserChangedTheValueSinceTheFocusEntered)
{
    TovkButtonEdit buttonEdit;
    TovkCheckEdit box;
    struct Case {
        const char *name;
        QWidget *control;
        // The button edit changes at the key press, but a check box toggles when Space is
        // released, so its change sends both events.
        std::function<void()> change;
    } cases[] = {
        { "button edit", &buttonEdit, [&] { press(&buttonEdit, Qt::Key_X, QStringLiteral("x")); } },
        { "check box", &box, [&] { press(&box, Qt::Key_Space), release(&box, Qt::Key_Space); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TovkEditControl *ec = EditControlOf(c.control);
        focus(c.control, QEvent::FocusIn);
        c.change();
        focus(c.control, QEvent::FocusOut);
        EXPECT_TRUE(ec->Modified());
        // Entering again takes the present value as the new starting point, so the earlier change
        // no longer counts, neither now nor after leaving.
        focus(c.control, QEvent::FocusIn);
        EXPECT_FALSE(ec->Modified());
        focus(c.control, QEvent::FocusOut);
        EXPECT_FALSE(ec->Modified());
    }
}

TEST(ovkButtonEdit, F2AndF4ClickTheDefaultButtonOnly)
{
    for (int key : { Qt::Key_F2, Qt::Key_F4 }) {
        TovkButtonEdit edit;
        QList<int> clicked;
        edit.OnButtonClick = [&](TovkButtonEdit *sender, int index) {
            EXPECT_EQ(sender, &edit);
            clicked.append(index);
        };
        edit.addButton(QIcon());
        edit.addButton(QIcon(), QStringLiteral("Leeren"));
        // Adding buttons makes none of them the default, so the key is left unaccepted and no
        // handler runs.
        EXPECT_FALSE(press(&edit, key));
        EXPECT_TRUE(clicked.isEmpty());
        edit.setDefaultButton(1);
        EXPECT_TRUE(press(&edit, key));
        EXPECT_EQ(clicked, QList<int> { 1 });
        edit.button(0)->trigger();
        EXPECT_EQ(clicked, (QList<int> { 1, 0 }));
    }
}

class CheckBoxes : public testing::Test {
protected:
    CheckBoxes()
    {
        // In the braces b is still the member; the loop variable of that name is in scope only in
        // the body.
        for (TovkCheckEdit *b : { &a, &b }) {
            b->setText(QStringLiteral("Kästchen"));
            b->resize(b->sizeHint());
            // The name is read when the handler runs, so the object names may be set after the
            // handlers.
            b->OnClick = [this](QObject *s) { log << QStringLiteral("click ") + s->objectName(); };
            b->OnUserClick = [this](QObject *s) { log << QStringLiteral("user ") + s->objectName(); };
        }
        a.setObjectName(QStringLiteral("a"));
        b.setObjectName(QStringLiteral("b"));
        a.setBuddy(&b);
        b.setBuddy(&a);
    }

    InstalledScriptedIO io;
    TovkCheckEdit a, b;
    QStringList log;
};

TEST_F(CheckBoxes, tickingABoxSwitchesItsBuddyOffAndOnlyTheClickedBoxHearsTheUser)
{
    b.setChecked(true);
    EXPECT_EQ(log, QStringList { QStringLiteral("click b") });
    log.clear();
    mouseClick(&a);
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    // The buddy is switched off before the clicked box reports: "click b" comes first, and without
    // "user b", because code and not the user changed it.
    EXPECT_EQ(log, (QStringList { QStringLiteral("click b"), QStringLiteral("click a"), QStringLiteral("user a") }));
}

TEST_F(CheckBoxes, theUserWithKeysCountsCodeDoesNot)
{
    // With this off, ticking a leaves b alone, so both boxes end up ticked.
    a.bUseBudy = false;
    b.setChecked(true);
    press(&a, Qt::Key_Space);
    release(&a, Qt::Key_Space);
    EXPECT_TRUE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    EXPECT_EQ(log, (QStringList { QStringLiteral("click b"), QStringLiteral("click a"), QStringLiteral("user a") }));
}

TEST_F(CheckBoxes, aClickWhileOneIsProcessedIsIgnored)
{
    // The handler changes its own box. The inner setChecked takes effect, but its click is
    // swallowed; otherwise the two would call each other without end.
    a.OnClick = [this](QObject *) {
        log << QStringLiteral("click a");
        a.setChecked(!a.isChecked());
    };
    a.setChecked(true);
    EXPECT_FALSE(a.isChecked());
    EXPECT_EQ(log, QStringList { QStringLiteral("click a") });
}

TEST_F(CheckBoxes, aReadOnlyBoxKeepsItsStateAgainstTheUserOnly)
{
    a.setReadOnly(true);
    mouseClick(&a);
    press(&a, Qt::Key_Space);
    release(&a, Qt::Key_Space);
    EXPECT_FALSE(a.isChecked());
    a.setChecked(true);
    EXPECT_TRUE(a.isChecked());
}

TEST_F(CheckBoxes, aFailingHandlerStopsAtTheBox)
{
    // Qt does not support exceptions passing through its event delivery, so the box has to catch
    // this one. The tick stays and OnUserClick still runs.
    a.OnClick = [](QObject *) { throw std::runtime_error("kaputt"); };
    EXPECT_NO_THROW(mouseClick(&a));
    EXPECT_TRUE(a.isChecked());
    EXPECT_EQ(log, QStringList { QStringLiteral("user a") });
}

} // namespace
