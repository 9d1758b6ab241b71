// The standard dialog: OK by Ctrl+Return and Ctrl+Enter once the focus reached the OK button, the placement by the
// position rule, the button images of a dialog without a standard form, the F7 keys and the captions.
#include "lib/controls/ovkStdDialog.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkPanel.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/Named.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// An edit that counts how often it lost the focus; with refuse it takes the focus back, as an edit does whose
// entry is not valid.
class ProbeEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    bool refuse = false;
    int focusLosses = 0;

protected:
    // A refused loss is counted as well. The base class handles the event first, and then the edit
    // asks for the focus back.
    void focusOutEvent(QFocusEvent *event) override
    {
        ++focusLosses;
        QLineEdit::focusOutEvent(event);
        if (refuse)
            setFocus(Qt::OtherFocusReason);
    }
};

class StdDialog : public testing::Test {
protected:
    // googletest builds a new fixture for each test and constructs its members before SetUp()
    // runs, so host already exists here.
    void SetUp() override { host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("1")); }

    // A dialog with one edit in its main panel, named as the placement keys expect.
    static ProbeEdit *addEdit(TfrmovkStdDialog &dialog)
    {
        // Passing panelMain to the constructor installs the layout on it, so the panel must not
        // have a layout yet.
        auto *layout = new QVBoxLayout(dialog.panelMain);
        auto *edit = named(new ProbeEdit(dialog.panelMain), "edName");
        layout->addWidget(edit);
        return edit;
    }

    // The dialog shown as the active window with the focus in its edit.
    static ProbeEdit *showWithFocusedEdit(TfrmovkStdDialog &dialog)
    {
        ProbeEdit *edit = addEdit(dialog);
        // The window is activated before setFocus(), because Qt gives a widget the keyboard focus
        // at once only in an active window.
        activateWindow(&dialog);
        edit->setFocus();
        return edit;
    }

    // Returns an empty string when nothing is stored under the key, because that is the default
    // handed to GetParam().
    QString storedPlacement(const QString &Key) const
    {
        return host->GetParam(QStringLiteral("Formulare"), QStringLiteral("View"), Key, QString());
    }

    ScopedHost host;
    InstalledScriptedIO io;
};

TEST_F(StdDialog, ctrlReturnAndCtrlEnterEndTheDialogWithOkAfterTheFocusMovedToTheOkButton)
{
    // Qt reports the main Return key and the Enter key of the number pad as two different keys, so
    // both are tried, each with a new dialog.
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        TfrmovkStdDialog dialog;
        ProbeEdit *edit = showWithFocusedEdit(dialog);
        typeWindowKey(edit, key, Qt::ControlModifier);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << key;
        EXPECT_FALSE(dialog.isVisible()) << key;
        // One focus loss shows that the edit was left before the dialog ended, which is the moment
        // an edit can check its entry and refuse.
        EXPECT_EQ(edit->focusLosses, 1) << key;
        EXPECT_EQ(dialog.focusWidget(), dialog.btnOk) << key;
    }
}

TEST_F(StdDialog, ctrlEnterInAModalDialogReturnsOk)
{
    TfrmovkStdDialog dialog;
    ProbeEdit *edit = addEdit(dialog);
    // Has to be set up before exec(), which does not return until the dialog is closed; the key
    // press happens while exec() is running.
    onNextDialog([edit](QDialog *shown) {
        QApplication::setActiveWindow(shown);
        edit->setFocus();
        typeWindowKey(edit, Qt::Key_Enter, Qt::ControlModifier);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST_F(StdDialog, anEditThatKeepsTheFocusKeepsTheDialogOpen)
{
    TfrmovkStdDialog dialog;
    ProbeEdit *edit = showWithFocusedEdit(dialog);
    edit->refuse = true;
    typeWindowKey(edit, Qt::Key_Return, Qt::ControlModifier);
    // The shortcut and the click on the button must both respect the refusal. Once refuse is off,
    // the same click closes the dialog, so it was the focus that held it open.
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    edit->refuse = false;
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StdDialog, returnAloneFinishesTheEntryButNotTheDialog)
{
    TfrmovkStdDialog dialog;
    ProbeEdit *edit = showWithFocusedEdit(dialog);
    // The same key with Ctrl would accept the dialog; without a modifier it has to stay open until
    // Cancel is clicked.
    typeWindowKey(edit, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(dialog.isVisible());
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Where the dialog is shown and what is stored after it was hidden, for each position.
TEST_F(StdDialog, thePositionDecidesBetweenTheStoredPlacementAndCentring)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize size(240, 160);
    // Half of the free space goes on each side. For the main window area that is 100 + (500 - 240)
    // / 2 = 230 and 80 + (400 - 160) / 2 = 200; for the owner area both coordinates come to 100.
    const auto centredIn = [&size](const QRect &area) {
        return QRect(
            QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size);
    };
    const auto placementOf = [](const QRect &shown) {
        return QStringLiteral("%1;%2;%3;%4;Normal")
            .arg(shown.width())
            .arg(shown.height())
            .arg(shown.x())
            .arg(shown.y());
    };
    // The stored text has the size first and then the position, whereas QRect takes the position
    // first: 300;200;40;50 is the rectangle at (40, 50) with 300 x 200 pixels.
    const QString stored = QStringLiteral("300;200;40;50;Normal");
    const QRect restored(40, 50, 300, 200);
    const QRect mainWindowArea(100, 80, 500, 400);
    const QRect ownerArea(20, 30, 400, 300);
    // Says which window is visible. The main window and the owner exist in each row, but with None
    // neither is shown, and centring falls back to the screen.
    enum class Window { None, Main, Owner };
    const struct {
        TPosition position;
        QString placement;
        Window window;
        QRect shown;
        // The centring positions neither use nor change what is stored, even when it is empty. The
        // designed and default positions restore it, and poDesigned with nothing stored is centred
        // on the screen and stores that place.
        QString storedAfter;
    } cases[] = {
        { poDesigned, stored, Window::None, restored, stored },
        { poDefault, stored, Window::None, restored, stored },
        { poDefaultPosOnly, stored, Window::None, restored, stored },
        { poDefaultSizeOnly, stored, Window::None, restored, stored },
        { poDesigned, QString(), Window::None, centredIn(screen), placementOf(centredIn(screen)) },
        { poScreenCenter, stored, Window::None, centredIn(screen), stored },
        { poScreenCenter, QString(), Window::None, centredIn(screen), QString() },
        { poDesktopCenter, stored, Window::None, centredIn(desktop), stored },
        { poMainFormCenter, stored, Window::Main, centredIn(mainWindowArea), stored },
        { poMainFormCenter, stored, Window::None, centredIn(screen), stored },
        { poOwnerFormCenter, stored, Window::Owner, centredIn(ownerArea), stored },
        { poOwnerFormCenter, stored, Window::Main, centredIn(mainWindowArea), stored },
    };
    const QString key = QStringLiteral("dlgLage");
    for (const auto &c : cases) {
        // All rows share one key, so this also overwrites what the row before has left there.
        host->setParam(QStringLiteral("Formulare"), QStringLiteral("View"), key, c.placement);
        QMainWindow mainWindow;
        QWidget owner;
        if (c.window == Window::Main) {
            mainWindow.setGeometry(mainWindowArea);
            mainWindow.show();
        } else if (c.window == Window::Owner) {
            owner.setGeometry(ownerArea);
            owner.show();
        }
        // Declared after both windows and so destroyed before them. This matters for the owner,
        // because a Qt parent deletes the children it still has, and this dialog lives on the
        // stack.
        TfrmovkStdDialog dialog(c.window == Window::Owner ? &owner : nullptr);
        // The object name is the key of the stored placement, so it has to be set before show()
        // looks the placement up.
        dialog.setObjectName(key);
        dialog.setPosition(c.position);
        dialog.resize(size);
        dialog.show();
        // Positions are those of the window's frame.
        EXPECT_EQ(QRect(dialog.pos(), dialog.size()), c.shown) << int(c.position) << " " << c.placement.toStdString();
        // Hiding is what triggers the storing, so the stored value is read after it.
        dialog.hide();
        EXPECT_EQ(storedPlacement(key), c.storedAfter) << int(c.position) << " " << c.placement.toStdString();
    }
}

TEST_F(StdDialog, aDialogMovedByTheUserStoresItsNewPlacementWhenItCloses)
{
    TfrmovkStdDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgVerschoben"));
    dialog.resize(250, 150);
    dialog.show();
    // The move comes after show(), so it is not replaced by the placement that showing the dialog
    // chooses.
    dialog.move(70, 90);
    dialog.close();
    EXPECT_EQ(storedPlacement(QStringLiteral("dlgVerschoben")), QStringLiteral("250;150;70;90;Normal"));
}

TEST_F(StdDialog, aStandAloneDialogKeepsItsPlacementInTheIniFile)
{
    // The process id in the name keeps test runs at the same time from sharing a file.
    const QString iniFile
        = QDir::temp().filePath(QStringLiteral("stddialog_%1.ini").arg(QCoreApplication::applicationPid()));
    host->setGloParam(QStringLiteral("GloStandAlone"), QStringLiteral("1"));
    host->setGloParam(QStringLiteral("GloIniFile"), iniFile);
    {
        // The inner block ends the dialog's life before the file is read.
        TfrmovkStdDialog dialog;
        dialog.setObjectName(QStringLiteral("dlgAllein"));
        dialog.resize(260, 170);
        dialog.show();
        dialog.move(30, 40);
        dialog.hide();
    }
    QFile file(iniFile);
    // Without the file the remaining checks make no sense, so the test stops here.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    QFile::remove(iniFile);
    EXPECT_TRUE(text.contains(QStringLiteral("[View]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dlgAllein=260;170;30;40;Normal"))) << text.toStdString();
    // The placement must go to the file instead of the parameters, not to both.
    EXPECT_EQ(storedPlacement(QStringLiteral("dlgAllein")), QString());
}

TEST_F(StdDialog, aDialogOwnedByAFormThatIsNoStandardFormHasNoButtonImages)
{
    QWidget form;
    // The owner is a plain QWidget, so there is no standard form to take images from: the icons
    // stay empty and setGlyph() reports false.
    TfrmovkStdDialog dialog(&form);
    EXPECT_TRUE(dialog.btnOk->icon().isNull());
    EXPECT_TRUE(dialog.btnCancel->icon().isNull());
    QPixmap glyph;
    EXPECT_FALSE(dialog.setGlyph(27, glyph, nullptr));
}

TEST_F(StdDialog, captionsNamesAndTheIniFile)
{
    // Set before the dialog is built, because sIniFile is checked right after construction.
    host->setGloParam(QStringLiteral("GloInifile"), QStringLiteral("/tmp/tavek.ini"));
    TfrmovkStdDialog dialog;
    EXPECT_EQ(dialog.sIniFile, QStringLiteral("/tmp/tavek.ini"));
    EXPECT_EQ(dialog.btnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dialog.actOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.actOk->toolTip(), QStringLiteral("Ok"));
    EXPECT_EQ(dialog.btnOk->Action(), dialog.actOk);
    // A descendant that writes "Ok" gets the usual spelling when shown.
    dialog.btnOk->setText(QStringLiteral("Ok"));
    // Showing the dialog is the step that turns the "Ok" written above into "OK".
    dialog.show();
    EXPECT_EQ(dialog.btnOk->text(), QStringLiteral("OK"));
}

TEST_F(StdDialog, theF7KeysPutTheNamesOnTheClipboardAndShowThem)
{
    TfrmovkStdDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgKunde"));
    auto *layout = new QVBoxLayout(dialog.panelMain);
    auto *edit = named(new TovkEdit(dialog.panelMain), "edCode");
    // The F7 text drops the "vis_" in front of the table name and is in capitals, so vis_s5200 and
    // code become S5200.CODE.
    edit->EditControl()->setTable_Name(QStringLiteral("vis_s5200"));
    edit->EditControl()->setField_Name(QStringLiteral("code"));
    layout->addWidget(edit);
    activateWindow(&dialog);
    edit->setFocus();
    // Alt is held in all three rows; Shift and Ctrl choose between the dialog's name, the table
    // with its field, and the control's name.
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char *shown;
    } cases[] = {
        { Qt::ShiftModifier | Qt::AltModifier, "dlgKunde" },
        { Qt::AltModifier, "S5200.CODE" },
        { Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "edCode" },
    };
    for (const auto &c : cases) {
        // Messages and clipboard are emptied for each row, so that a text left by the row before
        // cannot satisfy the checks.
        io.clear();
        QApplication::clipboard()->clear();
        typeWindowKey(edit, Qt::Key_F7, c.modifiers);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QString::fromLatin1(c.shown) });
    }
}

TEST_F(StdDialog, withoutAFocusedControlF7SaysSoWithoutAFullStop)
{
    TfrmovkStdDialog dialog;
    // Sent straight to the dialog, as no control has the focus to receive it. sendEvent() returns
    // after the event is handled and leaves it with the caller, so its accepted state can be read
    // afterwards.
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::AltModifier);
    QApplication::sendEvent(&dialog, &f7);
    EXPECT_TRUE(f7.isAccepted());
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Es konnte kein aktuelles Eingabeelement ermittelt werden") });
}

} // namespace
