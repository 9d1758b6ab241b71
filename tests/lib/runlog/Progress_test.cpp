// The progress and its manager without a window: counting, cancelling, the shared settings and the list.
#include "lib/dialogs/ProgressForm.h"
#include "lib/dialogs/WinProgressManager.h"
#include "lib/runlog/Progress.h"
#include "platform/core/Exception.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the registered progress right away, as a nested progress is driven.
class DirectManager : public TProgressManager {
public:
    // Works on the progress registered last. TProgress::Run has registered its progress by then,
    // so in a nested run this is the inner one. The call returns only when that progress has
    // ended, which lets the tests look at the result right after Run.
    void Run() override
    {
        ++runs;
        DriveProgress(GetProgressByIndex(GetProgressCount() - 1));
    }
    void UpdateGUI() override { ++updates; }

    // Stays 0 when a progress refuses to run, which tells a refusal from a run without steps.
    int runs = 0;
    int updates = 0;
};

// Fixture with one manager per test. Progresses from make() are locals of the test body, so they
// are freed before the manager and take themselves off its list.
class Progress : public ::testing::Test {
protected:
    std::unique_ptr<TProgress> make() { return std::make_unique<TProgress>(nullptr, &manager); }

    DirectManager manager;
};

} // namespace

TEST_F(Progress, aCountFromMinToMaxRunsEveryStepOnceAndEndsDone)
{
    struct Case {
        int min, max, stepWidth, steps;
    };
    // Both ends count: the steps are (max - min) / stepWidth, rounded down, plus one. 0 to 10
    // gives 11; 0 to 9 with width 5 runs at 0 and 5 and ends at 10, so 2; 1 to 1 still runs once.
    for (const Case &c : { Case { 0, 10, 1, 11 }, Case { 5, 7, 1, 3 }, Case { 1, 1, 1, 1 }, Case { 0, 9, 5, 2 } }) {
        auto progress = make();
        int steps = 0;
        progress->Init("Titel", "Info", c.max, [&steps](TProgress *) { ++steps; });
        // Setting the minimum also moves Pos to it, so the count for 5 to 7 starts at 5 and not at
        // 0.
        progress->setMin(c.min);
        progress->setStepWidth(c.stepWidth);
        progress->setAutoIncPos(true);
        progress->Run();
        EXPECT_EQ(steps, c.steps) << c.min << ".." << c.max;
        EXPECT_EQ(progress->StatusCode(), pscDone);
        EXPECT_FALSE(progress->IsRunning());
    }
}

TEST_F(Progress, aCallbackWithoutAutoIncPosIsCalledOnceAndMovesPosItself)
{
    auto progress = make();
    int steps = 0;
    // Without setAutoIncPos the callback is the whole work and not one step of it. When it returns
    // the progress is done, although Pos is at 50 of 100.
    progress->Init("", "", 100, [&steps](TProgress *p) {
        ++steps;
        for (int i = 0; i < 50; ++i)
            p->IncPos();
    });
    progress->Run();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(progress->Pos(), 50);
    EXPECT_EQ(progress->StatusCode(), pscDone);
}

TEST_F(Progress, aStepThatSetsErrorOrCancelsStopsTheCount)
{
    // Cancel takes an error as well as a cancel. The third of eleven possible steps is the last,
    // and the code given stays as the final status instead of being replaced by pscDone.
    for (TProgressStatusCode code : { pscError, pscCancel }) {
        auto progress = make();
        int steps = 0;
        progress->Init("", "", 10, [&](TProgress *p) {
            if (++steps == 3)
                p->Cancel(code);
        });
        progress->setAutoIncPos(true);
        progress->Run();
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(progress->StatusCode(), code);
    }
}

TEST_F(Progress, settingMinMovesPosAndAPositionPastMaxEndsTheProgress)
{
    auto progress = make();
    progress->setMax(20);
    progress->setMin(4);
    EXPECT_EQ(progress->Pos(), 4);
    // No callback is set, so this run leaves Pos at 4.
    progress->Run();
    // The run has ended, so the status is set back to running for IncPos to have something to end.
    progress->setStatusCode(pscRunning);
    // 4 + 16 = 20 is the maximum itself and still belongs to the range; only the next increment,
    // to 21, ends the progress.
    EXPECT_EQ(progress->IncPos(16), pscRunning);
    EXPECT_EQ(progress->IncPos(), pscDone);
    EXPECT_EQ(progress->Pos(), 21);
    EXPECT_GT(manager.updates, 0);
}

TEST_F(Progress, positionsOutsideTheRangeGiveInternalWarnings)
{
    DebugLogCapture monitor;
    auto progress = make();
    progress->setMax(5);
    // One past the maximum is where a count of width 1 ends, so 6 with a maximum of 5 gives no
    // warning. 7 does, and so does -1, below the minimum of 0.
    progress->setPos(6);
    EXPECT_TRUE(monitor.lines().isEmpty());
    progress->setPos(-1);
    progress->setPos(7);
    const QStringList lines = monitor.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].contains("TProgress.CheckPos: Die Position des Fortschrittsbalken ist kleiner als der Minimumswert."));
    EXPECT_TRUE(
        lines[1].contains("TProgress.CheckPos: Die Position des Fortschrittsbalken ist größer als der Maximumswert."));
    // An open-end progress has no range to check.
    auto open = make();
    // Position 100 neither ends an open-end progress nor adds a line to the log: the status stays
    // pscInit and the two lines from above remain the only ones.
    open->InitOpenEnd("", "", nullptr);
    open->setPos(100);
    EXPECT_EQ(open->StatusCode(), pscInit);
    EXPECT_TRUE(open->TextOnly());
    EXPECT_EQ(monitor.lines().size(), 2);
}

TEST_F(Progress, runRefusesAMaxBelowMinAndANegativeLevel)
{
    auto progress = make();
    progress->setMin(5);
    progress->setMax(4);
    // setMax took the 4 below the minimum of 5 without complaint; the range is checked in Run, so
    // the setters may pass through an invalid range on the way.
    EXPECT_EQ(exceptionMessageOf([&] { progress->Run(); }),
        "TProgress.SetMax: Der Maximumswert darf nicht kleiner als der Minimumswert sein.");
    EXPECT_EQ(exceptionMessageOf([&] { progress->setLevel(-1); }),
        "TProgress.SetLevel: Der Level-Wert darf nicht kleiner Null sein.");
    // The refused value is not stored.
    EXPECT_EQ(progress->Level(), 0);
    // The range check comes before the progress is registered and the manager started, so a
    // refused run leaves nothing in the list.
    EXPECT_EQ(manager.runs, 0);
    EXPECT_EQ(manager.GetProgressCount(), 0);
}

TEST_F(Progress, onlyStoppingCodesCancel)
{
    auto progress = make();
    struct Case {
        TProgressStatusCode code;
        const char *cancel;
        const char *cancelAll;
    };
    const Case cases[] = {
        { pscRunning, "TProgress.Cancel: \"Running\" ist kein gültiger ErrorCode für einen Abbruch.",
            "TProgress.CancelAll: \"Running\" ist kein gültiger ErrorCode für einen Abbruch." },
        { pscDone, "TProgress.Cancel: \"Done\" ist kein gültiger ErrorCode für einen Abbruch.",
            "TProgress.CancelAll: \"Done\" ist kein gültiger ErrorCode für einen Abbruch." },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(exceptionMessageOf([&] { progress->Cancel(c.code); }), QString::fromUtf8(c.cancel));
        EXPECT_EQ(exceptionMessageOf([&] { progress->CancelAll(c.code); }), QString::fromUtf8(c.cancelAll));
    }
    EXPECT_EQ(exceptionMessageOf([&] { manager.CancelAll(pscDone); }),
        "TProgressManager.Cancel: \"Done\" ist kein gültiger ErrorCode für einen Abbruch.");
    // A refused code changes neither the progress nor the manager.
    EXPECT_EQ(progress->StatusCode(), pscInit);
    EXPECT_EQ(manager.StatusCode(), pscRunning);
}

TEST_F(Progress, cancelAllStopsTheManagerAndEveryRegisteredProgress)
{
    auto outer = make();
    auto inner = make();
    int innerSteps = 0;
    outer->Init("", "", 10, [&](TProgress *) {
        // inner is set up and run inside a step of outer, so both are registered when the cancel
        // comes.
        inner->Init("", "", 10, [&](TProgress *p) {
            // The call on the inner progress goes to the manager, which passes the code to outer
            // as well. Cancel instead of CancelAll would concern this progress alone.
            if (++innerSteps == 2)
                p->CancelAll(pscCancel);
        });
        inner->setAutoIncPos(true);
        inner->Run();
    });
    outer->setAutoIncPos(true);
    outer->Run();
    EXPECT_EQ(innerSteps, 2);
    EXPECT_EQ(outer->StatusCode(), pscCancel);
    EXPECT_EQ(inner->StatusCode(), pscCancel);
    // The step in which the cancel came is still counted: Pos goes from 0 to 1, and then outer
    // stops.
    EXPECT_EQ(outer->Pos(), 1);
    EXPECT_EQ(manager.StatusCode(), pscCancel);
    EXPECT_FALSE(manager.IsRunning());
}

// A work that goes on after a cancel runs its count to the end.
TEST_F(Progress, resumeTakesBackACancel)
{
    auto work = make();
    int steps = 0;
    work->Init("", "", 5, [&](TProgress *p) {
        if (++steps == 2) {
            p->CancelAll(pscCancel);
            EXPECT_EQ(p->StatusCode(), pscCancel);
            // Resume has to come before the step returns, because the count looks at the status
            // after each step. It sets both the manager and the registered progress back to
            // running.
            manager.Resume();
            EXPECT_TRUE(p->IsRunning());
        }
    });
    work->setAutoIncPos(true);
    work->Run();
    // 0 to 5 makes six steps, so the cancel in the second one cost none.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(work->StatusCode(), pscDone);
    EXPECT_EQ(manager.StatusCode(), pscRunning);
}

TEST_F(Progress, theFourSharedSettingsReachTheManagerAndEveryRegisteredProgress)
{
    // Set before the progresses are made, because a new progress copies the manager's settings in
    // its constructor.
    manager.setCancelQueryMessage("Abbrechen?");
    auto a = make();
    auto b = make();
    auto loose = make();
    EXPECT_EQ(a->CancelQueryMessage(), "Abbrechen?");
    EXPECT_TRUE(a->CancelQuery());
    EXPECT_TRUE(a->ShowCancelButton());
    EXPECT_FALSE(a->DelayedClose());
    // Registered by hand, without a run, since only registered progresses share later changes.
    manager.AddProgress(a.get());
    manager.AddProgress(b.get());

    // Each setting is changed through one progress only; the other one and the manager must
    // follow.
    a->setDelayedClose(true);
    b->setShowCancelButton(false);
    a->setCancelQuery(false);
    b->setCancelQueryMessage("Wirklich?");
    for (const TProgress *p : { a.get(), b.get() }) {
        EXPECT_TRUE(p->DelayedClose());
        EXPECT_FALSE(p->ShowCancelButton());
        EXPECT_FALSE(p->CancelQuery());
        EXPECT_EQ(p->CancelQueryMessage(), "Wirklich?");
    }
    EXPECT_TRUE(manager.DelayedClose());
    EXPECT_FALSE(manager.ShowCancelButton());
    EXPECT_FALSE(manager.CancelQuery());
    EXPECT_EQ(manager.CancelQueryMessage(), "Wirklich?");
    // A progress that is not registered kept what it took at its creation.
    EXPECT_FALSE(loose->DelayedClose());
    EXPECT_EQ(loose->CancelQueryMessage(), "Abbrechen?");
}

TEST_F(Progress, theListOperationsSayWhatWentWrong)
{
    // An empty list is reported as such before an index is looked at, also for index 0 below.
    EXPECT_EQ(exceptionMessageOf([&] { manager.GetMainProgress(); }),
        "TProgressManager.GetMainProgress: Die Progressliste ist leer.");
    EXPECT_EQ(exceptionMessageOf([&] { manager.GetProgressByIndex(0); }),
        "TProgressManager.GetProgressByIndex: Progressliste ist leer.");
    EXPECT_EQ(
        exceptionMessageOf([&] { manager.AddProgress(nullptr); }), "TProgressManager.AddProgress: Progress ist NIL");
    auto progress = make();
    manager.AddProgress(progress.get());
    EXPECT_EQ(manager.GetMainProgress(), progress.get());
    EXPECT_EQ(exceptionMessageOf([&] { manager.GetProgressByIndex(-1); }),
        "TProgressManager.GetProgressByIndex: Index (-1) darf nicht kleiner Null sein.");
    // Valid indexes run from 0 to the count minus one, so with one progress 1 is already too
    // large.
    EXPECT_EQ(exceptionMessageOf([&] { manager.GetProgressByIndex(1); }),
        "TProgressManager.GetProgressByIndex: Index (1) ist größer als die Länge der Progressliste (1).");
    // RemoveProgress puts its own name before the message of the lookup it uses, so both names
    // appear.
    EXPECT_EQ(exceptionMessageOf([&] { manager.RemoveProgress(3); }),
        "TProgressManager.RemoveProgress: TProgressManager.GetProgressByIndex: Index (3) ist größer als die Länge "
        "der Progressliste (1).");
    // A progress that is not registered is not there to remove.
    auto other = make();
    manager.RemoveProgress(other.get());
    EXPECT_EQ(manager.GetProgressCount(), 1);
    // The literal 0 picks the overload with an index, not the one with a pointer.
    manager.RemoveProgress(0);
    EXPECT_EQ(manager.GetProgressCount(), 0);
    // On an empty list removing by index does nothing, whereas a wrong index in a filled list
    // throws.
    manager.RemoveProgress(0);
}

TEST_F(Progress, aFreedProgressLeavesTheListAndResetFreesWhatIsStillRegistered)
{
    auto gone = make();
    manager.AddProgress(gone.get());
    // The destructor takes the progress off the list, so the manager keeps no dangling pointer.
    gone.reset();
    EXPECT_EQ(manager.GetProgressCount(), 0);

    // Plain new, because Reset deletes what is registered; a unique_ptr here would delete a second
    // time. QPointer becomes null when its object is destroyed, which shows the deletion.
    QPointer<TProgress> first = new TProgress(nullptr, &manager);
    QPointer<TProgress> second = new TProgress(nullptr, &manager);
    manager.AddProgress(first);
    manager.AddProgress(second);
    manager.Reset();
    EXPECT_EQ(manager.GetProgressCount(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(Progress, aManagerFreesWhatIsStillRegisteredAndItsProgressesOutliveIt)
{
    QPointer<TProgress> registered;
    auto unregistered = std::make_unique<TProgress>();
    {
        // The block ends the manager's life before that of the two pointers outside it.
        DirectManager local;
        registered = new TProgress(nullptr, &local);
        local.AddProgress(registered);
        unregistered = std::make_unique<TProgress>(nullptr, &local);
    }
    EXPECT_TRUE(registered.isNull());
    // The manager cleared the pointer to itself in the progress it did not own, so a later Run
    // gives a clear exception instead of using a dead object.
    EXPECT_EQ(unregistered->Manager(), nullptr);
    EXPECT_EQ(exceptionMessageOf([&] { unregistered->Run(); }), "TProgress.Run: Es gibt keinen Progress-Manager.");
}

TEST(ProgressManagerGlobal, existsFromCreateToFreeOnlyOnce)
{
    // Needs a process in which no global manager exists yet, and leaves it that way for other
    // tests.
    EXPECT_TRUE(MyProgressManager.isNull());
    EXPECT_EQ(
        exceptionMessageOf(FreeProgressManager), "Globales Objekt \"MyProgressManager\" wurde bereits freigegeben.");
    CreateProgressManager();
    ASSERT_FALSE(MyProgressManager.isNull());
    EXPECT_NE(qobject_cast<TWinProgressManager *>(MyProgressManager.data()), nullptr);
    EXPECT_EQ(
        exceptionMessageOf(CreateProgressManager), "Globales Objekt \"MyProgressManager\" wurde bereits erzeugt.");
    // The default constructor takes the global manager. This progress is on the stack and must not
    // be registered, since freeing the manager deletes registered ones.
    TProgress progress;
    EXPECT_EQ(progress.Manager(), MyProgressManager.data());
    FreeProgressManager();
    EXPECT_TRUE(MyProgressManager.isNull());
}

TEST(ProgressTexts, percentOfABar)
{
    struct Case {
        int position, minimum, maximum;
        const char *text;
    };
    // The percentage is (position - minimum) * 100 / (maximum - minimum), rounded down: 5 of 11 is
    // 45, and 7 in 5 to 8 is 2 of 3, so 66. An empty range gives 0% instead of a division by zero.
    // In the last case the position is outside too, but the reversed range is reported first.
    const Case cases[] = {
        { 0, 0, 11, "0%" },
        { 5, 0, 11, "45%" },
        { 11, 0, 11, "100%" },
        { 7, 5, 8, "66%" },
        { 3, 3, 3, "0%" },
        { -1, 0, 10, "Fehler bei der Prozentberechnung: Die Position darf nicht kleiner als das Minimum sein!" },
        { 12, 0, 11, "Fehler bei der Prozentberechnung: Die Position darf nicht größer als das Maximum sein!" },
        { 5, 6, 4, "Fehler bei der Prozentberechnung: Das Minimum darf nicht größer als das Maximum sein!" },
    };
    for (const Case &c : cases) {
        QString text;
        // The message of an exception is compared like a result, so one table covers both
        // outcomes.
        try {
            text = ProgressPercentText(c.position, c.minimum, c.maximum);
        } catch (const Exception &e) {
            text = e.message();
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.position << " " << c.minimum << " " << c.maximum;
    }
}

TEST(ProgressTexts, countOfAProgressIsItsStepOfItsSteps)
{
    TProgress progress(nullptr, nullptr);
    progress.setMax(12);
    progress.setMin(3);
    progress.setPos(5);
    // Both numbers count from one: position 5 from minimum 3 is step 5 - 3 + 1 = 3, and 3 to 12
    // has 12 - 3 + 1 = 10 steps.
    EXPECT_EQ(ProgressCountText(&progress), "3/10");
}
