/*
 * Drives the message, logging and hourglass routines without widgets, using a scripted IO service
 * and a captured debug log. A call under test leaves its trace in one or both of them: io holds
 * what the service was told or asked, monitor the lines that were sent. The installed service, the
 * debugger override, the last error text and the cursor depth are global, so tests that change
 * them put them back or start with a reset. The tests outside the fixture set up their own service
 * or monitor, because they need one of the two absent or replaced.
 */
#include "lib/foundation/qzvMessages.h"

#include "lib/foundation/qzvFileInfo.h"
#include "platform/core/Exception.h"
#include "platform/win/winSystem.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ScriptedIO.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Serves to show that a class derived from EAbort is reported like other exceptions, while EAbort
// itself stays silent.
TAVEK_EXCEPTION_CLASS(EUserAbort, EAbort)

class Messages : public testing::Test {
protected:
    void TearDown() override
    {
        overrideDebuggerPresent(std::nullopt);
        // Reading the stored text also empties it, which keeps it from showing up in the next
        // test.
        TakeLastErrorMsg();
    }

    // Decides what IsDebugMode answers.
    static void debugger(bool attached)
    {
        overrideDebuggerPresent(attached);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(IsDebugMode(), attached);
    }

    DebugLogCapture monitor;
    InstalledScriptedIO io;
};

TEST_F(Messages, infoGoesToTheServiceAfterItsDebugLine)
{
    ShowInfo("Import fertig", "3 Zeilen");
    // An empty message still keeps the separator before the detail, giving "\r\n\r\nx", and its
    // debug line ends after the category.
    ShowInfo("", "x");
    // A detail of blanks counts as none, so the separator is dropped as well.
    ShowInfo("Nur Text", " \t");
    EXPECT_EQ(io.texts("Info"), QStringList({ "Import fertig\r\n\r\n3 Zeilen", "\r\n\r\nx", "Nur Text" }));
    EXPECT_EQ(io.messages()[0].code, "");
    EXPECT_EQ(monitor.lines(), QStringList({ "1#HINT Import fertig", "1#HINT ", "1#HINT Nur Text" }));
}

TEST_F(Messages, errorGoesToTheServiceWithoutRaisingAndBlankErrorsVanish)
{
    // Nothing but blanks and line breaks: neither the service nor the log hears of it.
    ShowError("  \r\n ");
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_TRUE(monitor.lines().isEmpty());

    ShowError("Datei fehlt");
    ShowNotAvailable();
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "Datei fehlt", "Die Funktion steht Ihnen in dieser Version noch nicht zur Verfügung." }));
    EXPECT_EQ(io.messages()[0].code, "");
    EXPECT_EQ(io.messages()[0].function, "");
    EXPECT_EQ(monitor.lines(),
        QStringList({ "1#ERROR Datei fehlt",
            "1#ERROR Die Funktion steht Ihnen in dieser Version noch nicht zur Verf\u00fcgung." }));
}

TEST_F(Messages, questionsAskTheServiceForAConfirmation)
{
    struct Case {
        std::function<qint32()> ask;
        // The service answers with the position of the button: 0 is the first one, so OK or Yes,
        // and 99 stands for a cancelled dialog.
        qint32 answer;
        // The bool questions turn answer 0 into true and the others into false. AskYesNoCancel
        // passes 0 and 1 on but turns 2, its Cancel button, into 99.
        qint32 result;
        TovkIODlgButtons buttons;
    };
    const Case cases[] = {
        { [] { return qint32(AskOkCancel("Weiter?")); }, 0, 1, ovkIO_OkCancel },
        { [] { return qint32(AskOkCancel("Weiter?")); }, 99, 0, ovkIO_OkCancel },
        { [] { return qint32(AskYesNo("Löschen?")); }, 0, 1, ovkIO_YesNo },
        { [] { return qint32(AskYesNo("Löschen?")); }, 1, 0, ovkIO_YesNo },
        { [] { return qint32(AskYesNo("Löschen?")); }, 99, 0, ovkIO_YesNo },
        { [] { return AskYesNoCancel("Speichern?"); }, 0, 0, ovkIO_YesNoCancel },
        { [] { return AskYesNoCancel("Speichern?"); }, 1, 1, ovkIO_YesNoCancel },
        { [] { return AskYesNoCancel("Speichern?"); }, 2, 99, ovkIO_YesNoCancel },
        { [] { return AskYesNoCancel("Speichern?"); }, 99, 99, ovkIO_YesNoCancel },
    };
    for (const Case &c : cases) {
        // Drops the question of the previous case, so the size of 1 below counts this case alone.
        io.clear();
        io.answer(c.answer);
        EXPECT_EQ(c.ask(), c.result) << "answer " << c.answer;
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_EQ(io.questions()[0].type, ovkIO_Confirmation);
        EXPECT_EQ(io.questions()[0].buttons, c.buttons);
    }
    // Questions write no debug line.
    EXPECT_TRUE(monitor.lines().isEmpty());
}

TEST_F(Messages, theBaseServiceAnswersNoAndCancel)
{
    TovkCustomIO base;
    SetIOService(&base);
    EXPECT_FALSE(AskYesNo("?"));
    EXPECT_FALSE(AskOkCancel("?"));
    EXPECT_EQ(AskYesNoCancel("?"), 99);
    // base is a local object, so the fixture's service has to be back before it goes out of scope.
    SetIOService(&io);
}

TEST_F(Messages, aRaisingServiceLetsTheExceptionPass)
{
    // Overrides just Info, to show that ShowInfo does not swallow what a service throws.
    struct RaisingIO : ScriptedIO {
        void Info(const QString &_sMessage, const QString &) override { throw EovkException(_sMessage); }
    } raising;
    SetIOService(&raising);
    EXPECT_THROW(ShowInfo("x"), EovkException);
    SetIOService(&io);
}

TEST_F(Messages, internalWarningsReachTheServiceOnlyWhenForcedOrDebugging)
{
    struct Case {
        bool force;
        bool debugging;
        // Equals force || debugging. A warning takes one of two ways: shown by the service without
        // a debug line, or written to the log without being shown.
        bool shown;
    };
    const Case cases[] = {
        { true, true, true },
        { true, false, true },
        { false, true, true },
        { false, false, false },
    };
    for (const Case &c : cases) {
        debugger(c.debugging);
        io.clear();
        monitor.clear();
        IntWarning("x", nullptr, nullptr, c.force);
        if (c.shown) {
            // The two trailing blanks are the separators before the two component paths, which are
            // empty for null pointers.
            EXPECT_EQ(io.texts("IntWarn"), QStringList({ "x  " }));
            EXPECT_EQ(io.messages()[0].code, "");
            EXPECT_EQ(io.messages()[0].function, "");
            EXPECT_TRUE(monitor.lines().isEmpty());
        } else {
            EXPECT_TRUE(io.messages().isEmpty());
            EXPECT_EQ(monitor.lines(), QStringList({ "1#INT_WARNING interne Warnung: x  " }));
        }
    }
}

TEST_F(Messages, internalWarningsWithoutServiceOnlyGoToTheChannel)
{
    ClearIOService();
    for (const bool force : { false, true }) {
        debugger(true);
        monitor.clear();
        IntWarning("x", nullptr, nullptr, force);
        EXPECT_EQ(monitor.lines(), QStringList({ "1#INT_WARNING interne Warnung: x  " }));
    }
    SetIOService(&io);
    // The scripted service was alive the whole time but not installed, so an entry here would mean
    // the warnings had still reached it.
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(Messages, internalWarningNamesItsComponents)
{
    QObject form;
    form.setObjectName("frmMain");
    // Declared after its owner and so destroyed first, which keeps the owner from deleting a stack
    // object.
    QObject edit(&form);
    edit.setObjectName("edtName");
    IntWarning("Feld leer", &edit, &form, true);
    EXPECT_EQ(io.texts("IntWarn"), QStringList({ "Feld leer frmMain.edtName (QObject) frmMain (QObject)" }));
}

TEST_F(Messages, componentPathRunsUpTheOwners)
{
    QObject outer;
    // An owner without a name still takes its place in the path as an empty part, hence the two
    // dots in "A..C".
    QObject unnamed(&outer);
    QObject inner(&unnamed);
    outer.setObjectName("A");
    inner.setObjectName("C");
    EXPECT_EQ(ComponentPathText(&inner), "A..C (QObject)");
    EXPECT_EQ(ComponentPathText(&outer), "A (QObject)");
    EXPECT_EQ(ComponentPathText(nullptr), "");
}

TEST_F(Messages, exceptionReportsNameClassSenderAndSource)
{
    QObject sender;
    sender.setObjectName("worker");
    // For a plain QObject the report gives just the class; its name "worker" does not appear in
    // the expected text.
    ShowException(EConvertError("'abc' ist kein gültiger Integerwert"), &sender, "writeIni()");
    ShowException(EovkException("Fehler ohne Herkunft"));
    ShowException(EUserAbort("abgeleitet"));
    EXPECT_EQ(io.texts("Error"),
        QStringList({ "EConvertError in QObject from writeIni()\r\n'abc' ist kein gültiger Integerwert",
            "EovkException\r\nFehler ohne Herkunft", "EUserAbort\r\nabgeleitet" }));
    EXPECT_EQ(TakeLastErrorMsg(), "abgeleitet");
    // The first call emptied the store, so the second finds nothing.
    EXPECT_EQ(TakeLastErrorMsg(), "");
}

TEST_F(Messages, silentAbortIsStoredButNotShown)
{
    ShowException(EAbort("still"));
    ShowExceptionAtMakerSite(EAbort("still"));
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_TRUE(monitor.lines().isEmpty());
    // Silence concerns the service and the log; the text can still be fetched afterwards.
    EXPECT_EQ(TakeLastErrorMsg(), "still");
}

TEST_F(Messages, debugExceptionWarningOnlyWhileDebugging)
{
    debugger(false);
    DebugExceptionWarning(EovkException("E"), "a", "b");
    EXPECT_TRUE(monitor.lines().isEmpty());
    debugger(true);
    DebugExceptionWarning(EovkException("E"), "a", "b");
    // The message and both extra texts are joined by blanks, then come the two separators of the
    // absent components: "E a b" plus two blanks.
    EXPECT_EQ(io.texts("IntWarn"), QStringList({ "E a b  " }));
}

TEST_F(Messages, exceptionAtMakerSiteNeedsTheMakerSwitch)
{
    const QByteArray domain = qgetenv("USERDOMAIN");
    const QByteArray isTavek = qgetenv("IS_TAVEK");
    // Both variables are removed first, so the result does not depend on the environment the tests
    // run in.
    qunsetenv("USERDOMAIN");
    qunsetenv("IS_TAVEK");
    ShowExceptionAtMakerSite(EovkException("nur beim Hersteller"));
    EXPECT_TRUE(io.messages().isEmpty());
    qputenv("IS_TAVEK", "1");
    ShowExceptionAtMakerSite(EovkException("nur beim Hersteller"));
    // The text goes out bare here, without the line naming the class that ShowException puts
    // before it.
    EXPECT_EQ(io.texts("Error"), QStringList({ "nur beim Hersteller" }));
    qputenv("USERDOMAIN", domain);
    qputenv("IS_TAVEK", isTavek);
}

TEST_F(Messages, raiseErrorRaisesThePlainException)
{
    try {
        RaiseError("Abbruch");
        // Reached if RaiseError returns; without it the test would pass with no exception at all.
        FAIL() << "nothing raised";
    } catch (const Exception &e) {
        EXPECT_EQ(e.className(), "Exception");
        EXPECT_EQ(e.message(), "Abbruch");
    }
}

TEST_F(Messages, logLinesHaveTheirThreeForms)
{
    // The category is trimmed and put in upper case. The third argument turns the prefix to "0#",
    // the fourth keeps "1#", and with either of them the category is left out; when both are set,
    // "0#" wins.
    WriteLogLine("Text", " connect_log ");
    WriteLogLine("Text", "CONNECT_LOG", true, false);
    WriteLogLine("Text", "CONNECT_LOG", false, true);
    WriteLogLine("Text", "CONNECT_LOG", true, true);
    // The ß of the category stays as it is, where QString::toUpper would make it "SS".
    WriteLogLine("ß", "straße");
    EXPECT_EQ(monitor.lines(), QStringList({ "1#CONNECT_LOG Text", "0#Text", "1#Text", "0#Text", "1#STRAßE \u00df" }));
}

TEST_F(Messages, debugMessagesAreDetailLines)
{
    QObject form;
    form.setObjectName("frmMain");
    // Without a component the path before the colon is empty.
    DebugMsg("y");
    DebugMsg("geladen", &form);
    EXPECT_EQ(monitor.lines(), QStringList({ "0#: y", "0#frmMain (QObject): geladen" }));
}

TEST_F(Messages, commandMessagesGoOutUnchanged)
{
    ASSERT_TRUE(FindDebugLogWindow());
    SendDebugLogText("COMMAND#init\r\ndb_user=scott\r\n");
    EXPECT_EQ(monitor.lines(), QStringList({ "COMMAND#init\r\ndb_user=scott\r\n" }));
}

TEST_F(Messages, linesTravelAsAnsiBytesWithATerminatingNul)
{
    WriteLogLine("Grüße € 5 \u0416 \u4e2d", "hint");
    ASSERT_EQ(monitor.messages().size(), 1);
    // The literal is split after \xdf because the following "e" would be read as another hex
    // digit. The explicit size of 21 covers 20 characters and the NUL, which the constructor
    // without a size would leave out. The euro sign becomes the single byte 0x80, and characters
    // with no ANSI counterpart become "?".
    EXPECT_EQ(monitor.messages()[0],
        QByteArray("1#HINT Gr\xfc\xdf"
                   "e \x80 5 ? ?\0",
            21));
    EXPECT_EQ(monitor.kinds(), QList<quint32>({ 1 }));
}

TEST(MessagesWithoutMonitor, nothingIsSentAndNothingWaits)
{
    PrivateRuntimeDir noMonitor;
    InstalledScriptedIO io;
    EXPECT_FALSE(FindDebugLogWindow());
    SendDebugLogText("verloren");
    WriteLogLine("verloren", "HINT");
    ShowInfo("trotzdem gezeigt");
    // A missing monitor costs the log lines, not the message to the user.
    EXPECT_EQ(io.texts("Info"), QStringList({ "trotzdem gezeigt" }));
}

TEST(MessagesWithoutMonitor, debugMessagesWithoutMonitorSendNothing)
{
    PrivateRuntimeDir noMonitor;
    overrideDebuggerPresent(true);
    DebugMsg("niemand hört zu");
    // There is no fixture here to lift the override.
    overrideDebuggerPresent(std::nullopt);
    EXPECT_FALSE(FindDebugLogWindow());
}

TEST(MessagesAfterMonitorEnds, aMonitorThatHasGoneIsNoticedAtTheNextLine)
{
    {
        DebugLogCapture monitor;
        WriteLogLine("eins", "HINT");
        EXPECT_EQ(monitor.lines(), QStringList({ "1#HINT eins" }));
    }
    // The earlier monitor was found and used, so a remembered result would still say true.
    EXPECT_FALSE(FindDebugLogWindow());
    DebugLogCapture later;
    WriteLogLine("zwei", "HINT");
    EXPECT_EQ(later.lines(), QStringList({ "1#HINT zwei" }));
}

TEST(HourglassState, nestsAndRespectsTheSqlWaitCursor)
{
    HourglassReset();
    EXPECT_EQ(HourglassOn(), crDefault);
    // Both routines return the cursor that was set before the call, so the second call reports the
    // hourglass of the first.
    EXPECT_EQ(HourglassOn(), crHourGlass);
    EXPECT_EQ(HourglassOff(), crHourGlass);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crDefault);
    // Unbalanced: the depth stays at 0 and the default cursor is set.
    SetScreenCursor(crArrow);
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crDefault);
    // Had the surplus HourglassOff taken the depth to -1, this call would only bring it back to 0
    // and show no hourglass.
    HourglassOn();
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crDefault);

    EXPECT_EQ(SetScreenCursor(crSQLWait), crDefault);
    HourglassOn();
    EXPECT_EQ(ScreenCursor(), crSQLWait);
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crSQLWait);
    // Reset also ends the SQL wait cursor, which HourglassOff leaves alone.
    EXPECT_EQ(HourglassReset(), crSQLWait);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST(HourglassState, aScopeEndsItsHourglassAlsoOnAnException)
{
    HourglassReset();
    HourglassOn();
    try {
        // Needs a name: an unnamed temporary would end the hourglass at the end of this statement.
        const HourglassScope hourglass;
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        throw EovkException("Abbruch");
    } catch (const EovkException &) {
    }
    // Only the scope's own level has ended.
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST(HourglassState, suspendedRoutinesChangeNothing)
{
    HourglassReset();
    HourglassOn();
    SetHourglassSuspended(true);
    EXPECT_EQ(HourglassOff(), crHourGlass);
    EXPECT_EQ(HourglassReset(), crHourGlass);
    EXPECT_EQ(ArrowCursor(), crHourGlass);
    // Not counted while suspended; otherwise the depth would be 2 and the single HourglassOff
    // below would not be enough.
    HourglassOn();
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    SetHourglassSuspended(false);
    // The depth is still 1: one HourglassOff ends it.
    HourglassOff();
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(ArrowCursor(), crArrow);
    HourglassReset();
}

} // namespace
