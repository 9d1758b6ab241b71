/*
 * Drives the progress dialog through its start functions and its single instance, and checks the
 * result on the widgets of the real form. Starting a level puts it on top of the open ones and
 * close() takes it off again; the form exists from the first start to the last close. The fixture
 * swaps the clock for a counter moved by hand, so elapsed times and text updates come out the same
 * in every run. Clock, outer-only switch and dialog are shared by the whole process, so the
 * fixture resets them around each test, and a test may end with levels still open.
 */
#include "lib/foundation/ovkProgressDlg.h"

#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Milliseconds. Time stands still unless a test adds to this, so reports made without an addition
// fall into the same second.
qint64 fakeNow = 0;

qint64 fakeClock()
{
    return fakeNow;
}

// Lets a second pass, so that the next display update renews the percentage and position texts.
void nextSecond()
{
    fakeNow += 1000;
}

class ProgressDlg : public ::testing::Test {
protected:
    // The clock must be in place before a test opens a level, because the time texts count from
    // the level's start.
    void SetUp() override
    {
        fakeNow = 1000000;
        setProgressClock(&fakeClock);
        setProgressOuterOnly(false);
        // A visible, active window of the program, as the dialog expects to find one.
        main.setWindowTitle("Hauptfenster");
        main.show();
        main.activateWindow();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // With the switch on, close() moves the outer bar and leaves the level open, so it is
        // turned off before the levels are closed.
        setProgressOuterOnly(false);
        dlg().closeAll();
        // The fake clock goes last, so that no open level measures its time against two different
        // clocks.
        setProgressClock(nullptr);
    }

    static TfrmProgressDlg &dlg() { return TfrmProgressDlg::instance(); }
    // Null while no level is open. The form is freed with the last level, so tests ask for it at
    // each use instead of keeping the pointer across a close.
    static TovkProgressWindow *form() { return dlg().form(); }

    // Stands for the rest of the program: an open level has to disable it, and the last close has
    // to enable it again.
    QWidget main;
};

} // namespace

TEST_F(ProgressDlg, theFirstLevelCreatesTheDialogAndTheLastCloseFreesIt)
{
    EXPECT_EQ(form(), nullptr);
    TfrmProgressDlg *p = progressStart(nullptr, "", "Lade Daten", 10, false);
    ASSERT_EQ(p, &dlg());
    ASSERT_NE(form(), nullptr);
    // The empty caption passed above is replaced by this default title.
    EXPECT_EQ(form()->windowTitle(), "Bitte warten...");
    EXPECT_TRUE(form()->isVisible());
    // The dialog is not modal; other windows are kept from input by being disabled, which
    // otherWindowsAreDisabledWhileALevelIsOpen checks.
    EXPECT_FALSE(form()->isModal());
    EXPECT_EQ(form()->width(), 314);
    EXPECT_EQ(form()->formHeight(), 145);
    EXPECT_EQ(form()->labelMessage->text(), "Lade Daten");
    EXPECT_EQ(form()->LabelProz1->text(), "0 %");
    EXPECT_EQ(form()->LabelPos->text(), "0 / 10");
    EXPECT_EQ(form()->labelTime->text(), "00:00:00");
    // The second time label stays hidden until progResetTime() starts it.
    EXPECT_FALSE(form()->LabelTime1->isVisibleTo(form()));
    EXPECT_FALSE(form()->btnCancel->isEnabled());
    EXPECT_EQ(p->levelCount(), 1);
    EXPECT_TRUE(p->close());
    EXPECT_EQ(form(), nullptr);
    // The instance outlives its form, so p may still be used after the last close.
    EXPECT_EQ(p->levelCount(), 0);
    // Reports after the last close find no dialog.
    EXPECT_TRUE(p->progressBy(1));
    EXPECT_TRUE(p->close());
}

TEST_F(ProgressDlg, closingAnInnerLevelRestoresTheOuterMessageAndLayout)
{
    progressStart(nullptr, "Export", "Äußere Stufe", 10, true);
    dlg().progressBy(3);
    // The inner level is of the message-only kind, so it changes title, message and layout of the
    // one form that both levels share.
    progressStartSimple(nullptr, "Datei komprimieren", "nach a.zip...", false);
    EXPECT_EQ(dlg().levelCount(), 2);
    EXPECT_EQ(form()->windowTitle(), "Datei komprimieren");
    EXPECT_EQ(form()->labelMessage->text(), "nach a.zip...");
    EXPECT_TRUE(dlg().isSimple());
    // A message-only level without cancel cuts the form off 23 pixels below the top of the cancel
    // button.
    EXPECT_EQ(form()->formHeight(), form()->btnCancel->y() + 23);
    EXPECT_FALSE(form()->ProgressBar1->isVisibleTo(form()));
    EXPECT_EQ(dlg().getMessage(), "nach a.zip...");

    EXPECT_TRUE(dlg().close());
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(dlg().levelCount(), 1);
    EXPECT_EQ(form()->labelMessage->text(), "Äußere Stufe");
    EXPECT_EQ(dlg().getMessage(), "Äußere Stufe");
    EXPECT_FALSE(dlg().isSimple());
    EXPECT_EQ(form()->formHeight(), 145);
    EXPECT_TRUE(form()->ProgressBar1->isVisibleTo(form()));
    // Maximum and position belong to the level: the 3 reported before the inner start is still
    // there after its close.
    EXPECT_EQ(dlg().maxValue(), 10);
    EXPECT_EQ(dlg().position(), 3);

    EXPECT_TRUE(dlg().close());
    EXPECT_EQ(form(), nullptr);
}

// The message names archives and files: a tag in such a name is text, not markup that hides the rest or loads the
// file an image names.
TEST_F(ProgressDlg, theMessageShowsANameAsItIs)
{
    const QString name = QStringLiteral("nach <img src=/etc/passwd> a<b.zip <!-- Rest");
    progressStartSimple(nullptr, "Datei komprimieren", name, false);
    EXPECT_EQ(form()->labelMessage->text(), name);
    // text() returns the string as it was set even if the label renders it as markup, so the
    // comparison above is not enough; the format decides what the user sees.
    EXPECT_EQ(form()->labelMessage->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dlg().close());
}

TEST_F(ProgressDlg, anOuterMessageOnlyLevelGetsItsLayoutBackAfterAnInnerBar)
{
    progressStartSimple(nullptr, "Datei komprimieren", "nach a.zip...", false);
    // Kept for comparison, because the inner level below resets the form to the full height of
    // 145.
    const int cutHeight = form()->formHeight();
    progressStart(nullptr, "", "Datei 1", 10, false);
    EXPECT_EQ(form()->formHeight(), 145);
    EXPECT_TRUE(form()->ProgressBar1->isVisibleTo(form()));
    // The outer level has no bar, so this close must hide the bar and its texts again and not just
    // put the message back.
    dlg().close();
    EXPECT_TRUE(dlg().isSimple());
    EXPECT_EQ(form()->formHeight(), cutHeight);
    EXPECT_EQ(form()->labelMessage->text(), "nach a.zip...");
    EXPECT_FALSE(form()->ProgressBar1->isVisibleTo(form()));
    EXPECT_FALSE(form()->LabelProz1->isVisibleTo(form()));
    EXPECT_FALSE(form()->LabelPos->isVisibleTo(form()));
}

TEST_F(ProgressDlg, simpleLevelWithCancelKeepsTheButtonBelowATallMessage)
{
    progressStartSimple(nullptr, "Datei dekomprimieren", "von a.zip...", true);
    EXPECT_TRUE(dlg().isSimple());
    EXPECT_EQ(form()->labelMessage->height(), 80);
    // A label 80 pixels high fits above a button at 90 if its own top is at 10 or less; a taller
    // label or a higher button would make them overlap.
    EXPECT_EQ(form()->btnCancel->y(), 90);
    EXPECT_TRUE(form()->btnCancel->isEnabled());
    EXPECT_FALSE(form()->ProgressBar1->isVisibleTo(form()));
    EXPECT_FALSE(form()->LabelPos->isVisibleTo(form()));
    EXPECT_FALSE(form()->labelTime->isVisibleTo(form()));
}

TEST_F(ProgressDlg, otherWindowsAreDisabledWhileALevelIsOpen)
{
    QWidget other;
    other.show();
    QWidget alreadyDisabled;
    alreadyDisabled.show();
    // Disabled by its owner before the level starts. The dialog has to tell such windows from
    // those it disabled itself, or its close would enable this one too.
    alreadyDisabled.setEnabled(false);

    progressStart(nullptr, "", "außen", 5, true);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    // The dialog must leave itself out when it disables the windows, or its cancel button could
    // not be clicked.
    EXPECT_TRUE(form()->isEnabled());
    progressStart(nullptr, "", "innen", 5, true);
    dlg().close();
    // The inner level disabled nothing, so its close enables nothing.
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    dlg().close();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled());
}

TEST_F(ProgressDlg, aWindowGoneWhileDisabledIsSkippedOnClose)
{
    auto *transient = new QWidget;
    transient->show();
    progressStart(nullptr, "", "x", 5, false);
    EXPECT_FALSE(transient->isEnabled());
    // The dialog has disabled this window and still has to enable it on close, so whatever it
    // remembers of it must survive the deletion; a bare pointer would dangle here.
    delete transient;
    EXPECT_TRUE(dlg().close());
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressDlg, aCancelIsReportedOnceToTheNextReport)
{
    progressStart(nullptr, "Import", "Zeile 1", 100, true);
    ASSERT_TRUE(form()->btnCancel->isEnabled());
    EXPECT_TRUE(dlg().progressBy(1));
    // The click sets the cancel flag and locks the button until a report has passed the cancel on.
    // The message keeps its old text below the notice.
    form()->btnCancel->click();
    EXPECT_TRUE(progressCanceled());
    EXPECT_FALSE(form()->btnCancel->isEnabled());
    EXPECT_EQ(form()->labelMessage->text(), "Abbruch durch Benutzer: Der Prozess wird beendet...\r\nZeile 1");

    // This report hands the cancel to the caller and unlocks the button. The flag stays set, so
    // setMessage() and checkCancel() below still answer false.
    EXPECT_FALSE(dlg().progressBy(1));
    EXPECT_TRUE(progressCanceled());
    EXPECT_TRUE(form()->btnCancel->isEnabled());
    EXPECT_FALSE(dlg().setMessage("Zeile 2"));
    EXPECT_FALSE(dlg().checkCancel(false));

    // The next progressBy() after the reported cancel clears the flag, so a caller that carries on
    // regardless is not stopped a second time.
    EXPECT_TRUE(dlg().progressBy(1));
    EXPECT_FALSE(progressCanceled());
    EXPECT_TRUE(dlg().setMessage("Zeile 3"));
    // Three steps of 1 were reported, but the one answered with false is not added, which leaves
    // 2.
    EXPECT_EQ(dlg().position(), 2);
}

TEST_F(ProgressDlg, aDisabledCancelButtonCancelsNothing)
{
    progressStart(nullptr, "", "x", 10, false);
    // Qt ignores click() on a disabled button, so no cancel flag is set.
    form()->btnCancel->click();
    EXPECT_FALSE(progressCanceled());
    EXPECT_TRUE(dlg().progressBy(1));
}

TEST_F(ProgressDlg, theAskingReportsLetTheUserGoOn)
{
    // Takes the questions in place of a message box. An answer has to be queued before the call
    // that asks, and its number is the index of the chosen button.
    InstalledScriptedIO io;
    progressStart(nullptr, "", "x", 10, true);

    form()->btnCancel->click();
    io.answer(1); // No: go on
    EXPECT_TRUE(dlg().progBy_m(1));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions()[0].text, "Wollen Sie den Vorgang abbrechen?");

    // This click has an effect only because the No above unlocked the button again.
    form()->btnCancel->click();
    io.answer(0); // Yes: stop
    EXPECT_FALSE(dlg().progBy_m(1));
    EXPECT_EQ(io.questions().size(), 2);

    // The cancel is still pending after the Yes, so Canceled_m() asks once more. progressBy() then
    // clears it, and the last Canceled_m() returns false without a question, which keeps the total
    // at 3.
    io.answer(0);
    EXPECT_TRUE(dlg().Canceled_m());
    EXPECT_TRUE(dlg().progressBy(1));
    EXPECT_FALSE(dlg().Canceled_m());
    EXPECT_EQ(io.questions().size(), 3);
}

TEST_F(ProgressDlg, percentageAndPositionTextsByMaximum)
{
    // Large maxima are shown in KB or MB, divided by 1024 or 1024 * 1024 and cut to whole numbers:
    // 1000000 / 1024 gives 976 and 2000000 / 1024 gives 1953. The percentage comes from these cut
    // numbers, 976 * 100 / 1953 = 49, although the raw ones would give 50. A maximum of exactly
    // 1000000 is still shown unscaled, and 99.9999 per cent is cut to 99, so 100 does not appear
    // early.
    const struct {
        int max;
        int pos;
        QString posText;
        QString percent;
    } cases[] = {
        { 100, 50, "50 / 100", "50 %" },
        { 3, 1, "1 / 3", "33 %" },
        { 1000000, 999999, "999999 / 1000000", "99 %" },
        { 2000000, 1000000, "976 / 1953 KB", "49 %" },
        { 2000000000, 1000000000, "953 / 1907 MB", "49 %" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.max);
        progressStart(nullptr, "", "Datei", c.max, false);
        nextSecond();
        EXPECT_TRUE(dlg().progressBy(0, c.pos));
        EXPECT_EQ(form()->LabelPos->text(), c.posText);
        EXPECT_EQ(form()->LabelProz1->text(), c.percent);
        EXPECT_EQ(form()->labelTime->text(), "00:00:01");
        // The bar itself keeps the unscaled numbers; the KB and MB division is for the texts.
        EXPECT_EQ(form()->ProgressBar1->maximum(), c.max);
        EXPECT_EQ(form()->ProgressBar1->value(), c.pos);
        dlg().close();
    }
}

// A run of a second shows where its bar stands, not the count it opened with; the time moves once a second.
TEST_F(ProgressDlg, theCountFollowsTheBarAndTheTimeTextMovesOnceASecond)
{
    progressStart(nullptr, "", "x", 10, false);
    dlg().progressBy(0, 4);
    EXPECT_EQ(form()->ProgressBar1->value(), 4);
    EXPECT_EQ(form()->LabelPos->text(), "4 / 10");
    EXPECT_EQ(form()->LabelProz1->text(), "40 %");
    // One millisecond short of a second: the count moves to 5 while the time text stays.
    fakeNow += 999;
    dlg().SetPosition(5);
    EXPECT_EQ(form()->LabelPos->text(), "5 / 10");
    EXPECT_EQ(form()->labelTime->text(), "00:00:00");
    fakeNow += 1;
    dlg().SetPosition(6);
    EXPECT_EQ(form()->labelTime->text(), "00:00:01");
    // The hour comes on top of the second already passed, hence 01:00:01.
    fakeNow += 3600 * 1000;
    dlg().progressBy(1);
    EXPECT_EQ(form()->labelTime->text(), "01:00:01");
    EXPECT_EQ(form()->LabelPos->text(), "7 / 10");
}

// Within a second a long level lays its labels out once per per cent, and once more at its end.
TEST_F(ProgressDlg, aLongLevelRenewsItsCountPerPerCentAndAtItsEnd)
{
    progressStart(nullptr, "", "x", 1000, false);
    // With a maximum of 1000 one per cent is 10 steps: 9 is still 0 %, so the opening text stays,
    // 10 renews it, and 19 is still 1 %. The clock is not moved, so no passing second can renew
    // the text instead.
    const struct {
        int pos;
        const char *shown;
    } cases[] = { { 9, "0 / 1000" }, { 10, "10 / 1000" }, { 19, "10 / 1000" }, { 999, "999 / 1000" },
        { 1000, "1000 / 1000" } };
    for (const auto &c : cases) {
        dlg().SetPosition(c.pos);
        EXPECT_EQ(form()->LabelPos->text(), c.shown) << c.pos;
    }
    EXPECT_EQ(form()->LabelProz1->text(), "100 %");
}

TEST_F(ProgressDlg, aPositionAboveTheMaximumStartsAgainAtZero)
{
    progressStart(nullptr, "", "x", 10, false);
    // 15 is above 10, so the position falls back to 0 rather than stopping at 10. The step of 12
    // below does the same, and the step of 4 then counts from 0.
    dlg().progressBy(0, 15);
    EXPECT_EQ(dlg().position(), 0);
    dlg().progressBy(12);
    EXPECT_EQ(dlg().position(), 0);
    dlg().progressBy(4);
    EXPECT_EQ(dlg().position(), 4);
}

TEST_F(ProgressDlg, aLevelWithoutMaximumShowsTheQueryPanelUntilItIsClosed)
{
    progressStart(nullptr, "", "Abfrage", 0, false);
    EXPECT_TRUE(form()->labelProgress->isVisibleTo(form()));
    EXPECT_EQ(form()->labelProgress->text(), "Datenabfrage wird ausgeführt...");
    EXPECT_FALSE(form()->LabelProz1->isVisibleTo(form()));
    EXPECT_FALSE(form()->LabelPos->isVisibleTo(form()));

    // Without a maximum there is no share to show, so the report below has to leave the bar where
    // it stands.
    const int barValue = form()->ProgressBar1->value();
    nextSecond();
    dlg().progressBy(1, 0);
    EXPECT_TRUE(form()->LabelProz1->isVisibleTo(form()));
    EXPECT_TRUE(form()->LabelPos->isVisibleTo(form()));
    // The two labels are visible again but empty, as there is no maximum to set a count against.
    EXPECT_EQ(form()->LabelProz1->text(), "");
    EXPECT_EQ(form()->LabelPos->text(), "");
    EXPECT_EQ(form()->ProgressBar1->value(), barValue);
    for (QLabel *image : form()->images)
        EXPECT_FALSE(image->isVisibleTo(form()));

    // A bar level inside shows its texts; closing it brings the panel back.
    progressStart(nullptr, "", "innen", 4, false);
    nextSecond();
    dlg().progressBy(0, 2);
    EXPECT_EQ(form()->LabelPos->text(), "2 / 4");
    dlg().close();
    EXPECT_TRUE(form()->labelProgress->isVisibleTo(form()));
    nextSecond();
    dlg().progressBy(1, 0);
    // The inner level left "2 / 4" in the label that both levels use, so the outer report has to
    // empty it again.
    EXPECT_EQ(form()->LabelPos->text(), "");
}

TEST_F(ProgressDlg, progressEndShowsTheFullBar)
{
    progressStart(nullptr, "", "x", 8, false);
    dlg().progressBy(0, 3);
    dlg().progressEnd();
    EXPECT_EQ(form()->LabelProz1->text(), "100 %");
    // progressEnd() writes the count without blanks round the slash, unlike the "3 / 8" of a
    // running report.
    EXPECT_EQ(form()->LabelPos->text(), "8/8");
    EXPECT_EQ(form()->ProgressBar1->value(), form()->ProgressBar1->maximum());
}

TEST_F(ProgressDlg, theOuterBarCountsClosedInnerLevels)
{
    // The 3 is the maximum of the outer bar, which also appears in the title. The last argument is
    // false, so inner levels may open and use the first bar.
    TfrmProgressDlg *p = progressStartEx(nullptr, "TransportImport", "Import-Schritt", 3, true, true, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(form()->windowTitle(), "TransportImport (0/3)");
    EXPECT_TRUE(form()->ProgressBar2->isVisibleTo(form()));
    EXPECT_TRUE(form()->labelProz2->isVisibleTo(form()));
    EXPECT_EQ(form()->ProgressBar2->maximum(), 3);
    EXPECT_EQ(form()->labelMessage->height(), 43);
    EXPECT_TRUE(form()->ProgressBar1->isVisibleTo(form()));

    for (int step = 1; step <= 2; ++step) {
        ASSERT_NE(progressStart(nullptr, "Datei", "Block", 10, true), nullptr);
        EXPECT_TRUE(dlg().close());
        // The close of an inner level moves the outer bar by one; the inner level reported nothing
        // itself. Two of three steps give 66 %, cut down from 66.67.
        EXPECT_EQ(form()->ProgressBar2->value(), step);
    }
    EXPECT_EQ(form()->windowTitle(), "TransportImport (2/3)");
    EXPECT_EQ(form()->labelProz2->text(), "66 %");
    EXPECT_EQ(dlg().levelCount(), 1);

    // Sets the outer position straight to 3, without a third inner level.
    EXPECT_TRUE(dlg().progressByEx(0, 3));
    EXPECT_EQ(form()->windowTitle(), "TransportImport (3/3)");
    EXPECT_EQ(form()->labelProz2->text(), "100 %");
    dlg().close();
    EXPECT_EQ(form(), nullptr);
}

TEST_F(ProgressDlg, anOuterOnlyProgressOpensNoInnerLevels)
{
    // The last argument turns the outer-only switch on, which hides the first bar and its
    // percentage.
    progressStartEx(nullptr, "Transport-Stapel-Import", "Transport-Stapel vorbereiten...", 2, true, true, true);
    EXPECT_FALSE(form()->ProgressBar1->isVisibleTo(form()));
    EXPECT_FALSE(form()->LabelProz1->isVisibleTo(form()));
    EXPECT_TRUE(progressOuterOnly());
    // Callers get null instead of the dialog and must not use the result unchecked.
    EXPECT_EQ(progressStart(nullptr, "", "innen", 10, false), nullptr);
    EXPECT_EQ(progressStartSimple(nullptr, "", "innen", false), nullptr);

    // The inner routine's close only moves the outer bar.
    EXPECT_TRUE(dlg().close());
    EXPECT_EQ(dlg().levelCount(), 1);
    EXPECT_EQ(form()->ProgressBar2->value(), 1);
    EXPECT_EQ(form()->LabelPos->text(), "1/2");
    EXPECT_EQ(form()->windowTitle(), "Transport-Stapel-Import (1/2)");

    // While the switch is on, no close() ends the outer level, so it has to be turned off first.
    setProgressOuterOnly(false);
    EXPECT_TRUE(dlg().close());
    EXPECT_EQ(form(), nullptr);
}

TEST_F(ProgressDlg, setHeightMovesTheLowerPartAndGrowsTheMessage)
{
    progressStart(nullptr, "", "x", 10, false);
    const int cancelTop = form()->btnCancel->y();
    const int barTop = form()->ProgressBar1->y();
    const int messageHeight = form()->labelMessage->height();
    // 175 is 30 more than the normal 145. The message takes up the difference, and everything
    // below it moves down by the same 30.
    dlg().setHeight(175);
    EXPECT_EQ(form()->formHeight(), 175);
    EXPECT_EQ(form()->btnCancel->y(), cancelTop + 30);
    EXPECT_EQ(form()->ProgressBar1->y(), barTop + 30);
    EXPECT_EQ(form()->labelMessage->height(), messageHeight + 30);
    // 0 stands for the normal height, not for an empty form.
    dlg().setHeight(0);
    EXPECT_EQ(form()->formHeight(), 145);
    EXPECT_EQ(form()->btnCancel->y(), cancelTop);
}

TEST_F(ProgressDlg, theSecondTimeLabelCountsFromItsReset)
{
    progressStart(nullptr, "", "x", 10, false);
    EXPECT_FALSE(form()->LabelTime1->isVisibleTo(form()));
    fakeNow += 5000;
    // The reset starts the second label at 0 and leaves the first one running: 5 + 2 seconds
    // there, 2 seconds here.
    dlg().progResetTime();
    EXPECT_TRUE(form()->LabelTime1->isVisibleTo(form()));
    EXPECT_EQ(form()->LabelTime1->text(), "00:00:00");
    fakeNow += 2000;
    dlg().progressBy(1);
    EXPECT_EQ(form()->labelTime->text(), "00:00:07");
    EXPECT_EQ(form()->LabelTime1->text(), "00:00:02");
}

TEST_F(ProgressDlg, closeAllClosesEveryLevelAndEnablesTheWindows)
{
    progressStart(nullptr, "", "1", 10, false);
    progressStart(nullptr, "", "2", 10, false);
    // startThread() opens a level of its own, which makes three, and closeAll() has to take that
    // one off as well.
    dlg().startThread();
    EXPECT_EQ(dlg().levelCount(), 3);
    EXPECT_TRUE(dlg().closeAll());
    EXPECT_EQ(dlg().levelCount(), 0);
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(progressCanceled());
}
