// The standard form: its step protocol, form name, edit level, save questions, the deferred new entry of a modal
// form, the scroll bracket, showing and closing as a window or in a container, the keys and the stop watch.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ovkImageList.h"
#include "lib/foundation/ovkIOService.h"
#include "platform/core/Exception.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingCallBack.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A form whose defaults answer what the test sets and count what they were asked.
class TfrmProbe : public TfrmovkStdForm {
    Q_OBJECT
public:
    using TfrmovkStdForm::bSaveInProgress;
    using TfrmovkStdForm::TfrmovkStdForm;

    // Five differs from both values the handlers below write, 0 and 7, so an expected number shows
    // who answered. Tests that need the surrounding steps to succeed set it to 0.
    int intDefault = 5;
    bool boolDefault = true;
    // Result of doSave; a non-zero value, such as the 3 used further down, makes the save count as
    // failed.
    int saveResult = 0;
    bool saveRaises = false;
    bool newRaises = false;
    bool showRaises = false;
    int newResult = 0;
    int saves = 0;
    int cancels = 0;
    // Read by the save question test as the number of discards, because answering No to an unsaved
    // new entry ends in doDelete.
    int deletes = 0;
    int restores = 0;
    int stores = 0;
    int dictionaryReads = 0;
    int fieldDescriptions = 0;
    QString fieldPath;

    int doForminit() override { return intDefault; }
    int doForminitAfter() override { return intDefault; }
    int doNewEntry() override { return intDefault; }
    int doDelEntry() override { return intDefault; }
    int doDelQuery() override { return intDefault; }
    int doAfterNew() override { return intDefault; }
    int doAfterDel() override { return intDefault; }
    int doAfterSave() override { return intDefault; }
    int doRefreshDetails() override { return intDefault; }
    int doRefreshDetailsPages(int) override { return intDefault; }
    int doSaveData(const QString &) override { return intDefault; }
    bool doCanShow() override { return boolDefault; }
    bool doCanEdit() override { return boolDefault; }
    bool doCanNew() override { return boolDefault; }
    bool doCanDuplicate() override { return boolDefault; }
    bool doCanDel() override { return boolDefault; }
    bool doCanSave() override { return boolDefault; }
    bool doCanEnableDetails() override { return boolDefault; }
    bool doEnableDetails(bool) override { return boolDefault; }

    // Counts the attempt before it can throw, so saves also includes failed saves. The exception
    // leaves while the scope object is alive, and unwinding has to reset bSaveInProgress.
    int doSave(const QString &, bool) override
    {
        SaveInProgressScope saving(this);
        ++saves;
        if (saveRaises)
            throw std::runtime_error("Speichern gescheitert");
        return saveResult;
    }
    // Fails in two ways: by exception with newRaises, or by returning newResult. The tests
    // distinguish them, since an exception ends as an error message and a result can become that
    // of the modal form.
    int doNew(bool) override
    {
        if (newRaises)
            throw EovkException(QStringLiteral("Neuanlage nicht möglich"));
        return newResult;
    }
    // Raises while the form is being shown, which lets a test check that the exception does not
    // escape from show().
    int afterShow0() override
    {
        if (showRaises)
            throw EovkException(QStringLiteral("Anzeige nicht möglich"));
        return 0;
    }
    int doDelete() override
    {
        ++deletes;
        return 0;
    }
    bool doAfterScroll(bool) override
    {
        ++cancels;
        return true;
    }

protected:
    // Neither placement override calls its base, so tests count the requests without reading or
    // writing a stored window position.
    void restoreWindowPlacement() override { ++restores; }
    void saveWindowPlacement() override { ++stores; }
    void s0141Init(bool) override { ++dictionaryReads; }
    void doManualContext() override { ++fieldDescriptions; }
    // Returns the prepared path whichever control is passed, so the F7 test can vary table and
    // field without a data-bound control.
    QString ctrlGetFieldPath(QWidget *) override { return fieldPath; }
};

// A form with the real defaults.
class TfrmKunde : public TfrmovkStdForm {
    Q_OBJECT
public:
    using TfrmovkStdForm::TfrmovkStdForm;
};

// GoogleTest builds a new fixture for each test, so host parameters, scripted answers and recorded
// calls do not carry over. Loops inside one test do share them and must reset what they change.
class StdForm : public testing::Test {
protected:
    void SetUp() override { host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("1")); }

    // Opens the form from a parameter block with the form parameters Params.
    static int init(TfrmovkStdForm &form, const QString &Params, const QString &Modus = QString(),
        const QString &Formstyle = QString())
    {
        // InitCallParams has to come first: the values set afterwards are then applied on top of
        // whatever it puts into the block.
        TovkCallParams params;
        InitCallParams(params);
        params.sParams = Params;
        params.sModus = Modus;
        params.sFormstyle = Formstyle;
        // Installed for each form opened through this helper, so a test can also prove that the
        // host was not called.
        params.pCallBackProc = RecordingCallBack::callBack();
        // Zero means the form accepted its parameters; the refusal cases below expect 1.
        return form.FormInitParams(params);
    }

    // sendEvent delivers synchronously and straight to the widget. The event can therefore live on
    // the stack, and the form needs neither to be visible nor to be active.
    static void press(QWidget &widget, int Key, Qt::KeyboardModifiers Modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, Key, Modifiers);
        QApplication::sendEvent(&widget, &event);
    }

    // Members are destroyed in reverse order, so the host is the last of the three to go.
    ScopedHost host;
    InstalledScriptedIO io;
    RecordingCallBack hostCalls;
};

// How a step's handler answers.
enum class Handler { None, DoneOk, DoneRefused, RefusedNotDone };

// Builds the handler for one kind of answer. None yields an empty handler, which is how a form
// looks when nobody has assigned the event.
TovkStdFormStep handlerOf(Handler h)
{
    switch (h) {
    case Handler::None:
        return nullptr;
    case Handler::DoneOk:
        return [](QObject *, int &iResult, bool &bDone) {
            iResult = 0;
            bDone = true;
        };
    // Seven is neither the probe's default of 5 nor success, so a step that returns 7 must have
    // taken it from here.
    case Handler::DoneRefused:
        return [](QObject *, int &iResult, bool &bDone) {
            iResult = 7;
            bDone = true;
        };
    // Writes a result but leaves bDone as the caller passed it. This is the case in which the
    // groups of steps differ: the integer and detail steps drop the 7, the can steps treat it as a
    // refusal.
    case Handler::RefusedNotDone:
        return [](QObject *, int &iResult, bool &) { iResult = 7; };
    }
    return nullptr;
}

// One row of a step table: how to assign the event, how to run the step, and the name printed when
// an expectation fails. Both functions receive the form, so a row holds no state and can be used
// on many forms.
struct Step {
    const char *name;
    std::function<void(TfrmProbe &, TovkStdFormStep)> setHandler;
    std::function<int(TfrmProbe &)> run;
};

// The list is built on the first call and kept, so the returned reference stays valid for the rest
// of the run.
const QList<Step> &integerSteps()
{
    static const QList<Step> steps = {
        { "forminit", [](TfrmProbe &f, TovkStdFormStep h) { f.OnForminit = h; },
            [](TfrmProbe &f) { return f.forminit(); } },
        { "forminitAfter", [](TfrmProbe &f, TovkStdFormStep h) { f.OnForminitAfter = h; },
            [](TfrmProbe &f) { return f.forminitAfter(); } },
        { "newEntry", [](TfrmProbe &f, TovkStdFormStep h) { f.OnNewEntry = h; },
            [](TfrmProbe &f) { return f.newEntry(); } },
        { "delEntry", [](TfrmProbe &f, TovkStdFormStep h) { f.OnDelEntry = h; },
            [](TfrmProbe &f) { return f.delEntry(); } },
        { "delQuery", [](TfrmProbe &f, TovkStdFormStep h) { f.OnDelQuery = h; },
            [](TfrmProbe &f) { return f.delQuery(); } },
        { "afterNew", [](TfrmProbe &f, TovkStdFormStep h) { f.OnAfterNew = h; },
            [](TfrmProbe &f) { return f.afterNew(); } },
        { "afterDel", [](TfrmProbe &f, TovkStdFormStep h) { f.OnAfterDel = h; },
            [](TfrmProbe &f) { return f.afterDel(); } },
        { "afterSave", [](TfrmProbe &f, TovkStdFormStep h) { f.OnAfterSave = h; },
            [](TfrmProbe &f) { return f.afterSave(); } },
        { "refreshDetails", [](TfrmProbe &f, TovkStdFormStep h) { f.OnRefreshDetails = h; },
            [](TfrmProbe &f) { return f.refreshDetails(); } },
        { "refreshDetailsPages",
            [](TfrmProbe &f, TovkStdFormStep h) {
                // This event has an additional page argument, which the adapter drops. The test
                // for an empty h matters: wrapping it regardless would assign a non-empty handler
                // that calls an empty one, and the None case would no longer reach the default.
                f.OnRefreshDetailsPages
                    = h ? TRefreshDetailsPages([h](QObject *s, int &r, int, bool &d) { h(s, r, d); }) : nullptr;
            },
            [](TfrmProbe &f) {
                // The expectations for this step therefore hold for a form with bUsePageSave on;
                // the table says nothing about the flag being off.
                f.bUsePageSave = true;
                return f.refreshDetailsPages(2);
            } },
        { "saveData",
            [](TfrmProbe &f, TovkStdFormStep h) {
                // Same adapter as for the pages, here dropping the string argument and again
                // passing an empty handler on as empty.
                f.OnSaveData
                    = h ? TSaveData([h](QObject *s, int &r, const QString &, bool &d) { h(s, r, d); }) : nullptr;
            },
            [](TfrmProbe &f) { return f.saveData(QStringLiteral("j")); } },
    };
    return steps;
}

// The answers are converted to int, true to 1 and false to 0, so that these steps can share
// runTable with the integer steps.
const QList<Step> &canSteps()
{
    static const QList<Step> steps = {
        { "canShow", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanShow = h; },
            [](TfrmProbe &f) { return int(f.canShow()); } },
        { "canEdit", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanEdit = h; },
            [](TfrmProbe &f) { return int(f.canEdit()); } },
        { "canNew", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanNew = h; },
            [](TfrmProbe &f) { return int(f.canNew()); } },
        { "canDuplicate", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanDuplicate = h; },
            [](TfrmProbe &f) { return int(f.canDuplicate()); } },
        { "canDel", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanDel = h; },
            [](TfrmProbe &f) { return int(f.canDel()); } },
        { "canSave", [](TfrmProbe &f, TovkStdFormStep h) { f.OnCanSave = h; },
            [](TfrmProbe &f) { return int(f.canSave()); } },
    };
    return steps;
}

// Kept apart from the can steps because a handler that sets 7 without bDone gives a different
// outcome here: the default still decides.
const QList<Step> &detailSteps()
{
    static const QList<Step> steps = {
        { "canEnableDetails", [](TfrmProbe &f, TovkStdFormStep h) { f.FOnCanEnableDetails = h; },
            [](TfrmProbe &f) { return int(f.canEnableDetails()); } },
        { "enableDetails",
            [](TfrmProbe &f, TovkStdFormStep h) {
                f.OnEnableDetails
                    = h ? TEnableDetails([h](QObject *s, int &r, bool, bool &d) { h(s, r, d); }) : nullptr;
            },
            [](TfrmProbe &f) { return int(f.enableDetails(true)); } },
    };
    return steps;
}

// defaultBool has an effect only on steps that answer a bool; the integer table passes true
// throughout as a filler.
struct Expectation {
    Handler handler;
    bool defaultBool;
    int expected;
};

// Runs each step against each expectation. The eleven integer steps with four expectations make 44
// checks, the six can steps with five make 30, the two detail steps with six make 12.
void runTable(const QList<Step> &steps, const QList<Expectation> &expectations)
{
    for (const Step &step : steps) {
        for (const Expectation &e : expectations) {
            // A new form for each pair keeps a handler or a flag set by one check from reaching
            // the next. The form is not initialised with parameters, so the steps must work
            // without them.
            TfrmProbe form;
            form.boolDefault = e.defaultBool;
            step.setHandler(form, handlerOf(e.handler));
            // EXPECT rather than ASSERT, so one wrong step does not hide the others; the message
            // names the step, the handler kind and the default.
            EXPECT_EQ(step.run(form), e.expected)
                << step.name << " handler " << int(e.handler) << " default " << e.defaultBool;
        }
    }
}

} // namespace

// The last pair is the telling one: the handler wrote 7 but did not set bDone, so the step falls
// back to the default and returns 5.
TEST_F(StdForm, anIntegerStepTakesTheHandlersResultOnlyWhenItIsDone)
{
    // The default answers 5.
    runTable(integerSteps(),
        { { Handler::None, true, 5 }, { Handler::DoneOk, true, 0 }, { Handler::DoneRefused, true, 7 },
            { Handler::RefusedNotDone, true, 5 } });
}

// With DoneOk and a default of false the answer is 1, so a handler can allow what the default
// refuses. With RefusedNotDone and a default of true it is 0, so the 7 counts although bDone was
// not set.
TEST_F(StdForm, aCanStepIsRefusedByAnyNonZeroResultEvenWhenTheHandlerLeavesItToTheDefault)
{
    runTable(canSteps(),
        { { Handler::None, true, 1 }, { Handler::None, false, 0 }, { Handler::DoneOk, false, 1 },
            { Handler::DoneRefused, true, 0 }, { Handler::RefusedNotDone, true, 0 } });
}

// RefusedNotDone is listed with both defaults to show that the default alone decides: true gives 1
// and false gives 0, while the 7 has no influence.
TEST_F(StdForm, theDetailStepsIgnoreAResultThatTheHandlerDidNotTakeOver)
{
    runTable(detailSteps(),
        { { Handler::None, true, 1 }, { Handler::None, false, 0 }, { Handler::DoneOk, false, 1 },
            { Handler::DoneRefused, true, 0 }, { Handler::RefusedNotDone, true, 1 },
            { Handler::RefusedNotDone, false, 0 } });
}

TEST_F(StdForm, superAdminsAndUsersWithoutTheNewEntryRightAreRefused)
{
    const QString noSuperAdmin = QStringLiteral("Dieses Objekt kann nicht von Super-Admins bearbeitet werden.");
    const QString noNewEntry
        = QStringLiteral("Sie haben keine Berechtigung eine Neuanlage durchzuführen. Benachrichtigen "
                         "Sie bitte Ihren System-Administrator.");
    // Each refusal stands beside a case that differs in one value and passes: another user,
    // another mode or the check mode. Thus canNew=0 refuses mode 2, which opens a new entry, but
    // not mode 1, which edits.
    const struct {
        const char *params;
        const char *modus;
        const char *superAdmin;
        const char *checkMode;
        int result;
        QString message;
    } cases[] = {
        { "NO_SUPERADMIN=1", "1", "1", "0", 1, noSuperAdmin },
        { "NO_SUPERADMIN=1", "1", "0", "0", 0, QString() },
        { "canNew=0", "2", "0", "0", 1, noNewEntry },
        { "canNew=0", "1", "0", "0", 0, QString() },
        // A host that only checks whether the form could open refuses nothing for want of the right.
        { "canNew=0", "2", "0", "1", 0, QString() },
    };
    for (const auto &c : cases) {
        host->setGloParam(QStringLiteral("GloIsSuperAdmin"), QString::fromLatin1(c.superAdmin));
        host->setParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("ZenorCheckModuleMode"),
            QString::fromLatin1(c.checkMode));
        // Drops the messages of the previous case; otherwise an earlier refusal would appear in a
        // case that expects none.
        io.clear();
        TfrmKunde form;
        EXPECT_EQ(init(form, QString::fromLatin1(c.params), QString::fromLatin1(c.modus)), c.result) << c.params;
        EXPECT_EQ(io.texts(QStringLiteral("Info")), c.message.isEmpty() ? QStringList() : QStringList { c.message })
            << c.params;
    }
}

TEST_F(StdForm, canSaveAlwaysAllowsSavingWithDisabledDetails)
{
    TfrmKunde form;
    ASSERT_EQ(init(form, QString()), 0);
    // Uses the real defaults, so the refusal that follows comes from the disabled details and not
    // from a prepared answer.
    form.enableDetails(false);
    EXPECT_FALSE(form.canSave());
    form.setparamBool(QStringLiteral("canSaveAlways"), true);
    EXPECT_TRUE(form.canSave());
}

TEST_F(StdForm, theFormNameDropsAnInstanceNumberButNotANumberWithALeadingZero)
{
    // Only an underscore followed by a number without a leading zero is cut off: frmAuswahl_12
    // becomes frmAuswahl, but frmKunde_03 and frmAuswahl_x stay whole. A forced name wins over the
    // object name.
    const struct {
        const char *component;
        const char *forced;
        const char *name;
    } cases[] = {
        { "frmKunde", "", "frmKunde" },
        { "frmKunde_3", "", "frmKunde" },
        { "frmKunde_03", "", "frmKunde_03" },
        { "frmAuswahl_12", "", "frmAuswahl" },
        { "frmAuswahl_x", "", "frmAuswahl_x" },
        { "frmKunde_3", "frmFest", "frmFest" },
    };
    for (const auto &c : cases) {
        TfrmKunde form;
        form.setObjectName(QString::fromLatin1(c.component));
        form.sForceFormname = QString::fromLatin1(c.forced);
        EXPECT_EQ(form.getFormname(), QString::fromLatin1(c.name)) << c.component;
    }
}

TEST_F(StdForm, theEditLevelNamesTheUserModeThatMayEdit)
{
    // Users: none, admin, super admin, maker; each mode implies the ones below it.
    const char *userParams[] = { "GloIsNobody", "GloIsAdmin", "GloIsSuperAdmin", "GloIsTAVEKAdmin" };
    // Rows are edit levels and columns follow userParams. A user may edit when the column index is
    // at least the level: level 2 admits columns 2 and 3, and level 4 lies beyond the last column,
    // so nobody may edit.
    const bool mayEdit[5][4] = {
        { true, true, true, true },
        { false, true, true, true },
        { false, false, true, true },
        { false, false, false, true },
        { false, false, false, false },
    };
    for (int level = 0; level < 5; ++level) {
        for (int user = 0; user < 4; ++user) {
            // The host outlives the inner loop, so all four modes are switched off before one is
            // switched on. Otherwise the rights of an earlier user would remain.
            for (const char *param : userParams)
                host->setGloParam(QString::fromLatin1(param), QStringLiteral("0"));
            host->setGloParam(QString::fromLatin1(userParams[user]), QStringLiteral("1"));
            TfrmKunde form;
            ASSERT_EQ(init(form, QStringLiteral("EditLevel=%1").arg(level)), 0);
            EXPECT_EQ(form.canEdit(), mayEdit[level][user]) << "level " << level << " user " << userParams[user];
        }
    }
}

TEST_F(StdForm, theSaveQuestionSavesDiscardsOrStays)
{
    // A result of true lets the caller go on, and false makes it stay. No also returns true,
    // because the changes have been dealt with by discarding them.
    const struct {
        const char *ask; // "Speichern_abfragen"
        int answer; // -1: no question
        bool result;
        int saves;
        int discards;
    } cases[] = {
        { "0", -1, true, 1, 0 },
        { "1", ovkIO_AnswerOkYes, true, 1, 0 },
        { "1", ovkIO_AnswerNo, true, 0, 1 },
        { "1", ovkIO_AnswerCancel, false, 0, 0 },
    };
    io.BatchStart();
    for (const auto &c : cases) {
        host->setParam(QStringLiteral("Formulare"), QStringLiteral("Allgemein"), QStringLiteral("Speichern_abfragen"),
            QString::fromLatin1(c.ask));
        TfrmProbe form;
        // The default of 5 would be a non-zero answer from the steps around saving and deleting;
        // zero lets them succeed.
        form.intDefault = 0;
        // Set by hand because this form is not shown in the test.
        form.bFormShowDone = true;
        form.OnCheckChangecount = handlerOf(Handler::DoneRefused); // modified
        form.setNewMode(true);
        if (c.answer >= 0)
            io.answer(c.answer);
        // Clears the recorded questions so that the count below belongs to this case alone. The
        // answer queued just before must survive this call.
        io.clear();
        EXPECT_EQ(form.doSaveJaNein(true, false), c.result) << c.ask << " " << c.answer;
        EXPECT_EQ(form.saves, c.saves) << c.answer;
        EXPECT_EQ(form.deletes, c.discards) << c.answer;
        EXPECT_EQ(io.questions().size(), c.answer >= 0 ? 1 : 0);
        // Only a successful save ends new mode. After No, with one delete and no save, the form is
        // still in new mode, as it is after Cancel.
        EXPECT_EQ(form.isNewMode(), c.saves == 0) << c.answer;
    }
    io.BatchEnd();
}

// No change handler is assigned and the form is not in new mode. Both questions must then return
// true at once, since no answer has been queued for them.
TEST_F(StdForm, withoutChangesTheSaveQuestionIsNotAsked)
{
    TfrmProbe form;
    form.bFormShowDone = true;
    EXPECT_TRUE(form.doSaveJaNein(true, false));
    EXPECT_TRUE(form.doSaveOkCancel());
    EXPECT_TRUE(io.questions().isEmpty());
}

TEST_F(StdForm, aFailedSaveKeepsTheFormOpenInNewMode)
{
    TfrmProbe form;
    form.intDefault = 0;
    // The save is carried out but reports 3, and hideForm has to turn that into false instead of
    // closing the form and losing the input.
    form.saveResult = 3;
    form.OnCheckChangecount = handlerOf(Handler::DoneRefused);
    form.show();
    form.setNewMode(true);
    io.answer(ovkIO_AnswerOkYes);
    io.BatchStart();
    EXPECT_FALSE(form.hideForm());
    io.BatchEnd();
    // Proves that one save was attempted, so the refusal to hide comes from its result and not
    // from a cancelled question.
    EXPECT_EQ(form.saves, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isNewMode());
}

TEST_F(StdForm, aRaisingSaveOrNewEntryLeavesNoFlagSet)
{
    TfrmProbe form;
    form.saveRaises = true;
    // The flag is tested after the exception has left doSave, so it can only be false if unwinding
    // reset it. A flag left set would make the form look as if it were still saving.
    EXPECT_THROW(form.doSave(QStringLiteral("j"), false), std::runtime_error);
    EXPECT_FALSE(form.bSaveInProgress);

    form.setNewMode(true);
    // The exception comes from a handler this time, so newEntry itself must clear its progress
    // flag on the way out.
    form.OnNewEntry = [](QObject *, int &, bool &) { throw std::runtime_error("Neuanlage gescheitert"); };
    EXPECT_THROW(form.newEntry(), std::runtime_error);
    EXPECT_FALSE(form.isNewInProgress());
}

TEST_F(StdForm, aModalFormOpenedForAFailingNewEntryClosesWithItsResult)
{
    for (const bool breakOk : { false, true }) {
        TfrmProbe form;
        form.newResult = 5;
        form.bModalNewModeBreakOK = breakOk;
        // Mode 2 asks for a new entry and style 4 makes the form modal. Initialisation still
        // returns 0 although the new entry will fail, because the entry is attempted only once the
        // form is shown.
        ASSERT_EQ(init(form, QString(), QStringLiteral("2"), QStringLiteral("4")), 0);
        ASSERT_TRUE(form.isModal());
        // ShowModal returns only when the form closes, and nothing here closes it from outside, so
        // a form that stayed open would hang the test. The result 5 is passed on unless
        // bModalNewModeBreakOK turns it into 0.
        EXPECT_EQ(form.ShowModal(), breakOk ? 0 : 5);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(StdForm, aFormThatIsNotModalStaysOpenAfterAFailingNewEntry)
{
    TfrmProbe form;
    form.newResult = 5;
    ASSERT_EQ(init(form, QString(), QStringLiteral("2"), QStringLiteral("1")), 0);
    form.show();
    // Handles the events still pending after show(), so a deferred new entry has failed before the
    // checks; without this they could pass too early.
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    // The 5 from the failed entry is not kept as the form's result, unlike in the modal case.
    EXPECT_EQ(form.ResultValue(), 0);
}

TEST_F(StdForm, anErrorOfADescendantWhileShowingIsShownAndLeavesNoEventHandler)
{
    // Both errors are raised while Qt is delivering events, and Qt does not support exceptions
    // passing through its event handlers. The form must catch them and report them itself.
    TfrmProbe form;
    form.newRaises = true;
    form.showRaises = true;
    ASSERT_EQ(init(form, QString(), QStringLiteral("2"), QStringLiteral("1")), 0);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    const QStringList errors = io.texts(QStringLiteral("Error"));
    // Stops the test on a wrong count, since at(0) and at(1) below need both entries. Their order
    // shows that the error from showing is reported before the one from the new entry.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(0).contains(QStringLiteral("Anzeige nicht möglich")));
    EXPECT_TRUE(errors.at(1).contains(QStringLiteral("Neuanlage nicht möglich")));
}

TEST_F(StdForm, forminitAppliesTitleStyleAndMode)
{
    const struct {
        const char *style;
        const char *modus;
        bool onTop;
        bool readOnly;
        bool newMode;
    } cases[] = {
        { "1", "1", false, false, false }, // normal, edit
        { "2", "0", true, true, false }, // stay on top, show
        { "3", "2", false, false, true }, // an MDI child opens as a normal window; new
    };
    for (const auto &c : cases) {
        TfrmKunde form;
        ASSERT_EQ(init(form, QString(), QString::fromLatin1(c.modus), QString::fromLatin1(c.style)), 0);
        // The title is set after the parameters are taken over and before forminit, which is the
        // call that puts it on the window.
        form.ovkStdFormParamsObj()->Title = QStringLiteral("Kunden");
        EXPECT_EQ(form.forminit(), 0);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kunden"));
        EXPECT_TRUE(form.isWindow());
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.style;
        EXPECT_EQ(form.isShowMode(), c.readOnly) << c.modus;
        EXPECT_EQ(form.isNewMode(), c.newMode) << c.modus;
        EXPECT_EQ(form.bStdFormNewMode, c.newMode) << c.modus;
    }
}

TEST_F(StdForm, propertyLinesOfTheFormParametersSetOrdinalPropertiesOfTheFormsOwnControls)
{
    TfrmKunde form;
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edName"));
    QLineEdit stranger;
    stranger.setObjectName(QStringLiteral("edFremd"));
    // One line for each outcome: ReadOnly is found despite its capital letter, maxLength takes a
    // number, text is skipped because a string is not ordinal, and edFremd is not a child of the
    // form. Skipped lines do not make initialisation fail.
    ASSERT_EQ(
        init(form, QStringLiteral("edName.ReadOnly=1\r\nedName.maxLength=7\r\nedName.text=abc\r\nedFremd.readOnly=1")),
        0);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->maxLength(), 7);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_FALSE(stranger.isReadOnly());
}

TEST_F(StdForm, theControlsFindTheStandardFormAlsoInAContainer)
{
    QWidget container;
    // The form is a child widget here, so the top-level window of the edit is the container. The
    // lookup must stop at the form and cannot simply take the window. The container deletes the
    // form.
    auto *form = new TfrmKunde(&container, true);
    auto *edit = new QLineEdit(form);
    EXPECT_EQ(ctrlGetForm(edit), form);
    // The cast turns the form pointer into one to its interface base, so both sides of the
    // comparison have the same type.
    EXPECT_EQ(standardFormOf(edit), static_cast<IovkStandardForm *>(form));
}

TEST_F(StdForm, aShownFormPutsTheStandardIconsOnItsOkAndCancelButtons)
{
    // Declared before the forms so that it outlives them: they are given only its address.
    TovkImageList icons;
    // Image i is filled with red value i, so the colour of a button's icon tells which index was
    // used. The 28 images cover indexes 0 to 27, and 27 is the one expected on the OK button.
    for (int i = 0; i < 28; ++i) {
        QPixmap image(16, 16);
        image.fill(QColor(i, 0, 0));
        icons.Add(image);
    }
    TfrmKunde owner;
    owner.ovkStdFormParamsObj()->IconsKlein = &icons;
    // A form without icons of its own takes those of its owner.
    TfrmKunde form(&owner);
    auto *ok = new QPushButton(&form);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(&form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    EXPECT_EQ(form.getStdImgList(), &icons);
    // The icons are checked only after this call, and the buttons are told apart by their object
    // names.
    form.show();
    EXPECT_EQ(ok->icon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(27, 0, 0));
    EXPECT_EQ(cancel->icon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(1, 0, 0));
}

TEST_F(StdForm, moreScrollEndsThanStartsLeaveTheBracketClosed)
{
    TfrmKunde form;
    form.setScrollOn();
    form.setScrollOff();
    // One end too many. If the counter dropped to -1 here, the next start would only bring it back
    // to 0 and isScrolling would wrongly stay false.
    form.setScrollOff();
    EXPECT_FALSE(form.isScrolling());
    form.setScrollOn();
    EXPECT_TRUE(form.isScrolling());
    form.setScrollOff();
    EXPECT_FALSE(form.isScrolling());
    // The bracket is closed at this point, so delete mode alone is enough to make the form report
    // scrolling.
    form.setDeleteMode(true);
    EXPECT_TRUE(form.isScrolling());
}

TEST_F(StdForm, aContainerFormStoresButNeverRestoresItsPlacementAndTellsTheHostItClosed)
{
    QWidget container;
    // The container owns the form. The counters are read after close(), so closing must not delete
    // the form.
    auto *form = new TfrmProbe(&container, true);
    ASSERT_EQ(init(*form, QString(), QString(), QStringLiteral("0")), 0);
    EXPECT_EQ(form->ovkFormKind(), bfkContainer);
    container.show();
    form->show();
    form->close();
    EXPECT_EQ(form->restores, 0);
    EXPECT_EQ(form->stores, 1);
    // Guards the at(0) calls below and also proves that closing tells the host once, not
    // repeatedly.
    ASSERT_EQ(hostCalls.calls().size(), 1);
    EXPECT_EQ(hostCalls.calls().at(0).procId, 6);
    EXPECT_TRUE(hostCalls.calls().at(0).params.isEmpty());
}

TEST_F(StdForm, aWindowRestoresAndStoresItsPlacementAndCallsNoHost)
{
    TfrmProbe form;
    ASSERT_EQ(init(form, QString(), QString(), QStringLiteral("1")), 0);
    EXPECT_EQ(form.ovkFormKind(), bfkNormal);
    EXPECT_TRUE(form.isWindow());
    form.show();
    form.close();
    EXPECT_EQ(form.restores, 1);
    EXPECT_EQ(form.stores, 1);
    // The helper installed the callback here too, so an empty list means that a window does not
    // report its closing to the host.
    EXPECT_TRUE(hostCalls.calls().isEmpty());
}

TEST_F(StdForm, aShownFormPublishesItselfAndClearsTheObjectCodeWhenClosed)
{
    TfrmKunde form;
    form.setObjectName(QStringLiteral("frmKunde_2"));
    // Built by hand because the helper sets neither an object code nor a caption.
    TovkCallParams params;
    InitCallParams(params);
    params.sObjectCode = QStringLiteral("KUNDE");
    params.sCaption = QStringLiteral("Kunden");
    ASSERT_EQ(form.FormInitParams(params), 0);
    form.show();
    EXPECT_EQ(host->GloParam(QStringLiteral("GloObjCode"), QString()), QStringLiteral("KUNDE"));
    EXPECT_EQ(host->GloParam(QStringLiteral("Obj_Code"), QString()), QStringLiteral("KUNDE"));
    // The published name is the form name without its instance number: frmKunde_2 becomes
    // frmKunde.
    EXPECT_EQ(host->GloParam(QStringLiteral("GloObjFormname"), QString()), QStringLiteral("frmKunde"));
    EXPECT_EQ(host->GloParam(QStringLiteral("GloObjFormtitle"), QString()), QStringLiteral("Kunden"));
    form.close();
    EXPECT_EQ(host->GloParam(QStringLiteral("Obj_Code"), QString()), QString());
}

TEST_F(StdForm, anIntegerInPlaceOfTheCallbackIsRefusedWithAnInternalWarning)
{
    ScopedDebugMode debug;
    TfrmKunde form;
    TovkCallParams params;
    InitCallParams(params);
    // The callback is left as InitCallParams set it, and only the integer is filled. The form
    // still opens, has no callback, and the one warning quotes the number.
    params.iResult = 4711;
    ASSERT_EQ(form.FormInitParams(params), 0);
    EXPECT_EQ(form.CallBackProc(), nullptr);
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).at(0).contains(QStringLiteral("4711")));
}

TEST_F(StdForm, keysForTheFieldDescriptionAndTheDictionaryTrace)
{
    TfrmProbe form;
    press(form, Qt::Key_F1, Qt::ShiftModifier);
    press(form, Qt::Key_F1, Qt::AltModifier);
    // The total of 2 after both presses shows that Shift+F1 and Alt+F1 each open the description.
    EXPECT_EQ(form.fieldDescriptions, 2);

    form.show();
    EXPECT_EQ(form.dictionaryReads, 1);
    form.hide();
    // Sent between two shows, while the form is hidden. The count staying at 1 afterwards shows
    // that the second show does not read the dictionary again.
    press(form, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    form.show();
    EXPECT_EQ(form.dictionaryReads, 1);
}

TEST_F(StdForm, altF7CopiesTheFocusedFieldAsTableAndField)
{
    const struct {
        const char *path;
        const char *shown;
    } cases[] = {
        { "vis_s5200.code", "S5200.CODE" },
        { "kunden.name", "KUNDEN.NAME" },
        { "name", "???.NAME" },
    };
    TfrmProbe form;
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edName"));
    // The form is not shown in this test, so the edit is only remembered as the form's focus
    // widget; the key handling must find it that way.
    edit->setFocus();
    for (const auto &c : cases) {
        form.fieldPath = QString::fromLatin1(c.path);
        io.clear();
        press(form, Qt::Key_F7, Qt::AltModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QString::fromLatin1(c.shown) });
    }
    // With all three modifiers the object name of the control is copied instead of its field path,
    // and its spelling is kept.
    press(form, Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("edName"));
}

TEST_F(StdForm, withoutAFocusedControlF7SaysSo)
{
    TfrmProbe form;
    press(form, Qt::Key_F7, Qt::AltModifier);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Es konnte kein aktuelles Eingabeelement ermittelt werden.") });
}

TEST_F(StdForm, theStopWatchCountsNestedStartsAndStopsAtTheOutermostReading)
{
    TfrmKunde form;
    // Only the outermost start returns true. Two starts need two readings: the inner one gives an
    // empty string, the outer one a time such as 00:00.012.
    EXPECT_TRUE(form.doStopTimeStart());
    EXPECT_FALSE(form.doStopTimeStart());
    EXPECT_EQ(form.getStopTimeString(), QString());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d\\.\\d\\d\\d$")).match(form.getStopTimeString()).hasMatch());
    // Returning true again proves that the nesting count went back to zero after the outer
    // reading.
    EXPECT_TRUE(form.doStopTimeStart());
}

TEST_F(StdForm, reinitRestoresTheParametersOfCreation)
{
    TfrmKunde form;
    // Both values differ from those of a newly created form: canDel=0 forbids deleting, and mode 0
    // only shows. After reinit deleting is allowed and the mode is edit, so it goes back past
    // these parameters and does not reapply them.
    ASSERT_EQ(init(form, QStringLiteral("canDel=0"), QStringLiteral("0")), 0);
    form.setNewMode(true);
    form.bRecordChangeModified = true;
    form.reinit();
    EXPECT_TRUE(form.canDel());
    EXPECT_FALSE(form.isNewMode());
    EXPECT_FALSE(form.bRecordChangeModified);
    EXPECT_EQ(form.ovkStdFormParamsObj()->Modus, stdfmod_Edit);
}

#include "ovkStdForm_guitest.moc"
