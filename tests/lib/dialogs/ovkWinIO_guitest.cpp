// The window user-interaction service: boxes outside batch mode, the log procedure or the debug window inside it,
// the answers of the questions and the refused ones.
#include "lib/dialogs/ovkWinIO.h"

#include "lib/dialogs/DebugDlg.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/QtPrinters.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// One call of the log procedure, kept so that a test can compare it after the calls are done. The
// four info arguments are stored in their order, so a message without infos reads as four empty
// strings, not as an empty list.
struct Logged {
    qint32 level;
    QString code;
    QString message;
    QStringList infos;
};

// Each test gets a fresh service without a log procedure; a test that wants one calls logToList()
// first. Box answers are scheduled before the call under test, because a modal box blocks that
// call until it is answered.
class WinIO : public ::testing::Test {
protected:
    // The debug window is reached through a global accessor, so lines left by one test would
    // otherwise turn up in windowLines() of the next.
    void SetUp() override { ClearDebugDlg(); }
    void TearDown() override
    {
        // Answers scheduled for boxes that never came up fail here, not in the next test.
        failOnNextMessageBox();
        // Pending events are delivered here while io and logged still exist; the fixture's members
        // are destroyed after TearDown.
        QCoreApplication::processEvents();
    }

    void logToList()
    {
        // Replaces the target of logged messages from here on; tests call this in the middle of
        // their run to compare the behaviour with and without a log procedure.
        io.setLogProcedure([this](qint32 level, const QString &code, const QString &message, const QString &i1,
                               const QString &i2, const QString &i3, const QString &i4) {
            logged.append({ level, code, message, { i1, i2, i3, i4 } });
        });
    }

    // The lines of the debug window; none while it does not exist.
    static QStringList windowLines()
    {
        // An empty window must be caught before split(): splitting an empty string yields a list
        // with one empty string, which would not equal "no lines".
        TfrmDebugDlg *window = DebugDlg();
        if (!window || window->MemoDebug->toPlainText().isEmpty())
            return {};
        return window->MemoDebug->toPlainText().split('\n');
    }

    // Runs the four message operations with code "C1".
    void sendAllKinds()
    {
        // The order is part of the contract: the batch test expects levels 1 to 4 at the indexes 0
        // to 3. Error gets false as its last argument, since raising would end the calling test
        // here.
        io.Info("Hinweis", "C1");
        io.Warn("Achtung", "C1");
        io.IntWarn("intern", "C1", "f", nullptr, nullptr);
        io.Error("Fehler", "C1", "f", nullptr, false);
    }

    TovkWinIO io;
    QList<Logged> logged;
};

} // namespace

TEST_F(WinIO, outsideBatchModeMessagesShowABoxWithOk)
{
    struct Case {
        std::function<void(TovkWinIO &)> call;
        QMessageBox::Icon icon;
        const char *text;
    };
    // IntWarn is missing from the table because it shows no box even outside batch mode.
    const Case cases[] = {
        { [](TovkWinIO &io) { io.Info("Gespeichert.", "I1"); }, QMessageBox::Information, "Gespeichert." },
        { [](TovkWinIO &io) { io.Warn("Vorsicht!", "W1"); }, QMessageBox::Warning, "Vorsicht!" },
        { [](TovkWinIO &io) { io.Error("Kaputt.", "E1", "f", nullptr, false); }, QMessageBox::Critical, "Kaputt." },
    };
    // The log procedure is set although no batch runs: the empty list at the end proves that
    // having one does not divert these messages from their boxes.
    logToList();
    for (const Case &c : cases) {
        const auto seen = pressOnNextMessageBox(QMessageBox::Ok);
        c.call(io);
        EXPECT_TRUE(seen->shown) << c.text;
        EXPECT_EQ(seen->icon, c.icon) << c.text;
        EXPECT_EQ(seen->text, QString::fromUtf8(c.text));
        EXPECT_EQ(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok)) << c.text;
    }
    EXPECT_TRUE(logged.isEmpty());
}

// A message carries texts from outside, such as a staged notice's names: a tag in its first line is text, not markup
// that hides the rest of the message or loads the file an image names.
TEST_F(WinIO, messagesAndQuestionsShowTheirTextAsItIs)
{
    const QString text = QStringLiteral("Fehler: Die Betriebsart mit dem Code \"<b>01<!--\" ist unbekannt.\r\nWeiter?");
    const struct {
        std::function<void(TovkWinIO &)> call;
        QMessageBox::StandardButton answer;
    } cases[] = {
        { [&](TovkWinIO &io) { io.Info(text, "I1"); }, QMessageBox::Ok },
        { [&](TovkWinIO &io) { io.Error(text, "E1", "f", nullptr, false); }, QMessageBox::Ok },
        { [&](TovkWinIO &io) { io.AskUser(text, ovkIO_Confirmation, ovkIO_YesNo); }, QMessageBox::No },
        { [&](TovkWinIO &io) { io.frageJN(text, "F1", 1); }, QMessageBox::No },
    };
    // The scheduled button has to be one the box offers: Ok for the messages, No for the
    // questions.
    for (const auto &c : cases) {
        const auto seen = pressOnNextMessageBox(c.answer);
        c.call(io);
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, text);
        // The text comparison cannot tell markup from plain text, since a box returns the string
        // it was given either way. The format decides how it is drawn.
        EXPECT_EQ(seen->format, Qt::PlainText);
    }
}

TEST_F(WinIO, anInternalWarningNeverShowsABox)
{
    // Neither a batch nor a log procedure is active yet, so the warning falls through to the debug
    // window, which is also brought up.
    failOnNextMessageBox();
    io.IntWarn("nur für Entwickler", "X", "f", nullptr, nullptr);
    EXPECT_EQ(windowLines(), QStringList({ "nur für Entwickler" }));
    ASSERT_NE(DebugDlg(), nullptr);
    EXPECT_TRUE(DebugDlg()->isVisible());

    // Unlike Info, Warn and Error, an internal warning goes to the log procedure outside batch
    // mode too.
    logToList();
    io.IntWarn("ins Protokoll", "X", "f", nullptr, nullptr);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].level, 3);
    EXPECT_EQ(logged[0].message, "ins Protokoll");
    // Still the one line from before: a logged warning is not written to the window as well.
    EXPECT_EQ(windowLines().size(), 1);
}

TEST_F(WinIO, inBatchModeMessagesGoToTheLogProcedureWithTheirLevel)
{
    logToList();
    io.BatchStart();
    failOnNextMessageBox();
    sendAllKinds();
    io.BatchEnd();
    ASSERT_EQ(logged.size(), 4);
    const QStringList messages = { "Hinweis", "Achtung", "intern", "Fehler" };
    // The level follows the kind of message: Info 1, Warn 2, IntWarn 3, Error 4. With i = 2 the
    // entry is "intern" at level 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(logged[i].level, i + 1);
        EXPECT_EQ(logged[i].code, "C1");
        EXPECT_EQ(logged[i].message, messages[i]);
        // The "f" given to IntWarn and Error does not appear among the infos.
        EXPECT_EQ(logged[i].infos, QStringList({ "", "", "", "" }));
    }
    EXPECT_TRUE(windowLines().isEmpty());
}

TEST_F(WinIO, inBatchModeWithoutALogProcedureMessagesLandInTheDebugWindow)
{
    io.BatchStart();
    failOnNextMessageBox();
    sendAllKinds();
    // Debug takes the same way as the four messages and is appended last, so the window shows the
    // lines in the order of the calls.
    io.Debug("Spur", "", "", nullptr);
    io.BatchEnd();
    EXPECT_EQ(windowLines(), QStringList({ "Hinweis", "Achtung", "intern", "Fehler", "Spur" }));
}

TEST_F(WinIO, errorWithRaiseExRaisesTheMessageAfterShowingIt)
{
    const auto seen = pressOnNextMessageBox(QMessageBox::Ok);
    // The exception comes after the box is answered, so the press must be scheduled first. The
    // raised message is the bare text.
    EXPECT_EQ(exceptionMessageOf([&] { io.Error("Abbruch", "E", "f", nullptr, true); }), "Abbruch");
    EXPECT_TRUE(seen->shown);

    logToList();
    // In batch mode the error is logged once at level 4 instead of shown, and raising still
    // happens. The helper catches the exception, so BatchEnd is reached.
    io.BatchStart();
    EXPECT_EQ(exceptionMessageOf([&] { io.Error("im Batch", "E", "f", nullptr, true); }), "im Batch");
    io.BatchEnd();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].level, 4);
}

TEST_F(WinIO, askUserAnswersZeroForOkOrYesOneForNoAndNinetyNineForCancel)
{
    struct Case {
        TovkIODlgType type;
        TovkIODlgButtons buttons;
        QMessageBox::StandardButton pressed;
        qint32 answer;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons shown;
    };
    const auto okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The answer depends on the button and not on the kind of box: No gives 1 with and without a
    // Cancel button. The last row answers with NoButton, which counts as Cancel and gives 99.
    const Case cases[] = {
        { ovkIO_Info, ovkIO_OkCancel, QMessageBox::Ok, 0, QMessageBox::Information, okCancel },
        { ovkIO_Warnung, ovkIO_OkCancel, QMessageBox::Cancel, 99, QMessageBox::Warning, okCancel },
        { ovkIO_Error, ovkIO_YesNo, QMessageBox::Yes, 0, QMessageBox::Critical, yesNo },
        { ovkIO_Confirmation, ovkIO_YesNo, QMessageBox::No, 1, QMessageBox::Question, yesNo },
        { ovkIO_Confirmation, ovkIO_YesNoCancel, QMessageBox::Yes, 0, QMessageBox::Question, yesNoCancel },
        { ovkIO_Confirmation, ovkIO_YesNoCancel, QMessageBox::No, 1, QMessageBox::Question, yesNoCancel },
        { ovkIO_Confirmation, ovkIO_YesNoCancel, QMessageBox::Cancel, 99, QMessageBox::Question, yesNoCancel },
        { ovkIO_Warnung, ovkIO_YesNoCancel, QMessageBox::NoButton, 99, QMessageBox::Warning, yesNoCancel },
    };
    for (const Case &c : cases) {
        const auto seen = pressOnNextMessageBox(c.pressed);
        EXPECT_EQ(io.AskUser("Weiter?", c.type, c.buttons), c.answer) << c.type << " " << c.buttons;
        EXPECT_EQ(seen->icon, c.icon) << c.type;
        EXPECT_EQ(seen->buttons, c.shown) << c.buttons;
        EXPECT_EQ(seen->text, "Weiter?");
    }
}

TEST_F(WinIO, askUserIsRefusedInBatchModeEvenForAnInformation)
{
    io.BatchStart();
    failOnNextMessageBox();
    // A question has no answer in batch mode, so it raises before a box comes up, whatever its
    // kind. An exception of another type would not be caught here and would fail the test.
    try {
        io.AskUser("Weiter?", ovkIO_Info, ovkIO_OkCancel);
        ADD_FAILURE() << "nothing raised";
    } catch (const EovkIOServiceException &e) {
        EXPECT_EQ(e.message(), "Funktion \"Abfrage\" ist im Batch-Modus nicht erlaubt");
    }
    io.BatchEnd();
}

TEST_F(WinIO, askUserRefusesKindsAndButtonSetsOutsideTheEnumerations)
{
    failOnNextMessageBox();
    // Kind and buttons are plain integers, so that the table can hold values the enumerations do
    // not name; they are cast at the call.
    struct Case {
        int type;
        int buttons;
        const char *message;
    };
    const Case cases[] = {
        { 4, ovkIO_YesNo, "Abfrage: ungueltiger Parameter fuer DlgTyp: 4" },
        { -1, ovkIO_YesNo, "Abfrage: ungueltiger Parameter fuer DlgTyp: -1" },
        { ovkIO_Info, 3, "Abfrage: ungueltiger Parameter fuer DlgButtons: 3" },
    };
    // The refusal names the parameter at fault and its number, and comes before any box: a kind of
    // 4 ends in "DlgTyp: 4".
    for (const Case &c : cases) {
        try {
            io.AskUser("?", TovkIODlgType(c.type), TovkIODlgButtons(c.buttons));
            ADD_FAILURE() << "nothing raised for " << c.message;
        } catch (const ENotSupportedException &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(WinIO, frageJNAndFrageJNAChooseTheBoxByModusAndAskInBatchModeToo)
{
    struct Case {
        qint32 modus;
        QMessageBox::Icon icon;
    };
    // Modus 2 and 3 give a warning, 4 and 5 a critical box; 0 and the unknown 9 fall back to
    // information.
    const Case cases[] = { { 0, QMessageBox::Information }, { 2, QMessageBox::Warning }, { 3, QMessageBox::Warning },
        { 4, QMessageBox::Critical }, { 5, QMessageBox::Critical }, { 9, QMessageBox::Information } };
    // These two questions are not refused in batch mode, in contrast to AskUser, so the whole
    // table runs inside a batch.
    io.BatchStart();
    for (const Case &c : cases) {
        auto seen = pressOnNextMessageBox(QMessageBox::Yes);
        EXPECT_TRUE(io.frageJN("Sicher?", "", c.modus));
        EXPECT_EQ(seen->icon, c.icon) << c.modus;
        EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        // One scheduled answer serves one box, so the second question needs its own.
        seen = pressOnNextMessageBox(QMessageBox::Yes);
        EXPECT_EQ(io.frageJNA("Sicher?", "", c.modus), 0);
        EXPECT_EQ(seen->icon, c.icon) << c.modus;
        EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    io.BatchEnd();
    // The two return types differ: frageJN turns No into false, while frageJNA gives the numbers
    // of AskUser, 1 for No and 99 for Cancel.
    pressOnNextMessageBox(QMessageBox::No);
    EXPECT_FALSE(io.frageJN("Sicher?", "", 0));
    pressOnNextMessageBox(QMessageBox::No);
    EXPECT_EQ(io.frageJNA("Sicher?", "", 0), 1);
    pressOnNextMessageBox(QMessageBox::Cancel);
    EXPECT_EQ(io.frageJNA("Sicher?", "", 0), 99);
}

TEST_F(WinIO, theMessageWindowCollectsLinesUntilCleared)
{
    // MsgToWindow and Debug write to the same window here without a batch being started.
    io.MsgToWindow("eins", 1);
    io.Debug("zwei", "", "", nullptr);
    EXPECT_EQ(windowLines(), QStringList({ "eins", "zwei" }));
    io.ClearMessageWindow();
    EXPECT_TRUE(windowLines().isEmpty());
    // Hidden first, so that the visibility checked below can only come from ShowMessageWindow.
    DebugDlg()->hide();
    io.ShowMessageWindow();
    EXPECT_TRUE(DebugDlg()->isVisible());
}
