// Designer mode of the controls with an edit companion: which callback a left press reports per control kind and
// gesture, with _Sender nil and _Control the control; the press is not processed; a focus entry reports a click.
#include "lib/controls/ovkButtonEdit.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/core/Exception.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Mouse and focus events are built by hand and sent straight to three controls, while the designer
// callbacks append what they receive to a shared list of reports that the tests compare.
// designerOn installs both callbacks through the companion that EditControlOf returns, so it has
// to run before the events; ResetDesignerMode gives the control its normal behaviour back. Since
// the controls share one list and one click counter, a test with several steps clears the list
// between them. An error raised inside a callback is looked up in the scripted IO.
struct Report {
    QString callback;
    QObject *sender = nullptr;
    QWidget *control = nullptr;
};

// sendEvent delivers synchronously, so the reports are complete when this returns and no event
// loop has to run.
void send(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF pos = QRectF(target->rect()).center();
    // Qt gives in buttons() the state after the event: a release no longer holds the button that
    // caused it, a press or double-click still does.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Press and release belong together, because a Qt button raises its click on the release; a press
// alone would not show whether normal processing is blocked.
void clickOn(QWidget *target, Qt::KeyboardModifiers modifiers = {})
{
    send(target, QEvent::MouseButtonPress, Qt::LeftButton, modifiers);
    send(target, QEvent::MouseButtonRelease, Qt::LeftButton, modifiers);
}

class Designer : public testing::Test {
protected:
    Designer()
    {
        form.resize(300, 200);
        edit = new TovkEdit(&form);
        buttonEdit = new TovkButtonEdit(&form);
        buttonEdit->addButton(QIcon());
        // Counts the clicks that reach the normal handler, as opposed to those that go to the
        // designer.
        buttonEdit->OnButtonClick = [this](TovkButtonEdit *, int) { ++buttonClicks; };
        box = new TovkCheckEdit(&form);
        box->setText(QStringLiteral("Aktiv"));
        edit->resize(120, 24);
        buttonEdit->resize(120, 24);
        // A box answers a click on its indicator and caption only.
        box->resize(box->sizeHint());
    }
    QList<QWidget *> controls() const { return { edit, buttonEdit, box }; }

    // The callbacks store sender and control unchanged, so a test sees exactly what the companion
    // passed. They capture the fixture, which has to outlive the mode.
    void designerOn(QWidget *control)
    {
        EditControlOf(control)->SetDesignerMode(
            [this](QObject *s, QWidget *c) {
                reports.append({ QStringLiteral("click"), s, c });
            },
            [this](QObject *s, QWidget *c) {
                reports.append({ QStringLiteral("dblclick"), s, c });
            });
    }
    // The tool button is an inner child of the edit, found by type; findChild gives null when
    // there is none.
    QToolButton *editButton() const { return buttonEdit->findChild<QToolButton *>(); }

    // Declared before the form, so it is installed before the controls exist and removed after
    // they are gone.
    InstalledScriptedIO io;
    QWidget form;
    TovkEdit *edit;
    TovkButtonEdit *buttonEdit;
    TovkCheckEdit *box;
    QList<Report> reports;
    int buttonClicks = 0;
};

TEST_F(Designer, aLeftPressReportsPerGestureAndControlKind)
{
    struct Gesture {
        const char *name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        const char *callback; // "" for none
    } gestures[] = {
        { "plain", QEvent::MouseButtonPress, Qt::LeftButton, {}, "click" },
        { "Ctrl", QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier, "dblclick" },
        // Shift means nothing to the controls with a companion.
        { "Shift", QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, "click" },
        { "double", QEvent::MouseButtonDblClick, Qt::LeftButton, {}, "dblclick" },
        { "right", QEvent::MouseButtonPress, Qt::RightButton, {}, "" },
    };
    // send dereferences its target, so a missing button has to end the test here.
    ASSERT_NE(editButton(), nullptr);
    struct Target {
        const char *name;
        QWidget *control;
        // Differs from control in the button row alone: the press lands on the inner button, but
        // the report has to name the whole edit.
        QWidget *pressed;
    } targets[] = {
        { "TovkEdit", edit, edit },
        { "TovkButtonEdit", buttonEdit, buttonEdit },
        { "button of TovkButtonEdit", buttonEdit, editButton() },
        { "TovkCheckEdit", box, box },
    };
    for (const Target &t : targets) {
        designerOn(t.control);
        for (const Gesture &g : gestures) {
            SCOPED_TRACE(std::string(t.name) + ", " + g.name);
            reports.clear();
            // The double-click goes out without the press that precedes it on a real mouse, so
            // exactly one report is due for it too.
            send(t.pressed, g.type, g.button, g.modifiers);
            if (*g.callback == '\0') {
                EXPECT_TRUE(reports.isEmpty());
                continue;
            }
            // Has to be an ASSERT, as the lines below index the first report.
            ASSERT_EQ(reports.size(), 1);
            EXPECT_EQ(reports[0].callback, QString::fromLatin1(g.callback));
            EXPECT_EQ(reports[0].sender, nullptr);
            EXPECT_EQ(reports[0].control, t.control);
        }
        // buttonEdit stands in two rows, so the mode is taken off before the next row installs it
        // again.
        EditControlOf(t.control)->ResetDesignerMode();
    }
}

TEST_F(Designer, pressesAreNotProcessedUntilTheModeIsReset)
{
    for (QWidget *control : controls())
        designerOn(control);
    clickOn(box);
    clickOn(editButton());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(buttonClicks, 0);
    // Two clicks are four events but give two reports: the press reports, the release adds
    // nothing.
    EXPECT_EQ(reports.size(), 2);

    reports.clear();
    for (QWidget *control : controls())
        EditControlOf(control)->ResetDesignerMode();
    // The same two clicks as before now take effect, which shows that the mode blocked them and
    // not the way they are sent.
    clickOn(box);
    clickOn(editButton());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Designer, aDisabledCheckBoxStillReports)
{
    // QWidget drops mouse events for a disabled widget, so the report has to come from a place
    // that sees the press earlier.
    box->enable(false);
    ASSERT_FALSE(box->isEnabled());
    designerOn(box);
    send(box, QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].control, box);
}

TEST_F(Designer, aFocusEntryReportsAClickButNotTheFocusOfAPress)
{
    for (QWidget *control : controls()) {
        SCOPED_TRACE(control->metaObject()->className());
        designerOn(control);
        reports.clear();
        QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(control, &byTab);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].callback, QStringLiteral("click"));
        EXPECT_EQ(reports[0].control, control);
        // A mouse press reports by itself; if the focus it brings reported as well, one click
        // would count twice. The count therefore stays at the one report of the Tab entry.
        QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(control, &byMouse);
        EXPECT_EQ(reports.size(), 1);
    }
}

TEST_F(Designer, aFailingDesignerIsReportedAndStopsAtTheEventHandler)
{
    EditControlOf(edit)->SetDesignerMode(
        [](QObject *, QWidget *) { throw EovkException(QStringLiteral("Designer kaputt")); }, nullptr);
    // Qt does not support exceptions that travel through its event delivery, so the throw has to
    // end inside the control's handler.
    EXPECT_NO_THROW(send(edit, QEvent::MouseButtonPress, Qt::LeftButton));
    // No double-click callback: nothing happens.
    EXPECT_NO_THROW(send(edit, QEvent::MouseButtonDblClick, Qt::LeftButton));
    const QStringList errors = io.texts(QStringLiteral("Error"));
    // One error for two events: the press reports the exception, the double-click with its null
    // callback adds none.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Designer kaputt")));
}

} // namespace
