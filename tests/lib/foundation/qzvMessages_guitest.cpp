/*
 * Exercises the message boxes, questions and hourglass cursor through real Qt widgets, mostly with
 * no IO service installed, so that the calls fall back to modal dialogs. Such a dialog blocks its
 * caller, therefore a ModalAnswerer has to exist and hold its reactions before the call under
 * test. Its timer keeps firing while the dialog runs its own event loop, copies what the dialog
 * shows and then lets the next reaction close it. The debug log is captured alongside, so a test
 * can compare what the user saw with what was logged.
 */
#include "lib/foundation/qzvMessages.h"

#include "lib/foundation/qzvFileInfo.h"
#include "platform/core/Exception.h"
#include "platform/win/winSystem.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the program's modal dialogs so that no test waits for a user: each dialog that comes up is recorded
// and handed to the next scripted reaction. A dialog without a reaction fails the test and is closed.
class ModalAnswerer {
public:
    using Reaction = std::function<void(QWidget *)>;

    ModalAnswerer()
    {
        // Polling is needed because the dialog is created inside the blocked call, where the test
        // has no pointer to it.
        m_timer.setInterval(5);
        // The lambda holds a bare this; that works because m_timer is a member, and the connection
        // ends when the timer is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    // Together with the check in poll() this makes the count exact: one reaction too many fails
    // here, one too few fails there.
    ~ModalAnswerer() { EXPECT_TRUE(m_reactions.isEmpty()) << "a dialog that was expected never came up"; }

    void then(Reaction reaction) { m_reactions.append(std::move(reaction)); }
    void thenPress(QMessageBox::StandardButton button)
    {
        // The dialog must be a QMessageBox that has this button, since the cast and button() both
        // give null otherwise.
        then([button](QWidget *dialog) { qobject_cast<QMessageBox *>(dialog)->button(button)->click(); });
    }
    void thenEscape()
    {
        then([](QWidget *dialog) {
            // sendEvent delivers at once and takes no ownership, so the event can live on the
            // stack.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &escape);
        });
    }

    // A copy of the dialog's state, because tests look at it after the dialog has gone. For a
    // dialog that is no QMessageBox just the title is filled and the other fields keep their
    // defaults.
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        Qt::TextFormat format = Qt::AutoText;
    };
    const QList<Seen> &seen() const { return m_seen; }

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        // A dialog can stay active over several ticks; without the comparison it would be recorded
        // and answered again.
        if (!dialog || dialog == m_last)
            return;
        // Set before the reaction runs, so that a tick during a reaction that spins the event loop
        // finds the dialog already handled.
        m_last = dialog;
        Seen seen;
        seen.title = dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.icon = box->icon();
            seen.text = box->text();
            seen.buttons = box->standardButtons();
            seen.format = box->textFormat();
        }
        m_seen.append(seen);
        if (m_reactions.isEmpty()) {
            ADD_FAILURE() << "unexpected dialog: " << seen.text.toStdString();
            // Closing ends the dialog's event loop, so the blocked call returns and the test fails
            // instead of hanging.
            dialog->close();
            return;
        }
        // Taken off the list before it is called, which is what lets the destructor count it as
        // used.
        m_reactions.takeFirst()(dialog);
    }

    QTimer m_timer;
    QList<Reaction> m_reactions;
    QList<Seen> m_seen;
    // A QPointer turns null when the dialog is deleted, so a later dialog at the same address
    // still counts as new.
    QPointer<QWidget> m_last;
};

class MessageBoxes : public testing::Test {
protected:
    void SetUp() override
    {
        ClearIOService();
        QApplication::setApplicationDisplayName("TAVEK Test");
    }
    // The override is global and would otherwise reach into the next test.
    void TearDown() override { overrideDebuggerPresent(std::nullopt); }

    DebugLogCapture monitor;
};

TEST_F(MessageBoxes, withoutServiceMessagesAreBoxes)
{
    ModalAnswerer user;
    // The monitor has the line while the box is still open.
    user.then([this](QWidget *box) {
        EXPECT_EQ(monitor.lines(), QStringList({ "1#HINT Import fertig" }));
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    user.thenPress(QMessageBox::Ok);
    ShowInfo("Import fertig", "3 Zeilen");
    ShowError("Datei fehlt");
    ASSERT_EQ(user.seen().size(), 2);
    EXPECT_EQ(user.seen()[0].icon, QMessageBox::Information);
    EXPECT_EQ(user.seen()[0].text, "Import fertig\r\n\r\n3 Zeilen");
    EXPECT_EQ(user.seen()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(user.seen()[0].title, "TAVEK Test");
    EXPECT_EQ(user.seen()[1].icon, QMessageBox::Critical);
    EXPECT_EQ(user.seen()[1].text, "Datei fehlt");
    EXPECT_EQ(monitor.lines(), QStringList({ "1#HINT Import fertig", "1#ERROR Datei fehlt" }));
}

TEST_F(MessageBoxes, withoutServiceQuestionsAreConfirmationBoxes)
{
    using B = QMessageBox;
    // One table serves both return types: the bool questions are cast to qint32. For those Yes or
    // OK is 1, while AskYesNoCancel gives 0 for Yes, 1 for No and 99 for Cancel.
    struct Case {
        std::function<qint32()> ask;
        std::function<void(ModalAnswerer &)> react;
        qint32 result;
        QMessageBox::StandardButtons buttons;
    };
    const auto press = [](B::StandardButton b) { return [b](ModalAnswerer &u) { u.thenPress(b); }; };
    // QMessageBox maps Escape to Cancel, or to No when there is no Cancel button, hence 0 from
    // AskYesNo and 99 from AskYesNoCancel.
    const auto escape = [](ModalAnswerer &u) { u.thenEscape(); };
    const Case cases[] = {
        { [] { return qint32(AskOkCancel("Weiter?")); }, press(B::Ok), 1, B::Ok | B::Cancel },
        { [] { return qint32(AskOkCancel("Weiter?")); }, press(B::Cancel), 0, B::Ok | B::Cancel },
        { [] { return qint32(AskYesNo("Löschen?")); }, press(B::Yes), 1, B::Yes | B::No },
        { [] { return qint32(AskYesNo("Löschen?")); }, press(B::No), 0, B::Yes | B::No },
        { [] { return qint32(AskYesNo("Löschen?")); }, escape, 0, B::Yes | B::No },
        { [] { return AskYesNoCancel("Speichern?"); }, press(B::Yes), 0, B::Yes | B::No | B::Cancel },
        { [] { return AskYesNoCancel("Speichern?"); }, press(B::No), 1, B::Yes | B::No | B::Cancel },
        { [] { return AskYesNoCancel("Speichern?"); }, press(B::Cancel), 99, B::Yes | B::No | B::Cancel },
        { [] { return AskYesNoCancel("Speichern?"); }, escape, 99, B::Yes | B::No | B::Cancel },
    };
    for (const Case &c : cases) {
        ModalAnswerer user;
        // This just queues the reaction; it has to precede ask(), which does not return until the
        // box is closed.
        c.react(user);
        EXPECT_EQ(c.ask(), c.result);
        ASSERT_EQ(user.seen().size(), 1);
        EXPECT_EQ(user.seen()[0].icon, QMessageBox::Question);
        EXPECT_EQ(user.seen()[0].buttons, c.buttons);
    }
}

// A message carries texts from outside, such as a staged notice's names: a tag in its first line is text, not markup
// that hides the rest of the message or loads the file an image names.
TEST_F(MessageBoxes, withoutServiceBoxesShowTheirTextAsItIs)
{
    const QString text = QStringLiteral("Fehler: Die Betriebsart mit dem Code \"<b>01<!--\" ist unbekannt.\r\nWeiter?");
    ModalAnswerer user;
    user.thenPress(QMessageBox::Ok);
    user.thenPress(QMessageBox::No);
    ShowError(text);
    AskYesNo(text);
    ASSERT_EQ(user.seen().size(), 2);
    for (const auto &seen : user.seen()) {
        EXPECT_EQ(seen.text, text);
        // text() returns the raw string however it is drawn, so the comparison above cannot prove
        // plain display. The recorded format starts as AutoText, so PlainText must come from the
        // box.
        EXPECT_EQ(seen.format, Qt::PlainText);
    }
}

// Internal warnings are never shown without a service, whether forced or under a debugger.
TEST_F(MessageBoxes, internalWarningsWithoutServiceShowNothing)
{
    // No reactions are queued, so a box that came up would fail the test through poll().
    ModalAnswerer user;
    for (const bool debugging : { false, true }) {
        overrideDebuggerPresent(debugging);
        for (const bool force : { false, true }) {
            monitor.clear();
            IntWarning("x", nullptr, nullptr, force);
            EXPECT_EQ(monitor.lines(), QStringList({ "1#INT_WARNING interne Warnung: x  " }));
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.seen().isEmpty());
}

TEST_F(MessageBoxes, exceptionFromAControlNamesIt)
{
    QWidget form;
    form.setObjectName("frmSetup");
    // Declared after its parent and so destroyed first; otherwise the form would delete an object
    // on the stack.
    QPushButton button(&form);
    button.setObjectName("btnOk");
    InstalledScriptedIO io;
    ShowException(EConvertError("'x' ist kein gültiger Integerwert"), &button, "writeIni()");
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "EConvertError in QPushButton : btnOk from writeIni()\r\n'x' ist kein gültiger Integerwert" }));
    EXPECT_EQ(ComponentPathText(&button), "frmSetup.btnOk (QPushButton)");
}

TEST_F(MessageBoxes, infoWithCheckBoxNeverAsksTheService)
{
    InstalledScriptedIO io;
    ModalAnswerer user;
    user.then([](QWidget *dialog) {
        auto *check = dialog->findChild<QCheckBox *>();
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(check->text(), "Nicht mehr zeigen");
        check->setChecked(true);
        // Clicks whatever buttons the dialog has, as the result depends on the check box and not
        // on a particular button.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            button->click();
    });
    EXPECT_TRUE(ShowInfoCheck("Neue Version installiert", "Nicht mehr zeigen"));
    EXPECT_EQ(user.seen().size(), 1);
    EXPECT_EQ(user.seen()[0].title, "TAVEK Test");
    EXPECT_TRUE(io.messages().isEmpty());

    // A text of blanks and line breaks opens no dialog and gives false, so the count stays at 1.
    EXPECT_FALSE(ShowInfoCheck(" \r\n \r\n", "egal"));
    EXPECT_EQ(user.seen().size(), 1);
}

TEST(Hourglass, isTheApplicationsOverrideCursor)
{
    HourglassReset();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    HourglassOn();
    HourglassOn();
    HourglassOff();
    // Two calls on and one off leave a depth of 1, so the cursor must still be there.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    HourglassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    SetScreenCursor(crSQLWait);
    HourglassOn();
    // The SQL wait cursor, shown as Qt's busy cursor, is not replaced by the hourglass and also
    // survives the matching HourglassOff.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    HourglassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(ArrowCursor(), crArrow);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    HourglassReset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
