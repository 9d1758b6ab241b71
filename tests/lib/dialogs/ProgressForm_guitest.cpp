// The modal progress window driving the step callbacks: counts, the nested second bar, cancel, raising steps and
// the delayed close. The user's answers come from the scripted service; buttons are pressed from the callbacks
// or from a timer while the window is up.
#include "lib/dialogs/ProgressForm.h"
#include "lib/dialogs/WinProgressManager.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// What the window showed during one step.
struct Seen {
    // The bar holds the position itself, not a percentage: on a count from 2 to 5 it stands at 3
    // during the second step, while percent reads "25%".
    int barValue = 0;
    QString percent;
    QString partPercent;
    // The place within the enclosing progress, not within the part: it reads "2/3" while a count
    // from 1 to 3 is in its second step, although the part is then in the second of its own four
    // steps.
    QString partPos;
    bool partShown = false;
    QString description;
    QString title;
};

// Run blocks in the window's modal loop, so a test can look at the window or press a button only
// from a step callback or a timer. Once Run has returned, form() is null and only what the
// callbacks saved can still be checked.
class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { CreateProgressManager(); }
    void TearDown() override
    {
        // The manager goes first, so a modal window found after that was left behind by the test
        // and would block the input of the following ones.
        FreeProgressManager();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // The cast gives null for a manager of another class and form() uses the result unchecked, so
    // both may be called only between SetUp and TearDown.
    static TWinProgressManager *manager() { return qobject_cast<TWinProgressManager *>(MyProgressManager.data()); }
    // Null before the window comes up and after it has closed. The polling and watchdog timers
    // therefore test it before use; a step runs with the window up.
    static TfrmProgress *form() { return manager()->Form(); }

    static Seen look()
    {
        TfrmProgress *f = form();
        // The braces fill Seen in the order of its fields, and as five of them are texts, a
        // swapped pair would still compile. isVisibleTo tells whether the bar itself is hidden,
        // independent of whether the form is on screen.
        return { f->barTotal->value(), f->labelTotalPercent->text(), f->labelPart1Percent->text(),
            f->labelPart1Pos->text(), f->barPart1->isVisibleTo(f), f->Description(), f->windowTitle() };
    }

    // Notes the result and the short text with which the window closes.
    void watchClose()
    {
        // Must be called while the window is up, and once for each run, because the connection
        // belongs to this one window.
        TfrmProgress *f = form();
        // With f as context the connection ends together with the window. The label is read inside
        // the signal because the form can no longer be reached once Run has returned.
        QObject::connect(f, &QDialog::finished, f, [this, f](int result) {
            closedWith = result;
            closingText = f->labelShortText->text();
        });
    }

    // Both ends belong to the count: min 2 and max 5 give the four steps 2, 3, 4 and 5. The
    // position moves on by itself, so a step need not set it. The caller owns the progress and
    // decides by its lifetime how long the manager counts it.
    std::unique_ptr<TProgress> counting(int min, int max, std::function<void(TProgress *)> step)
    {
        auto progress = std::make_unique<TProgress>();
        progress->Init("Titel", "Zählen", max, std::move(step));
        progress->setMin(min);
        progress->setAutoIncPos(true);
        return progress;
    }

    InstalledScriptedIO io;
    // No run tested here closes with -1, so a close that went unnoticed fails the comparison.
    int closedWith = -1;
    QString closingText;
};

} // namespace

TEST_F(ProgressWindow, countsFromMinToMaxInAModalWindowAndClosesWithOk)
{
    QList<Seen> seen;
    auto progress = counting(2, 5, [&](TProgress *) {
        // An ASSERT inside a lambda leaves only the lambda: this step ends, but the run and the
        // test go on.
        ASSERT_NE(form(), nullptr);
        EXPECT_TRUE(form()->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), form());
        // Only in the first step, since each further call would add another connection to the same
        // window.
        if (seen.isEmpty())
            watchClose();
        seen.append(look());
    });
    progress->Run();

    // ASSERT, because the checks on seen[1] would otherwise read past the end of a list that is
    // too short.
    ASSERT_EQ(seen.size(), 4);
    QStringList percents;
    for (const Seen &s : seen)
        percents.append(s.percent);
    // A step sees the share completed before it: position 3 gives (3 - 2) / 4 = 25%, and the last
    // step still shows 75%.
    EXPECT_EQ(percents, QStringList({ "0%", "25%", "50%", "75%" }));
    EXPECT_EQ(seen[1].barValue, 3);
    // The brackets hold min, position and max.
    EXPECT_EQ(seen[1].description, "1. Zählen (2/3/5)");
    EXPECT_EQ(seen[1].title, " Titel");
    EXPECT_FALSE(seen[1].partShown);
    EXPECT_EQ(progress->StatusCode(), pscDone);
    EXPECT_EQ(closedWith, mrOk);
    EXPECT_EQ(closingText, "Vorgang erfolgreich abgeschlossen.");
    EXPECT_EQ(form(), nullptr);
}

// Unattended the work starts at once and the window closes without its pause; what it counts and how it closes
// stay as in an attended run.
TEST_F(ProgressWindow, anUnattendedRunCountsAndClosesAsAnAttendedOne)
{
    for (const bool unattended : { false, true }) {
        // Batch mode stays on until BatchEnd after the loop, so the attended pass has to come
        // first.
        if (unattended)
            io.BatchStart();
        QStringList percents;
        auto progress = counting(1, 3, [&](TProgress *) {
            if (percents.isEmpty())
                watchClose();
            percents.append(look().percent);
        });
        progress->Run();
        // The percentage is cut, not rounded: two of three steps are 66.7 and show as "66%".
        EXPECT_EQ(percents, QStringList({ "0%", "33%", "66%" })) << unattended;
        EXPECT_EQ(progress->StatusCode(), pscDone) << unattended;
        EXPECT_EQ(closedWith, mrOk) << unattended;
        EXPECT_EQ(closingText, "Vorgang erfolgreich abgeschlossen.") << unattended;
        EXPECT_EQ(form(), nullptr) << unattended;
    }
    io.BatchEnd();
}

TEST_F(ProgressWindow, aProgressStartedInAStepRunsThereAndShowsInTheSecondBar)
{
    QList<Seen> inner;
    int innerSteps = 0;
    auto outer = counting(1, 3, [&](TProgress *) {
        // The part lives within a single outer step. Its Run returns only when its own count has
        // ended, and the outer position moves on after that.
        auto part = std::make_unique<TProgress>();
        part->Init("Teil", "Datei", 3, [&](TProgress *) {
            ++innerSteps;
            inner.append(look());
        });
        part->setAutoIncPos(true);
        part->Run();
        EXPECT_EQ(part->StatusCode(), pscDone);
    });
    outer->Run();

    // Without setMin the part counts from 0, so 0 to 3 makes four steps, and three outer steps
    // make 12.
    EXPECT_EQ(innerSteps, 12);
    ASSERT_EQ(inner.size(), 12);
    const Seen &second = inner[5]; // the second step of the second part
    EXPECT_TRUE(second.partShown);
    // The part is at position 1 of 0 to 3, with one of four steps done.
    EXPECT_EQ(second.partPercent, "25%");
    EXPECT_EQ(second.partPos, "2/3");
    // Only whole outer steps count here, 1 of 3. Were the part's 25% added in, the total would
    // read 41%.
    EXPECT_EQ(second.percent, "33%");
    EXPECT_EQ(second.description, "1. Zählen (1/2/3)\r\n2. Datei (0/1/3)");
    // The window takes its title from the part that is running, not from the outer progress.
    EXPECT_EQ(second.title, " Teil");
    EXPECT_EQ(outer->StatusCode(), pscDone);
    // The outer progress is still alive and counted; the three parts left the count when they were
    // destroyed.
    EXPECT_EQ(MyProgressManager->GetProgressCount(), 1);
}

TEST_F(ProgressWindow, cancelAsksFirstAndStopsTheWorkOnYes)
{
    struct Case {
        qint32 answer;
        int steps;
        TProgressStatusCode status;
        int result;
        const char *text;
    };
    // Cancel is pressed in the third of ten steps: Yes ends the work right there, No lets it run
    // from 0 through 9.
    const Case cases[] = {
        { ovkIO_AnswerOkYes, 3, pscCancel, mrCancel, "Abbruch durch den Benutzer. Bitte warten..." },
        { ovkIO_AnswerNo, 10, pscDone, mrOk, "Vorgang erfolgreich abgeschlossen." },
    };
    for (const Case &c : cases) {
        // Drops the question noted in the case before, as exactly one is expected per case.
        io.clear();
        io.answer(c.answer);
        int steps = 0;
        auto progress = counting(0, 9, [&](TProgress *) {
            if (++steps == 1)
                watchClose();
            // click() runs its handler before it returns, so the question is asked and answered
            // within the third step and a fourth one depends on the answer.
            if (steps == 3)
                form()->btnCancel->click();
        });
        progress->Run();
        EXPECT_EQ(steps, c.steps) << c.answer;
        EXPECT_EQ(progress->StatusCode(), c.status);
        EXPECT_EQ(closedWith, c.result);
        EXPECT_EQ(closingText, QString::fromUtf8(c.text));
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_EQ(io.questions()[0].text, "Wollen Sie den Vorgang wirklich abbrechen?");
        EXPECT_EQ(io.questions()[0].type, ovkIO_Confirmation);
        EXPECT_EQ(io.questions()[0].buttons, ovkIO_YesNo);
    }
}

// Keys typed ahead reach the window as soon as it is up, before its first tick has started the work: Space on the
// focused "Abbrechen" and the answer to the question. The work does not start and the window closes with Cancel.
TEST_F(ProgressWindow, aCancelBeforeTheWorkBeganClosesTheWindow)
{
    for (const bool query : { true, false }) {
        io.clear();
        if (query)
            io.answer(ovkIO_AnswerOkYes);
        // Both cases expect the same result and text, so leftovers of the first would hide a close
        // missed in the second.
        closedWith = -1;
        closingText.clear();
        int steps = 0;
        auto progress = counting(0, 9, [&](TProgress *) { ++steps; });
        progress->setCancelQuery(query);
        // No step will run here from which the window could be reached. A zero timer fires inside
        // Run's event loop, ahead of the first tick, which is one RunInterval away.
        QTimer::singleShot(0, [this] {
            watchClose();
            activateWindow(form());
            // The test means something only if Space really lands on the button.
            ASSERT_EQ(QApplication::focusWidget(), form()->btnCancel);
            typeWindowKey(form()->btnCancel, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        });
        // A window that stays up is a failure, not a hanging test.
        bool stuck = false;
        // Local to the pass, so it is destroyed and thereby stopped when the run ends in time.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
            // The window may have closed by itself in the meantime. If not, done() ends the modal
            // loop, so that Run returns and the checks below can report the failure.
            stuck = form() != nullptr;
            if (stuck)
                form()->done(mrAbort);
        });
        watchdog.start(2 * TfrmProgress::FinishPause + 10 * TfrmProgress::RunInterval);
        progress->Run();
        EXPECT_FALSE(stuck) << query;
        EXPECT_EQ(steps, 0) << query;
        EXPECT_EQ(progress->StatusCode(), pscCancel) << query;
        EXPECT_EQ(closedWith, mrCancel) << query;
        EXPECT_EQ(closingText, "Abbruch durch den Benutzer. Bitte warten...") << query;
        EXPECT_EQ(io.questions().size(), query ? 1 : 0) << query;
    }
}

// The question stays open over several ticks, as a user takes his time to answer it. The work waits for the
// answer, whether the question came before the first tick or from a step: on Yes it does no further step and the
// run is cancelled, on No it runs to its end and is done.
TEST_F(ProgressWindow, theWorkWaitsWhileTheCancelQuestionIsOpen)
{
    class LingeringIO : public ScriptedIO {
    public:
        qint32 AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons) override
        {
            // The nested loop keeps the timers running while the question is open, so the window's
            // ticks go on arriving for three intervals before the scripted answer is given. Merely
            // sleeping would hold the ticks back too and show nothing about the waiting.
            QEventLoop open;
            QTimer::singleShot(3 * TfrmProgress::RunInterval, &open, &QEventLoop::quit);
            open.exec();
            return ScriptedIO::AskUser(AMessage, ADlgTyp, ADlgButtons);
        }
    } lingering;
    SetIOService(&lingering);
    const struct {
        int askAtStep; // 0: before the first tick
        qint32 answer;
        int steps;
        TProgressStatusCode status;
        int result;
    } cases[] = {
        { 0, ovkIO_AnswerOkYes, 0, pscCancel, mrCancel },
        { 0, ovkIO_AnswerNo, 10, pscDone, mrOk },
        { 3, ovkIO_AnswerOkYes, 3, pscCancel, mrCancel },
        { 3, ovkIO_AnswerNo, 10, pscDone, mrOk },
    };
    for (const auto &c : cases) {
        lingering.clear();
        lingering.answer(c.answer);
        closedWith = -1;
        int steps = 0;
        auto progress = counting(0, 9, [&](TProgress *) {
            // With askAtStep 0 this is never true, because steps is already 1 at the first
            // comparison; the timer below presses the button instead.
            if (++steps == c.askAtStep)
                form()->btnCancel->click();
        });
        // Not from a step, since after a Yes before the first tick none runs.
        QTimer::singleShot(0, [this] { watchClose(); });
        // Between the window coming up and its first tick.
        if (c.askAtStep == 0)
            QTimer::singleShot(TfrmProgress::RunInterval / 2, [] {
                // The first tick is then half an interval away and falls into the open question.
                // Work that did not wait would start counting there.
                if (form())
                    form()->btnCancel->click();
            });
        // A window that stays up is a failure, not a hanging test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (form())
                form()->done(mrAbort);
        });
        // Wider than the limit in the test before, as the open question alone takes three
        // intervals.
        watchdog.start(4 * TfrmProgress::FinishPause + 20 * TfrmProgress::RunInterval);
        progress->Run();
        const std::string name = "step " + std::to_string(c.askAtStep) + ", answer " + std::to_string(c.answer);
        EXPECT_EQ(steps, c.steps) << name;
        EXPECT_EQ(progress->StatusCode(), c.status) << name;
        EXPECT_EQ(closedWith, c.result) << name;
        EXPECT_EQ(lingering.questions().size(), 1) << name;
    }
    // lingering is local to this test, so io must be back in place before it goes. The loop uses
    // EXPECT throughout, which does not leave the function early and skip this line.
    SetIOService(&io);
}

TEST_F(ProgressWindow, cancelWithoutQueryStopsTheNestedProgressToo)
{
    int innerSteps = 0;
    auto outer = counting(0, 4, [&](TProgress *p) {
        // Set on the outer progress only. The inner one leaves its own setting alone, and still no
        // question is asked.
        p->setCancelQuery(false);
        auto inner = std::make_unique<TProgress>();
        inner->Init("", "Teil", 9, [&](TProgress *) {
            if (++innerSteps == 2)
                form()->btnCancel->click();
        });
        inner->setAutoIncPos(true);
        // A cancel does not raise: Run returns normally, and the status tells the caller that the
        // work is incomplete.
        inner->Run();
        EXPECT_EQ(inner->StatusCode(), pscCancel);
    });
    outer->Run();
    // The part stops at 2 of its 10 steps, and the outer progress starts no second part although
    // four of its five steps are left.
    EXPECT_EQ(innerSteps, 2);
    EXPECT_EQ(outer->StatusCode(), pscCancel);
    EXPECT_TRUE(io.questions().isEmpty());
    EXPECT_EQ(MyProgressManager->StatusCode(), pscCancel);
}

TEST_F(ProgressWindow, aRaisingStepClosesTheWindowAndTheCallerGetsTheException)
{
    int steps = 0;
    auto failing = counting(0, 9, [&](TProgress *) {
        if (++steps == 2)
            throw EovkException("Schritt kaputt");
    });
    EXPECT_EQ(exceptionMessageOf([&] { failing->Run(); }), "Schritt kaputt");
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(failing->StatusCode(), pscError);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A progress that has ended is still counted while it lives, so the next one would not be the
    // only one in the manager without this.
    failing.reset();

    // The manager is ready for the next progress.
    int next = 0;
    auto again = counting(0, 1, [&](TProgress *) { ++next; });
    again->Run();
    EXPECT_EQ(next, 2);
    EXPECT_EQ(again->StatusCode(), pscDone);
}

TEST_F(ProgressWindow, anExceptionOfANestedStepReachesTheOuterCallerUnchanged)
{
    auto outer = counting(0, 5, [&](TProgress *) {
        TProgress inner;
        // The exception is of a standard type, and the catch below matches it only if both calls
        // of Run pass it on without wrapping it.
        inner.Init("", "", 3, [](TProgress *) { throw std::runtime_error("innen kaputt"); });
        inner.Run();
    });
    try {
        outer->Run();
        ADD_FAILURE() << "nothing raised";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "innen kaputt");
    }
    EXPECT_EQ(form(), nullptr);
    // Unwinding has destroyed the inner progress, so only the outer one is still counted.
    EXPECT_EQ(MyProgressManager->GetProgressCount(), 1);
}

TEST_F(ProgressWindow, delayedCloseWaitsOnTheCloseButton)
{
    QString closeCaption;
    bool cancelShown = true;
    // The Close button appears after the last step, so no step can press it. The timer looks for
    // it from within Run's event loop.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmProgress *f = form();
        if (!f || !f->btnClose->isVisibleTo(f))
            return;
        // Stopped before the click, so that no later tick overwrites the caption or presses again.
        poll.stop();
        closeCaption = f->btnClose->text();
        cancelShown = f->btnCancel->isVisibleTo(f);
        f->btnClose->click();
    });
    poll.start();
    auto progress = counting(0, 2, [&](TProgress *p) {
        // True only in the first step, as the count starts at 0 and moves on after each step.
        if (p->Pos() == 0)
            watchClose();
    });
    progress->setDelayedClose(true);
    // The delay is set through the progress but kept for the manager, where it can be read before
    // the window exists.
    EXPECT_TRUE(MyProgressManager->DelayedClose());
    progress->Run();
    EXPECT_EQ(closeCaption, "&Schließen (5)");
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(closedWith, mrOk);
}

TEST_F(ProgressWindow, anOpenEndProgressShowsTextOnlyAndItsStepRunsOnce)
{
    int steps = 0;
    int height = 0;
    // Starts unequal to height, so the comparison of the two cannot succeed when the step never
    // ran.
    int panels = -1;
    bool totalShown = true;
    bool cancelShown = true;
    TProgress progress;
    progress.InitOpenEnd("Suche", "Dateien werden gesucht", [&](TProgress *) {
        ++steps;
        height = form()->height();
        panels = form()->panelShortText->height() + form()->panelButtons->height();
        totalShown = form()->panelTotal->isVisibleTo(form());
        cancelShown = form()->btnCancel->isVisibleTo(form());
        EXPECT_EQ(form()->DialogType(), TextOnly);
        EXPECT_EQ(form()->ShortText(), "Dateien werden gesucht");
    });
    progress.setShowCancelButton(false);
    progress.Run();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(totalShown);
    EXPECT_FALSE(cancelShown);
    // The hidden panels take up no room: the form is just as high as the text and the buttons
    // together.
    EXPECT_EQ(height, panels);
    EXPECT_EQ(progress.StatusCode(), pscDone);
}

TEST_F(ProgressWindow, aCancelQuestionThatRaisesStopsTheWorkAndTheCallerGetsTheException)
{
    // A service that may not ask, as in batch mode.
    class RefusingIO : public ScriptedIO {
    public:
        qint32 AskUser(const QString &, TovkIODlgType, TovkIODlgButtons) override
        {
            // Raised inside the button's click handler, so it has to find its way from there out
            // through Run.
            throw EovkException("keine Abfrage erlaubt");
        }
    } refusing;
    SetIOService(&refusing);
    int steps = 0;
    auto progress = counting(0, 9, [&](TProgress *) {
        if (++steps == 2)
            form()->btnCancel->click();
    });
    const QString message = exceptionMessageOf([&] { progress->Run(); });
    // Put back before the checks and before refusing goes out of scope. This line is reached
    // because the exception has been caught and turned into its message.
    SetIOService(&io);
    EXPECT_EQ(message, "keine Abfrage erlaubt");
    EXPECT_EQ(steps, 2);
    // Not pscError as for a raising step: the press counts as a cancel even though the question
    // got no answer.
    EXPECT_EQ(progress->StatusCode(), pscCancel);
    EXPECT_EQ(form(), nullptr);
}

TEST_F(ProgressWindow, aThirdLevelRunsTooAndTheWindowShowsTheFirstTwo)
{
    QString part2Pos;
    QString description;
    bool part2Shown = true;
    int deepest = 0;
    auto outer = counting(0, 1, [&](TProgress *) {
        TProgress middle;
        middle.Init("", "Mitte", 2, [&](TProgress *) {
            TProgress inner;
            // From 0 to 0 is still one step, since the upper end belongs to the count.
            inner.Init("", "Innen", 0, [&](TProgress *) {
                ++deepest;
                // Overwritten in each of the six steps, so the checks see the last one, with the
                // outer count at 1 and the middle one at 2.
                part2Pos = form()->labelPart2Pos->text();
                description = form()->Description();
                part2Shown = form()->panelPart2->isVisibleTo(form());
            });
            inner.setAutoIncPos(true);
            inner.Run();
        });
        middle.setAutoIncPos(true);
        middle.Run();
    });
    outer->Run();
    // Two outer steps times three middle ones, each with a single inner step.
    EXPECT_EQ(deepest, 2 * 3);
    // The middle progress is in the third of its three steps; the innermost one would be at 1 of
    // 1.
    EXPECT_EQ(part2Pos, "3/3");
    EXPECT_EQ(description, "1. Zählen (0/1/1)\r\n2. Mitte (0/2/2)");
    EXPECT_FALSE(part2Shown);
}

TEST_F(ProgressWindow, delayedCloseCountsDownAndClosesWithTheResultOfTheWork)
{
    QStringList captions;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmProgress *f = form();
        // last() may not be called on an empty list, hence the order of the conditions. Comparing
        // with the last entry notes each caption once, although many polls see it.
        if (f && f->btnClose->isVisibleTo(f) && (captions.isEmpty() || captions.last() != f->btnClose->text()))
            captions.append(f->btnClose->text());
    });
    poll.start();
    auto progress = counting(0, 0, [&](TProgress *) { watchClose(); });
    progress->setDelayedClose(true);
    progress->Run();
    EXPECT_EQ(captions,
        QStringList({ "&Schließen (5)", "&Schließen (4)", "&Schließen (3)", "&Schließen (2)", "&Schließen (1)",
            "&Schließen (0)" }));
    // Nobody pressed the button, so the window closed by itself after "(0)" and still reports how
    // the work ended.
    EXPECT_EQ(closedWith, mrOk);
}

// The short text carries statements and names from files: a tag in it is text, not markup that hides the rest or
// loads the file an image names.
TEST_F(ProgressWindow, theShortTextShowsAStatementAsItIs)
{
    const QString statement = QStringLiteral("update kunden set name = 'x' where nr<b and nr>5 <!-- bis hier");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    auto progress = counting(0, 0, [&](TProgress *step) {
        step->setInfotext(statement);
        shown = form()->labelShortText->text();
        format = form()->labelShortText->textFormat();
    });
    progress->Run();
    EXPECT_EQ(shown, statement);
    // QLabel::text() returns the string as it was set in any format, so the comparison above alone
    // would not notice a tag being interpreted.
    EXPECT_EQ(format, Qt::PlainText);
}

// An info text is taken as it is into the description, also when it holds a place marker such as "%1".
TEST_F(ProgressWindow, theDescriptionTakesAnInfoTextWithPercentSignsAsItIs)
{
    const QString infotext = QStringLiteral("update preise set text = 'Rabatt %2 bis %1'");
    QString description;
    auto progress = counting(0, 0, [&](TProgress *step) {
        // The info text takes the place of the name "Zählen" in the description.
        step->setInfotext(infotext);
        description = form()->Description();
    });
    progress->Run();
    // Joined with +, because arg() would fill the markers inside the expected text as well.
    EXPECT_EQ(description, QString("1. " + infotext + " (0/0/0)"));
}
