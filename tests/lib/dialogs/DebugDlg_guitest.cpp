// The debug window: created on first use, cleared and saved by its buttons, its placement in debug.ini beside the
// program or in the user's configuration folder, and brought onto the screen when it lies beside every screen.
#include "lib/dialogs/DebugDlg.h"

#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the single debug window through its free functions, its buttons and its show and hide
// events, and checks the text, the files and the visibility that result. DebugDlg() yields null
// until ShowDebugDlg or AddDebugMessage has created the window, so a test calls one of these
// before it touches a member. Hiding writes the placement to debug.ini and showing reads it back,
// which makes the order of file writes, hide and show matter. Temporary folders stand in for the
// program folder and the user's configuration folder.
class DebugWindow : public ::testing::Test {
protected:
    // Each test starts before the window's first use.
    void SetUp() override { delete DebugDlg(); }
    void TearDown() override
    {
        // Some tests never set the path, so it is set here: a placement written while the window
        // goes away then lands in the temporary folder.
        if (TfrmDebugDlg *window = DebugDlg())
            window->sDebugAppPath = folder(program);
        delete DebugDlg();
    }

    static QString folder(const QTemporaryDir &dir) { return dir.path() + u'/'; }
    // The value reads width;height;left;top;state, for example 500;300;10;20;Normal.
    static QString placementIn(const QString &file) { return readIni(file, QStringLiteral("View"), "Debug"); }

    QTemporaryDir program;
    // Must stay declared before configHome and userIni, whose initialisers call config.path():
    // members are initialised in the order of declaration.
    QTemporaryDir config;
    ScopedEnv configHome { "XDG_CONFIG_HOME", config.path().toUtf8() };
    QString userIni = config.path() + QStringLiteral("/tavek/debug.ini");
};

} // namespace

TEST_F(DebugWindow, showingItBeforeAnyMessageCreatesItWithOneEmptyLine)
{
    ShowDebugDlg();
    ASSERT_NE(DebugDlg(), nullptr);
    EXPECT_TRUE(DebugDlg()->isVisible());
    // An empty QPlainTextEdit still counts one block, so the count is 1 while the text is empty.
    EXPECT_EQ(DebugDlg()->MemoDebug->blockCount(), 1);
    EXPECT_EQ(DebugDlg()->MemoDebug->toPlainText(), QString());
}

TEST_F(DebugWindow, clearingItBeforeAnyMessageOnlyWritesTheDebugLine)
{
    // The capture has to exist before the call, since it stands for the log window that receives
    // the line.
    DebugLogCapture monitor;
    ASSERT_TRUE(FindDebugLogWindow());
    ClearDebugDlg();
    EXPECT_EQ(DebugDlg(), nullptr);
    EXPECT_EQ(monitor.lines(), QStringList { "1#DEBUG ClearDebugDlg: Message-Fenster ist nicht aktiv" });
}

TEST_F(DebugWindow, aCancelledSaveWritesNothing)
{
    AddDebugMessage(QStringLiteral("Zeile 1"));
    DebugDlg()->sDebugAppPath = folder(program);
    QString seen;
    // The handler is registered before the click, because the click opens the dialog that the
    // handler then has to answer.
    onNextDialog([&seen](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        seen = files->windowTitle() + u'|' + files->directory().absolutePath() + u'|' + files->defaultSuffix() + u'|'
            + files->nameFilters().value(0);
        files->reject();
    });
    DebugDlg()->BtnSichern->click();
    EXPECT_EQ(seen, QString("DebugProtokoll sichern|" + program.path() + "|log|Protokolldatei (*.log)"));
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList());
}

TEST_F(DebugWindow, aChosenFileReceivesTheLines)
{
    AddDebugMessage(QStringLiteral("Zeile 1"));
    AddDebugMessage(QStringLiteral("Zeile ä"));
    DebugDlg()->sDebugAppPath = folder(program);
    const QString fileName = program.filePath(QStringLiteral("protokoll.log"));
    onNextDialog([&fileName](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(fileName);
        // QFileDialog declares accept() protected, but the pointer to QDialog's public virtual
        // slot may be taken and still runs the override.
        QMetaObject::invokeMethod(files, &QDialog::accept);
    });
    DebugDlg()->BtnSichern->click();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line ends with CR LF, the last one included, and the umlaut is stored as UTF-8.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Zeile 1\r\nZeile ä\r\n"));
}

TEST_F(DebugWindow, theClearButtonEmptiesAndTheCloseButtonOnlyHides)
{
    AddDebugMessage(QStringLiteral("Zeile 1"));
    TfrmDebugDlg *window = DebugDlg();
    window->sDebugAppPath = folder(program);
    window->BitBtnClear->click();
    EXPECT_EQ(window->MemoDebug->toPlainText(), QString());
    window->btnCancel->click();
    EXPECT_FALSE(window->isVisible());
    // The same pointer after closing shows that the window was hidden and not replaced.
    EXPECT_EQ(DebugDlg(), window);
}

// The window comes up with its lines focused while the user may be typing elsewhere: Return presses only a
// focused button.
TEST_F(DebugWindow, returnPressesOnlyTheFocusedButton)
{
    using Focus = QWidget *(*)(TfrmDebugDlg &);
    const Focus lines = [](TfrmDebugDlg &w) -> QWidget * { return w.MemoDebug; };
    const Focus clear = [](TfrmDebugDlg &w) -> QWidget * { return w.BitBtnClear; };
    const Focus close = [](TfrmDebugDlg &w) -> QWidget * { return w.btnCancel; };
    // The text kept and the visibility together tell which button was pressed: an emptied text
    // means clear, a hidden window means close, and neither change means that Return or Enter
    // pressed nothing.
    const struct {
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *kept;
        bool visible;
    } cases[] = {
        { lines, Qt::Key_Return, Qt::NoModifier, "Zeile 1\nZeile ä", true },
        { lines, Qt::Key_Enter, Qt::KeypadModifier, "Zeile 1\nZeile ä", true },
        { clear, Qt::Key_Return, Qt::NoModifier, "", true },
        { close, Qt::Key_Return, Qt::NoModifier, "Zeile 1\nZeile ä", false },
    };
    for (const auto &c : cases) {
        // A case may leave the window emptied or hidden, so each starts with a new one. The focus
        // functions take the window as an argument for the same reason.
        delete DebugDlg();
        AddDebugMessage(QStringLiteral("Zeile 1"));
        AddDebugMessage(QStringLiteral("Zeile ä"));
        TfrmDebugDlg *window = DebugDlg();
        window->sDebugAppPath = folder(program);
        activateWindow(window);
        QWidget *target = c.focus(*window);
        SCOPED_TRACE(target->metaObject()->className() + std::string(" ") + std::to_string(c.key));
        target->setFocus();
        QApplication::processEvents();
        // Without this check a key sent to an unfocused widget could pass the cases that expect no
        // change.
        ASSERT_EQ(QApplication::focusWidget(), target);
        typeWindowKey(target, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(window->MemoDebug->toPlainText(), QString::fromUtf8(c.kept));
        EXPECT_EQ(window->isVisible(), c.visible);
    }
}

TEST_F(DebugWindow, closingWritesThePlacementBesideTheProgramWhenThatFolderIsWritable)
{
    AddDebugMessage(QStringLiteral("x"));
    TfrmDebugDlg *window = DebugDlg();
    window->sDebugAppPath = folder(program);
    window->resize(510, 320);
    window->hide();
    // Only the size is compared, as the position depends on the window system.
    EXPECT_TRUE(placementIn(program.filePath("debug.ini")).startsWith("510;320;"))
        << placementIn(program.filePath("debug.ini")).toStdString();
    EXPECT_FALSE(QFile::exists(userIni));
}

TEST_F(DebugWindow, closingWritesThePlacementToTheUserFolderWhenTheProgramFolderIsNotWritable)
{
    AddDebugMessage(QStringLiteral("x"));
    TfrmDebugDlg *window = DebugDlg();
    // This subfolder is never created, so debug.ini cannot be written there and the user's folder
    // has to take it.
    window->sDebugAppPath = program.filePath(QStringLiteral("fehlt/"));
    window->resize(530, 340);
    window->hide();
    EXPECT_TRUE(placementIn(userIni).startsWith("530;340;")) << placementIn(userIni).toStdString();
}

TEST_F(DebugWindow, aMaximisedPlacementOnAMonitorThatIsGoneComesBackOntoTheScreenWhenRestored)
{
    AddDebugMessage(QStringLiteral("x"));
    TfrmDebugDlg *window = DebugDlg();
    window->sDebugAppPath = folder(program);
    window->hide();
    // Written after hide(), which would otherwise overwrite it, and before show(), which reads it.
    // The position 5000;4000 is meant to lie beyond every screen.
    ASSERT_TRUE(writeIni(program.filePath("debug.ini"), "View", "Debug", "400;300;5000;4000;Maximized"));
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    // The stored position takes effect only when the window leaves the maximised state, so the
    // check follows the restore.
    window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    const QRect frame = window->frameGeometry();
    // screenAt returns null for a point on no screen. The frame's corner is tested, so the title
    // bar counts too.
    EXPECT_NE(QGuiApplication::screenAt(frame.topLeft()), nullptr)
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(DebugWindow, showingReadsThePlacementOfTheUserFolderFirst)
{
    AddDebugMessage(QStringLiteral("x"));
    TfrmDebugDlg *window = DebugDlg();
    window->sDebugAppPath = folder(program);
    window->hide();
    // No file exists in the user's folder yet, so the one beside the program decides the size.
    ASSERT_TRUE(writeIni(program.filePath("debug.ini"), "View", "Debug", "500;300;10;20;Normal"));
    window->show();
    EXPECT_EQ(window->size(), QSize(500, 300));

    ASSERT_TRUE(QDir().mkpath(config.path() + "/tavek"));
    // Written while the window is still visible at 500 by 300: had the following hide() saved to
    // this file, 640;480 would be lost and the last check would fail.
    ASSERT_TRUE(writeIni(userIni, "View", "Debug", "640;480;10;20;Normal"));
    window->hide();
    // Closing wrote beside the program again; the user's file still wins.
    window->show();
    EXPECT_EQ(window->size(), QSize(640, 480));
}
