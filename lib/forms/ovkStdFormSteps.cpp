// The firing steps of the standard form, their defaults, change detection and the save questions.
#include "lib/forms/ovkStdForm.h"

#include "lib/data/GloParams.h"
#include "lib/forms/StdFormName.h"
#include "lib/forms/StdFormSteps.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ApplyUpdates.h"

#include <QScopeGuard>

namespace {

// Runs the form's steps: a step offers itself to its handler first and passes the answer on
// together with its default, the do method of the same name. Without a handler the answer keeps
// its initial values. Around this lie change detection and saving: checkChangecount finds out
// whether there is something to save, the question methods ask the user, and saveNow carries it
// out. The flags bNewInProgress and bRecordChangeModified outlast single calls, so newEntry has to
// be followed by afterNew, and a record change by its outcome.
TStdFormStepAnswer fire(const TovkStdFormStep &Event, QObject *Sender)
{
    TStdFormStepAnswer answer;
    if (Event)
        Event(Sender, answer.iResult, answer.bDone);
    return answer;
}

} // namespace

// --- Firing steps ----------------------------------------------------------------------------------------------------

int TfrmovkStdForm::forminit()
{
    return stepResult(fire(OnForminit, this), [this] { return doForminit(); });
}

int TfrmovkStdForm::forminitAfter()
{
    return stepResult(fire(OnForminitAfter, this), [this] { return doForminitAfter(); });
}

int TfrmovkStdForm::forminitMatchControl()
{
    return 0;
}

bool TfrmovkStdForm::hasrecord()
{
    return true;
}

int TfrmovkStdForm::newEntry()
{
    // Stays set when this method returns normally: afterNew clears it, so the steps in between can
    // see that a new entry is being made.
    bNewInProgress = true;
    // A handler that raises must not leave the form believing that a new entry is still being made.
    auto resetOnError = qScopeGuard([this] { bNewInProgress = false; });
    const int result = stepResult(fire(OnNewEntry, this), [this] { return doNewEntry(); });
    resetOnError.dismiss();
    return result;
}

int TfrmovkStdForm::delEntry()
{
    return stepResult(fire(OnDelEntry, this), [this] { return doDelEntry(); });
}

int TfrmovkStdForm::delQuery()
{
    return stepResult(fire(OnDelQuery, this), [this] { return doDelQuery(); });
}

bool TfrmovkStdForm::canShow()
{
    return canStepResult(fire(OnCanShow, this), [this] { return doCanShow(); });
}

bool TfrmovkStdForm::canEdit()
{
    return canStepResult(fire(OnCanEdit, this), [this] { return doCanEdit(); });
}

bool TfrmovkStdForm::canNew()
{
    return canStepResult(fire(OnCanNew, this), [this] { return doCanNew(); });
}

bool TfrmovkStdForm::canDuplicate()
{
    return canStepResult(fire(OnCanDuplicate, this), [this] { return doCanDuplicate(); });
}

bool TfrmovkStdForm::canDel()
{
    return canStepResult(fire(OnCanDel, this), [this] { return doCanDel(); });
}

bool TfrmovkStdForm::canSave()
{
    // This parameter overrules everything else: neither the OnCanSave handler nor the canSave
    // parameter or the state of the details is asked.
    if (getparamBool(QStringLiteral("canSaveAlways"), false))
        return true;
    return canStepResult(fire(OnCanSave, this), [this] { return doCanSave(); });
}

bool TfrmovkStdForm::canEnableDetails()
{
    return detailsStepResult(fire(FOnCanEnableDetails, this), [this] { return doCanEnableDetails(); });
}

bool TfrmovkStdForm::enableDetails(bool bEnable)
{
    // Set before the handler runs, so a canSave() called from it already sees the new state. It
    // keeps this value whatever the step answers.
    bDetailsEnabled = bEnable;
    // Built by hand because the handler takes bEnable as well, which fire does not pass.
    TStdFormStepAnswer answer;
    if (OnEnableDetails)
        OnEnableDetails(this, answer.iResult, bEnable, answer.bDone);
    return detailsStepResult(answer, [this, bEnable] { return doEnableDetails(bEnable); });
}

bool TfrmovkStdForm::canSaveData()
{
    bool CanSave = true;
    if (OnCanSaveData)
        OnCanSaveData(this, CanSave);
    return CanSave;
}

int TfrmovkStdForm::saveData(const QString &sJN)
{
    // 99 stands for a refused save: neither the handler nor the default runs. doSaveOk counts the
    // same number as its one failure.
    if (!canSaveData())
        return 99;
    TStdFormStepAnswer answer;
    if (OnSaveData)
        OnSaveData(this, answer.iResult, sJN, answer.bDone);
    const int result = stepResult(answer, [this, &sJN] { return doSaveData(sJN); });
    // Any result but 0 skips the follow-up step. What afterSave returns is not passed on; the
    // caller gets the result of the save itself.
    if (result == 0)
        afterSave();
    return result;
}

int TfrmovkStdForm::afterNew()
{
    // The guard clears the flag as the method is left, also when a handler raises. Until then
    // handler and default still see the new entry in progress.
    auto endNew = qScopeGuard([this] { bNewInProgress = false; });
    return stepResult(fire(OnAfterNew, this), [this] { return doAfterNew(); });
}

int TfrmovkStdForm::afterDel()
{
    return stepResult(fire(OnAfterDel, this), [this] { return doAfterDel(); });
}

int TfrmovkStdForm::afterSave()
{
    return stepResult(fire(OnAfterSave, this), [this] { return doAfterSave(); });
}

int TfrmovkStdForm::refreshDetails()
{
    // While refreshing is switched off, the step counts as done with 0 and bFirstRefreshDetails
    // stays as it was.
    if (!bRefreshDetails)
        return 0;
    const int result = stepResult(fire(OnRefreshDetails, this), [this] { return doRefreshDetails(); });
    bFirstRefreshDetails = true;
    // The grids update their menu actions once the grids have arrived.
    return result;
}

int TfrmovkStdForm::refreshDetailsPages(int iPage)
{
    if (!bUsePageSave)
        return 0;
    TStdFormStepAnswer answer;
    if (OnRefreshDetailsPages)
        OnRefreshDetailsPages(this, answer.iResult, iPage, answer.bDone);
    return stepResult(answer, [this, iPage] { return doRefreshDetailsPages(iPage); });
}

int TfrmovkStdForm::afterShow()
{
    return 0;
}

int TfrmovkStdForm::afterShow0()
{
    return 0;
}

int TfrmovkStdForm::refreshFormData(const QString &)
{
    return 0;
}

// --- Change detection ------------------------------------------------------------------------------------------------

bool TfrmovkStdForm::checkChangecount()
{
    // Until the form has been shown, during a benchmark or when saving is not allowed, no change
    // is reported, and so no save question comes up. canSave() may fire its own handler here.
    if (!bFormShowDone || gloBool(QStringLiteral("GloBenchmark")) || !canSave())
        return false;
    const TStdFormStepAnswer answer = fire(OnCheckChangecount, this);
    // A handler that sets bDone decides alone. Otherwise either side is enough: with iResult 2 and
    // bDone false the record counts as changed even if the default finds nothing.
    const bool changed = answer.bDone ? answer.iResult > 0 : doCheckChangecount() || answer.iResult > 0;
    // The flag is only raised here. Finding no change does not lower it; recordChange and
    // recordChanged do that.
    if (changed)
        bRecordChangeModified = true;
    return changed;
}

bool TfrmovkStdForm::recordChange()
{
    bCancel = false;
    // A change already known is not looked for again.
    if (!bRecordChangeModified)
        bRecordChangeModified = checkChangecount();
    if (OnRecordChange)
        OnRecordChange(this, bRecordChangeModified, bCancel);
    // If the handler cancels, the flag stays, so the next attempt still knows of the change. If
    // the record may change, the flag starts afresh for the next one.
    if (!bCancel)
        bRecordChangeModified = false;
    return !bCancel;
}

bool TfrmovkStdForm::recordChanged()
{
    bRecordChangeModified = false;
    return true;
}

// --- Defaults --------------------------------------------------------------------------------------------------------

int TfrmovkStdForm::doForminit()
{
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    if (!IsEmptyText(p.Title))
        setWindowTitle(p.Title);
    // The host has no MDI area: an MDI child opens as a normal window.
    if (FovkFormKind == bfkNormal && p.Formstyle != stdffs_Modal)
        setWindowFlag(Qt::WindowStaysOnTopHint, p.Formstyle == stdffs_Stayontop);
    if (p.Formstyle == stdffs_Modal)
        setModalBorderIcons();
    // Showing forces read-only; the other modes leave Readonly as the caller set it.
    if (p.Modus == stdfmod_Show)
        p.Readonly = true;
    // New mode is kept twice, in the parameters and in the form, and both have to be set together.
    if (p.Modus == stdfmod_New) {
        p.NewMode = true;
        bStdFormNewMode = true;
    }
    refreshPanelTitle(QString(), true, QString());
    return 0;
}

int TfrmovkStdForm::doForminitAfter()
{
    return 0;
}

int TfrmovkStdForm::doNewEntry()
{
    return 0;
}

int TfrmovkStdForm::doDelEntry()
{
    return 0;
}

int TfrmovkStdForm::doDelQuery()
{
    return 0;
}

bool TfrmovkStdForm::doCanShow()
{
    return true;
}

bool TfrmovkStdForm::doCanEdit()
{
    if (!getparamBool(QStringLiteral("canEdit"), true))
        return false;
    // Each level asks for exactly its own mode, with no ranking between them: at level 1,
    // bSuperMode alone does not help. A level outside 0 to 3 forbids editing.
    switch (iEditLevel) {
    case 0:
        return true;
    case 1:
        return bAdminMode;
    case 2:
        return bSuperMode;
    case 3:
        return bTavekMode;
    default:
        return false;
    }
}

bool TfrmovkStdForm::doCanNew()
{
    return getparamBool(QStringLiteral("canNew"), true);
}

bool TfrmovkStdForm::doCanDuplicate()
{
    return getparamBool(QStringLiteral("canDuplicate"), true);
}

bool TfrmovkStdForm::doCanDel()
{
    return getparamBool(QStringLiteral("canDel"), true);
}

bool TfrmovkStdForm::doCanSave()
{
    // checkChangecount asks canSave, so with this default disabled details also mean that no
    // change is found.
    return getparamBool(QStringLiteral("canSave"), true) && bDetailsEnabled;
}

bool TfrmovkStdForm::doCanEnableDetails()
{
    return true;
}

bool TfrmovkStdForm::doEnableDetails(bool)
{
    return true;
}

bool TfrmovkStdForm::doVisibleDetails(bool)
{
    return true;
}

int TfrmovkStdForm::doSaveData(const QString &)
{
    // In a benchmark the default answers 1, which saveData takes as not saved, so afterSave does
    // not follow.
    return gloBool(QStringLiteral("GloBenchmark")) ? 1 : 0;
}

int TfrmovkStdForm::doAfterNew()
{
    return 0;
}

int TfrmovkStdForm::doAfterDel()
{
    return 0;
}

int TfrmovkStdForm::doAfterSave()
{
    return 0;
}

bool TfrmovkStdForm::doCheckChangecount()
{
    return false;
}

int TfrmovkStdForm::doRefreshDetails()
{
    return 0;
}

int TfrmovkStdForm::doRefreshDetailsPages(int)
{
    return 0;
}

int TfrmovkStdForm::doFilterExecute()
{
    return 0;
}

int TfrmovkStdForm::doFilterDel()
{
    return 0;
}

int TfrmovkStdForm::doDuplicate()
{
    return 0;
}

int TfrmovkStdForm::doSave(const QString &, bool)
{
    return 0;
}

int TfrmovkStdForm::doNew(bool)
{
    return 0;
}

int TfrmovkStdForm::doDelete()
{
    return 0;
}

bool TfrmovkStdForm::doBeforeScroll()
{
    return true;
}

bool TfrmovkStdForm::doAfterScroll(bool)
{
    return true;
}

bool TfrmovkStdForm::doAfterScrollDetails()
{
    return true;
}

bool TfrmovkStdForm::doCancel()
{
    // Cancelling a new entry means deleting it, where 0 is success. An existing record is instead
    // handled as if it had just been scrolled to.
    if (isNewMode())
        return doDelete() == 0;
    return doAfterScroll(true);
}

void TfrmovkStdForm::setStatusMessage(int, const QString &) { }

void TfrmovkStdForm::setPanelTitle(const QString &) { }

QString TfrmovkStdForm::getMainTablename()
{
    return QString();
}

void TfrmovkStdForm::setPanelButtons(bool) { }

QString TfrmovkStdForm::getFormname()
{
    // A forced name goes before the one worked out from the object and class names.
    if (!sForceFormname.isEmpty())
        return sForceFormname;
    return stdFormName(objectName(), QString::fromLatin1(metaObject()->className()));
}

void TfrmovkStdForm::refreshToolbar() { }

void TfrmovkStdForm::doHelp() { }

void TfrmovkStdForm::doQM() { }

void TfrmovkStdForm::doOpenDocuments() { }

QString TfrmovkStdForm::getD0101_ID()
{
    return QStringLiteral("-1");
}

QString TfrmovkStdForm::getGloMainForm_ID()
{
    return QStringLiteral("-1");
}

void TfrmovkStdForm::EditDataSourcesChanged(QObject *) { }

bool TfrmovkStdForm::hideForm()
{
    // The order matters: recordChange may refuse first, and only then is the user asked about
    // saving. A refusal from either leaves the form open. A form that is not visible, or has
    // bCloseQuery set, is hidden without both.
    if (isVisible() && !bCloseQuery && !(recordChange() && doSaveJaNein(true, false)))
        return false;
    hide();
    return true;
}

void TfrmovkStdForm::setFormControlsControl(QObject *, bool &) { }

// --- Saving ----------------------------------------------------------------------------------------------------------

TfrmovkStdForm::SaveInProgressScope::SaveInProgressScope(TfrmovkStdForm *AForm)
    : m_form(AForm)
    , m_previous(AForm->bSaveInProgress)
{
    // The former value was noted beforehand, so scopes can be nested. The form has to outlive the
    // scope, which holds a plain pointer to it.
    m_form->bSaveInProgress = true;
}

TfrmovkStdForm::SaveInProgressScope::~SaveInProgressScope()
{
    // Puts back the former value and not false: when an inner scope ends, the outer save is still
    // in progress.
    m_form->bSaveInProgress = m_previous;
}

bool TfrmovkStdForm::saveNow()
{
    // After a failed save the form stays in new mode, so a later cancel still removes the new
    // entry.
    if (doSave(QStringLiteral("j"), false) != 0)
        return false;
    setNewMode(false);
    return true;
}

bool TfrmovkStdForm::doSaveJaNein(bool bCancelAllowed, bool)
{
    // True means the caller may go on, which also holds when there is nothing to save.
    if (!checkChangecount())
        return true;
    // The default "1" asks the user. With the question switched off, changes are saved straight
    // away.
    if (!StrToBool01(getUserParam(
            QStringLiteral("Formulare"), QStringLiteral("Allgemein"), QStringLiteral("Speichern_abfragen"), "1")))
        return saveNow();
    // Both questions are brought to the same numbers: 0 saves, 1 discards and anything else stops
    // the caller. Without a cancel button, no becomes 1, so the default branch is not reached.
    const int answer = bCancelAllowed ? ask_save_changes()
                                      : (AskYesNo(QStringLiteral("Wollen Sie die Änderungen speichern?")) ? 0 : 1);
    switch (answer) {
    case 0:
        return saveNow();
    case 1:
        // Discarding goes through doCancel, so a new entry is deleted, and the caller may then go
        // on.
        doCancel();
        return true;
    default:
        return false;
    }
}

bool TfrmovkStdForm::doSaveOkCancel()
{
    if (!checkChangecount())
        return true;
    if (!StrToBool01(getUserParam(
            QStringLiteral("Formulare"), QStringLiteral("Allgemein"), QStringLiteral("Speichern_abfragen"), "1")))
        return saveNow();
    // Here no means stop: the changes stay in the form and doCancel is not called, unlike in
    // doSaveJaNein.
    return AskYesNo(QStringLiteral("Wollen Sie die Änderungen speichern?")) && saveNow();
}

bool TfrmovkStdForm::doSaveOk(const QString &sJN, bool bForce)
{
    // Milder than saveNow, which demands 0: a result of 1 passes here but counts as a failure
    // there. New mode is not ended here either.
    return doSave(sJN, bForce) != 99;
}
