#include "lib/forms/ovkStdForm.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/forms/MenuEntrySID.h"
#include "lib/forms/StdFormName.h"
#include "lib/forms/StdFormSteps.h"
#include "lib/forms/ovkEditDatasources.h"
#include "lib/foundation/Clipboard.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/RoleObjects.h"
#include "lib/macros/UserParams.h"
#include "lib/runlog/PackageContext.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString ObjectTable = QStringLiteral("VIS_S5200");

TStdFormStepAnswer fire(const TovkStdFormStep &Event, QObject *Sender)
{
    TStdFormStepAnswer answer;
    if (Event)
        Event(Sender, answer.iResult, answer.bDone);
    return answer;
}

QStringList linesOf(const QString &Text)
{
    return strTextToLines(Text);
}

void setIfNotBlank(QStringList &List, const QString &Text)
{
    if (!IsEmptyText(Text))
        List = linesOf(Text);
}

const QString NoFocusedControl = QStringLiteral("Es konnte kein aktuelles Eingabeelement ermittelt werden.");

// "TABLE.FIELD" with the table's prefix up to its first "_" dropped ("VIS_S5200.CODE" is "S5200.CODE"), or
// "???." + the path when it names no table.
QString fieldPathText(const QString &Path)
{
    const QString upper = strUpperSys(Path);
    const qsizetype point = upper.indexOf(u'.');
    if (point < 0)
        return QStringLiteral("???.") + upper;
    QString table = upper.left(point);
    if (const qsizetype underscore = table.indexOf(u'_'); underscore >= 0)
        table = table.mid(underscore + 1);
    return table + upper.mid(point);
}

void copyAndShow(const QString &Text)
{
    SetClipboardText(Text);
    ShowInfo(Text);
}

QString traceParam(const QString &Name)
{
    return GlobalContext ? GlobalContext->GetTraceParam(Name, QString()) : QString();
}

} // namespace

// --- Creation -------------------------------------------------------------------------------------------------------

TfrmovkStdForm::TfrmovkStdForm(QWidget *AOwner, bool CreateContainer)
    : TovkForm(AOwner, CreateContainer)
    , timerNew(new QTimer(this))
    , timerS0141(new QTimer(this))
    , FEditDataSources(new TovkEditDatasources(this))
    , stdFormParamsObj(new TovkStdFormParamsObj(this))
    , stdFormDBGridParamsObj(new TovkStdFormDBGridParamsObj(this))
    , stdFormParamsObj_0(new TovkStdFormParamsObj(this))
    , stdFormDBGridParamsObj_0(new TovkStdFormDBGridParamsObj(this))
{
    setWindowTitle(QStringLiteral("Standard Form"));
    FEditDataSources->OnDataChanged = [this](QObject *Sender) { EditDataSourcesChanged(Sender); };
    timerNew->setSingleShot(true);
    timerS0141->setSingleShot(true);
    connect(timerNew, &QTimer::timeout, this, [this] { timerNewTimer(); });
    stdFormParamsObj_0->Assign(stdFormParamsObj);
    stdFormDBGridParamsObj_0->Assign(stdFormDBGridParamsObj);
    reinit();
}

TfrmovkStdForm::~TfrmovkStdForm()
{
    DsFree(dsTempIntern);
}

void TfrmovkStdForm::reinit()
{
    stdFormParamsObj->Assign(stdFormParamsObj_0);
    stdFormDBGridParamsObj->Assign(stdFormDBGridParamsObj_0);
    bCancel = bFormKeyDown = bFormMouseDown = bGridMouseDown = bFormNavigate = false;
    bCloseQuery = bCloseSaved = false;
    bDesignerMode = false;
    bNoRefreshToolbar = false;
    bRefreshDetails = true;
    stopWatch.reset();
    bSetFocusToNextControlAfterCloseUp = true;
    bNewInProgress = bSaveInProgress = false;
    bGetWindowView = true;
    bEnableS0141 = true;
    ssHelpLinks.clear();
    stdFormParamsObj->NewMode = false;
    stdFormParamsObj->DelMode = false;
    bMoveMode = bHideMode = false;
    bIs0141Init = false;
    bRecordChangeModified = false;
    bModalNewModeBreakOK = false;
}

void TfrmovkStdForm::setEditDataSources(const TovkEditDatasources &AValue)
{
    FEditDataSources->Assign(AValue);
}

bool TfrmovkStdForm::isShowMode() const
{
    return stdFormParamsObj->Readonly || stdFormParamsObj->Modus == stdfmod_Show;
}

TovkCustomConnection *TfrmovkStdForm::callBackConnection() const
{
    return Fconnection ? Fconnection : TovkFormCallBacks::callBackConnection();
}

// --- Initialisation from a parameter block ---------------------------------------------------------------------------

int TfrmovkStdForm::formInitParams()
{
    TovkCallParams params;
    InitCallParams(params);
    return FormInitParams(params);
}

int TfrmovkStdForm::FormInitParams(TovkCallParams &CallParams)
{
    initConnection(CallParams);
    initObjectIdentity(CallParams);
    // The callback is taken before the access check, which asks the host through it: taken afterwards, the check
    // of a form opened from a block would never reach the host and always let the user in.
    takeCallBack(CallParams);
    if (bCheckObjektAccess) {
        if (const int result = checkObjektAccess(CallParams.sObjectCode, CallParams); result != 0)
            return result;
    }
    stdFormParamsObj->Params = linesOf(CallParams.sParams);
    initStyleAndModes(CallParams);
    initFilters(CallParams);
    initMenuEntry(CallParams);
    initIconsAndLabel(CallParams);
    bDesignerMode = CallParams.bAdminModus;
    setFormControls();
    bUsePageSave = true;
    bUseDocSave = true;
    if (initUserModes() != 0)
        return 1;
    return checkObjektLogin();
}

void TfrmovkStdForm::initConnection(TovkCallParams &CallParams)
{
    Fconnection = CallParams.Conn;
    DsFree(dsTempIntern);
    if (Fconnection)
        DsInit(Fconnection, dsTempIntern, QStringLiteral("p0"));
    if (stdFormParamsObj->Formname.isEmpty())
        stdFormParamsObj->Formname = getFormname();
}

// Steps 3 to 5: the object's key from its code, and what the block leaves blank from the object's row.
void TfrmovkStdForm::initObjectIdentity(TovkCallParams &CallParams)
{
    if (IsEmptyID(CallParams.sObjectSID) && Fconnection && !IsEmptyText(CallParams.sObjectCode)) {
        const QString roleSID = getRoleObjectSID(Fconnection, CallParams.sObjectCode);
        CallParams.sObjectSID = IsEmptyID(roleSID)
            ? QString()
            : lookup_value(Fconnection, ObjectTable, QString(), roleSID, QStringLiteral("sid"), QStringLiteral("sid"));
    }
    stdFormParamsObj->sObjektSID = CallParams.sObjectSID;
    if (IsEmptyText(CallParams.sObjectCode))
        CallParams.sObjectCode = objectValue(QStringLiteral("code"));
    if (IsEmptyText(CallParams.sMenuFB) && GlobalContext)
        CallParams.sMenuFB = GlobalContext->GetFBByCode(flMenu, faQuery);
    if (IsEmptyText(CallParams.sS17SID))
        CallParams.sS17SID = objectValue(QStringLiteral("s17_sid"));
}

// Step 8: the callback comes only as a typed function; an integer is never taken as its address.
bool TfrmovkStdForm::takeCallBack(const TovkCallParams &CallParams)
{
    if (CallParams.pCallBackProc) {
        setCallBack(CallParams.pCallBackProc);
        return true;
    }
    if (CallParams.iResult > 0)
        IntWarning(QStringLiteral("FormInitParams: iResult (%1) wird nicht als Adresse der CallBackProc genommen")
                       .arg(CallParams.iResult),
            this);
    return false;
}

// Steps 9 to 12: title, window style, mode and view modes.
void TfrmovkStdForm::initStyleAndModes(const TovkCallParams &CallParams)
{
    QString caption = CallParams.sCaption;
    if (IsEmptyText(caption))
        caption = objectValue(QStringLiteral("bez"));
    if (IsEmptyText(caption))
        caption = windowTitle();
    stdFormParamsObj->Title = caption;
    stdFormParamsObj->Formstyle = TovkStdFormParamsObj::str2formstyle(CallParams.sFormstyle);
    const bool replicaClientReadOnly = getparamBool(QStringLiteral("NOTEBOOK_REPLI_CLIENT_RO"), false)
        && !KeyValueGetBool(gloText(QStringLiteral("GloS00Params")), QStringLiteral("NOTEBOOK_REPLI_SERVER"), true);
    if (replicaClientReadOnly)
        stdFormParamsObj->Modus = stdfmod_Show;
    else if (IsEmptyText(CallParams.sModus))
        stdFormParamsObj->Modus = stdfmod_Edit;
    else
        stdFormParamsObj->Modus = TovkStdFormParamsObj::str2modus(CallParams.sModus);
    stdFormDBGridParamsObj->StartViewMode
        = TovkStdFormDBGridParamsObj::str2viewmode(getToken(CallParams.sViewmode, QStringLiteral(";"), 1));
    stdFormDBGridParamsObj->EnabledViewModes
        = TovkStdFormDBGridParamsObj::str2viewmodes(getToken(CallParams.sViewmode, QStringLiteral(";"), 2));
}

// Step 13.
void TfrmovkStdForm::initFilters(const TovkCallParams &CallParams)
{
    setIfNotBlank(stdFormParamsObj->SqlFilter, CallParams.sFilter);
    setIfNotBlank(stdFormParamsObj->SqlFilterBasic, CallParams.sFilter_Basic);
    setIfNotBlank(stdFormParamsObj->SqlFilterDefault, CallParams.sFilter_Default);
    setIfNotBlank(stdFormParamsObj->SqlFilterAll, CallParams.sFilter_All);
    setIfNotBlank(stdFormParamsObj->SqlFilterNew, CallParams.sFilter_New);
    setIfNotBlank(stdFormDBGridParamsObj->SqlGrid, CallParams.sSQL_Text);
    stdFormDBGridParamsObj->Betriebsbezogen = CallParams.sBetriebsbezogen;
    stdFormDBGridParamsObj->ExternalLinks
        = IsEmptyText(CallParams.sExternalLinks) ? objectValue(QStringLiteral("links")) : CallParams.sExternalLinks;
}

// Steps 14 to 18: menu entry and object identity of the parameter object, the menu entry's filters, "Obj_Code".
void TfrmovkStdForm::initMenuEntry(const TovkCallParams &CallParams)
{
    const auto orMinusOne = [](const QString &s) { return IsEmptyText(s) ? QStringLiteral("-1") : s; };
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    p.MenuSID = CallParams.iSID == 0 ? -1 : CallParams.iSID;
    p.sMenuSID = orMinusOne(CallParams.sMenuSID);
    p.sMenuFB = CallParams.sMenuFB;
    p.sObjektSID = orMinusOne(CallParams.sObjectSID);
    p.sObjektCode = IsEmptyText(CallParams.sObjectCode) ? objectValue(QStringLiteral("code")) : CallParams.sObjectCode;
    p.sS17SID = orMinusOne(CallParams.sS17SID);
    if (IsEmptyID(p.sMenuSID) && Fconnection)
        p.sMenuSID = menuEntrySID(Fconnection, p.sObjektSID);
    applyComponentParams();
    applyMenuEntryFilters();
    publishObjCode();
}

// Steps 19 and 20.
void TfrmovkStdForm::initIconsAndLabel(const TovkCallParams &CallParams)
{
    if (CallParams.IconsKlein) {
        stdFormParamsObj->IconsGross = CallParams.IconsGross;
        stdFormParamsObj->IconsKlein = CallParams.IconsKlein;
        SetCallParamsIcons(CallParams.IconsKlein, CallParams.IconsGross);
    }
    QString label = CallParams.sLabel;
    if (IsEmptyText(label) && !IsEmptyID(stdFormParamsObj->sObjektSID))
        label = stdFormParamsObj->sObjektSID;
    stdFormParamsObj->Formname_Label = stdFormParamsObj->Formname + u'_' + label;
}

int TfrmovkStdForm::initUserModes()
{
    const auto modeOf = [this](const char *Param, const char *Global) {
        const QString value = getparam(QString::fromLatin1(Param));
        if (value == QLatin1String("0"))
            return false;
        return StrToBool01(value) || gloBool(QString::fromLatin1(Global));
    };
    bAdminMode = modeOf("ADMIN", "GloIsAdmin");
    bSuperMode = modeOf("SUPERADMIN", "GloIsSuperAdmin");
    bTavekMode = gloBool(QStringLiteral("GloIsTAVEKAdmin"));
    bSuperMode = bSuperMode || bTavekMode;
    bAdminMode = bAdminMode || bSuperMode;
    iEditLevel = getparamInt(QStringLiteral("EditLevel"), 0);
    if (getparamBool(QStringLiteral("NO_SUPERADMIN"), false) && bSuperMode) {
        ShowError(QStringLiteral("Dieses Objekt kann nicht von Super-Admins bearbeitet werden."));
        return 1;
    }
    const bool checkOnly = GlobalContext && GlobalContext->GetTraceParamInt(QStringLiteral("ZenorCheckModuleMode"), 0);
    if (!checkOnly && stdFormParamsObj->Modus == stdfmod_New && !canNew()) {
        ShowError(QStringLiteral("Sie haben keine Berechtigung eine Neuanlage durchzuführen. Benachrichtigen Sie bitte "
                                 "Ihren System-Administrator."));
        return 1;
    }
    return 0;
}

QString TfrmovkStdForm::objectValue(const QString &sField) const
{
    const QString sid = stdFormParamsObj->sObjektSID;
    if (!Fconnection || IsEmptyID(sid))
        return QString();
    return lookup_value(Fconnection, ObjectTable, QString(), sid, QStringLiteral("sid"), sField);
}

void TfrmovkStdForm::applyComponentParams()
{
    // Property lines of the form parameters come with the component helpers.
}

void TfrmovkStdForm::applyMenuEntryFilters()
{
    const QString menuSID = stdFormParamsObj->sMenuSID;
    if (!Fconnection || IsEmptyID(menuSID))
        return;
    const auto menuValue = [this, &menuSID](const char *Field) {
        return lookup_value(Fconnection, QStringLiteral("VIS_S5201"), QString(), menuSID, QStringLiteral("sid"),
            QString::fromLatin1(Field));
    };
    if (const QString basic = menuValue("filter_basic"); !IsEmptyText(basic))
        sSystemFilterBasic = basic;
    if (const QString edit = menuValue("filter_edit"); !IsEmptyText(edit)) {
        QString combined;
        sql_add_where(strLinesToText(stdFormParamsObj->SqlFilterEdit), edit, false, combined);
        stdFormParamsObj->SqlFilterEdit = linesOf(combined);
    }
}

void TfrmovkStdForm::publishObjCode()
{
    if (!IsEmptyID(stdFormParamsObj->sObjektCode))
        setGloText(QStringLiteral("Obj_Code"), stdFormParamsObj->sObjektCode);
}

// --- Seams of later parts --------------------------------------------------------------------------------------------

int TfrmovkStdForm::checkObjektLogin()
{
    return 0;
}

int TfrmovkStdForm::setFormControls()
{
    return 1;
}

void TfrmovkStdForm::s0141Init(bool) { }

int TfrmovkStdForm::alCheckS0141()
{
    return 0;
}

void TfrmovkStdForm::restoreWindowPlacement() { }

void TfrmovkStdForm::saveWindowPlacement() { }

QString TfrmovkStdForm::ctrlGetFieldPath(QWidget *)
{
    return QString();
}

void TfrmovkStdForm::doManualContext() { }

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
    bDetailsEnabled = bEnable;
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
    if (!canSaveData())
        return 99;
    TStdFormStepAnswer answer;
    if (OnSaveData)
        OnSaveData(this, answer.iResult, sJN, answer.bDone);
    const int result = stepResult(answer, [this, &sJN] { return doSaveData(sJN); });
    if (result == 0)
        afterSave();
    return result;
}

int TfrmovkStdForm::afterNew()
{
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
    if (!bFormShowDone || gloBool(QStringLiteral("GloBenchmark")) || !canSave())
        return false;
    const TStdFormStepAnswer answer = fire(OnCheckChangecount, this);
    const bool changed = answer.bDone ? answer.iResult > 0 : doCheckChangecount() || answer.iResult > 0;
    if (changed)
        bRecordChangeModified = true;
    return changed;
}

bool TfrmovkStdForm::recordChange()
{
    bCancel = false;
    if (!bRecordChangeModified)
        bRecordChangeModified = checkChangecount();
    if (OnRecordChange)
        OnRecordChange(this, bRecordChangeModified, bCancel);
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
    if (p.Modus == stdfmod_Show)
        p.Readonly = true;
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
    if (!sForceFormname.isEmpty())
        return sForceFormname;
    return stdFormName(objectName(), QString::fromLatin1(metaObject()->className()));
}

void TfrmovkStdForm::refreshToolbar() { }

void TfrmovkStdForm::doHelp() { }

void TfrmovkStdForm::doQM() { }

void TfrmovkStdForm::doFAQ(const QString &)
{
    // The FAQ document opens with the help files.
}

void TfrmovkStdForm::doManual(bool)
{
    // The manuals open with the help files.
}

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
    m_form->bSaveInProgress = true;
}

TfrmovkStdForm::SaveInProgressScope::~SaveInProgressScope()
{
    m_form->bSaveInProgress = m_previous;
}

bool TfrmovkStdForm::saveNow()
{
    if (doSave(QStringLiteral("j"), false) != 0)
        return false;
    setNewMode(false);
    return true;
}

bool TfrmovkStdForm::doSaveJaNein(bool bCancelAllowed, bool)
{
    if (!checkChangecount())
        return true;
    if (!StrToBool01(getUserParam(
            QStringLiteral("Formulare"), QStringLiteral("Allgemein"), QStringLiteral("Speichern_abfragen"), "1")))
        return saveNow();
    const int answer = bCancelAllowed ? ask_save_changes()
                                      : (AskYesNo(QStringLiteral("Wollen Sie die Änderungen speichern?")) ? 0 : 1);
    switch (answer) {
    case 0:
        return saveNow();
    case 1:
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
    return AskYesNo(QStringLiteral("Wollen Sie die Änderungen speichern?")) && saveNow();
}

bool TfrmovkStdForm::doSaveOk(const QString &sJN, bool bForce)
{
    return doSave(sJN, bForce) != 99;
}

// --- Form parameters -------------------------------------------------------------------------------------------------

QString TfrmovkStdForm::getparam(const QString &sParam, const QString &sDefault) const
{
    return strReplaceGloConst(KeyValueGet(strLinesToText(stdFormParamsObj->Params), sParam, sDefault), false, false);
}

int TfrmovkStdForm::setparam(const QString &sParam, const QString &sVal)
{
    return StringsSetValue(stdFormParamsObj->Params, sParam, sVal);
}

int TfrmovkStdForm::getparamInt(const QString &sParam, int iDefault) const
{
    return StrToIntSafe(getparam(sParam, QString::number(iDefault)));
}

int TfrmovkStdForm::setparamInt(const QString &sParam, int iVal)
{
    return setparam(sParam, QString::number(iVal));
}

bool TfrmovkStdForm::getparamBool(const QString &sParam, bool bDefault) const
{
    return StrToBool01(getparam(sParam, BoolToStr01(bDefault)));
}

int TfrmovkStdForm::setparamBool(const QString &sParam, bool bVal)
{
    return setparam(sParam, BoolToStr01(bVal));
}

// --- Small helpers ---------------------------------------------------------------------------------------------------

void TfrmovkStdForm::statusMessage(const QString &sText)
{
    setStatusMessage(2, sText);
    WriteLogLine(sText, QStringLiteral("STDFORM"));
}

void TfrmovkStdForm::refreshPanelTitle(const QString &s, bool bUseFormTitle, const QString &sZusatz)
{
    if (!bUseFormTitle) {
        setPanelTitle(s);
        return;
    }
    QString title = stdFormParamsObj->Title;
    if (!IsEmptyText(s))
        title += QStringLiteral(" \"") + s + u'"';
    if (!IsEmptyText(sZusatz))
        title += u' ' + sZusatz;
    setPanelTitle(title);
}

void TfrmovkStdForm::setScrollOn()
{
    bScroll = true;
    ++iScrollStack;
}

void TfrmovkStdForm::setScrollOff()
{
    if (iScrollStack > 0)
        --iScrollStack;
    if (iScrollStack == 0)
        bScroll = false;
}

bool TfrmovkStdForm::isScrolling() const
{
    return bScroll || isDeleteMode();
}

void TfrmovkStdForm::lockwindow()
{
    setUpdatesEnabled(false);
}

void TfrmovkStdForm::unlockwindow()
{
    setUpdatesEnabled(true);
}

QString TfrmovkStdForm::resultstr(int iResult)
{
    if (iResult == 0)
        return QStringLiteral("Ok");
    if (iResult == 1 || iResult == 99)
        return QStringLiteral("Abbruch");
    return QStringLiteral("Fehler");
}

int TfrmovkStdForm::bool2result(bool b)
{
    return b ? 0 : 1;
}

QString TfrmovkStdForm::getMandantSID() const
{
    return gloBool(QStringLiteral("GloIsSuperAdmin")) ? QStringLiteral("-1") : gloText(QStringLiteral("GloMandantSID"));
}

int TfrmovkStdForm::getZugriffBenutzer() const
{
    if (gloBool(QStringLiteral("GloIsTAVEKAdmin")))
        return 3;
    if (gloBool(QStringLiteral("GloIsSuperAdmin")))
        return 2;
    return gloBool(QStringLiteral("GloIsAdmin")) ? 1 : 0;
}

bool TfrmovkStdForm::doStopTimeStart()
{
    return stopWatch.start();
}

QString TfrmovkStdForm::getStopTimeString(qint64 iStopTime)
{
    return stopWatch.stopTimeString(iStopTime);
}

bool TfrmovkStdForm::callObjectCommand(const QString &sCommand, const QString &, QString &sProtLine)
{
    sProtLine = QStringLiteral("ungültiger Befehl [") + sCommand + u']';
    return false;
}

// --- Showing, hiding, closing ----------------------------------------------------------------------------------------

int TfrmovkStdForm::ShowModal()
{
    QEventLoop loop;
    m_modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    setModalBorderIcons();
    show();
    if (isVisible())
        loop.exec();
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return ResultValue();
}

// System menu, maximise and help, no minimise. Set before showing: changing the flags of a shown window hides it.
void TfrmovkStdForm::setModalBorderIcons()
{
    if (FovkFormKind != bfkNormal || isVisible())
        return;
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void TfrmovkStdForm::showEvent(QShowEvent *event)
{
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    if (isModal() || m_modalLoop)
        p.Localmessage = true;
    publishObjCode();
    if (p.Winname.isEmpty())
        p.Winname = objectName();
    if (p.Formname_Label.isEmpty())
        p.Formname_Label = p.Winname;
    if (p.Formstyle != stdffs_Container && bGetWindowView)
        restoreWindowPlacement();
    if (!gloBool(QStringLiteral("GloStandAlone"))) {
        if (bShowZoomed)
            setWindowState(windowState() | Qt::WindowMaximized);
        else if (bShowNormal)
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }
    bFormShowDone = true;
    TovkForm::showEvent(event);
    bCloseQuery = false;
    bCloseSaved = false;
    doActivate();
    if (traceParam(QStringLiteral("S0141")).isEmpty() && bEnableS0141) {
        timerS0141->start(0);
        s0141Init(false);
        alCheckS0141();
    }
    if (p.Modus == stdfmod_New || p.Modus == stdfmod_Dupli)
        timerNew->start(0);
    afterShow0();
    bFormShowDoneAfter = true;
}

void TfrmovkStdForm::hideEvent(QHideEvent *event)
{
    TovkForm::hideEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
    doDeactivate();
}

void TfrmovkStdForm::closeEvent(QCloseEvent *event)
{
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    if (p.Winname.isEmpty())
        p.Winname = objectName();
    if (p.Formname_Label.isEmpty())
        p.Formname_Label = p.Winname;
    saveWindowPlacement();
    TovkForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (!IsEmptyID(p.sObjektCode))
        setGloText(QStringLiteral("Obj_Code"), QString());
    if (p.Formstyle == stdffs_Container)
        zenorFormClosed();
    reactivateOwner();
}

void TfrmovkStdForm::reactivateOwner()
{
    if (auto *owner = qobject_cast<TfrmovkStdForm *>(parentWidget()))
        owner->doActivate();
}

void TfrmovkStdForm::doActivate()
{
    const TovkStdFormParamsObj &p = *stdFormParamsObj;
    setGloText(QStringLiteral("GloObjCode"), p.sObjektCode);
    setGloText(QStringLiteral("GloObjSID"), p.sObjektSID);
    setGloText(QStringLiteral("GloObjFormname"), getFormname());
    setGloText(QStringLiteral("GloObjFormtitle"), IsEmptyText(p.Title) ? windowTitle() : p.Title);
    setGloText(QStringLiteral("GloS5200_SID"), p.sObjektSID);
    setGloText(QStringLiteral("GloRef_Obj"), getMainTablename());
    if (Fconnection && !IsEmptyID(p.sObjektCode))
        dbSetObjCode(Fconnection, p.sObjektCode);
    setGloBool(QStringLiteral("GloDMSForceUseIntern"), getparamBool(QStringLiteral("DMSForceUseIntern"), false));
    timerS0141->start(0);
}

void TfrmovkStdForm::doDeactivate() { }

void TfrmovkStdForm::timerNewTimer()
{
    timerNew->stop();
    const TStdFormModus modus = stdFormParamsObj->Modus;
    int result = 0;
    if (modus == stdfmod_New)
        result = doNew(false);
    else if (modus == stdfmod_Dupli)
        result = doDuplicate();
    if (result == 0 || !isModal())
        return;
    setResultValue(modus == stdfmod_New && bModalNewModeBreakOK ? 0 : result);
    close();
}

// --- Keys ------------------------------------------------------------------------------------------------------------

void TfrmovkStdForm::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_R && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        if (GlobalContext)
            GlobalContext->SetTraceParamBool(QStringLiteral("S0141"), true);
    } else if (key == Qt::Key_F1 && (mods == Qt::AltModifier || mods == Qt::ShiftModifier)) {
        // Shift+F1 stands for the caption's help button, which not every window manager shows.
        doManualContext();
    } else if (key == Qt::Key_F7) {
        showControlName(mods);
    } else {
        TovkForm::keyPressEvent(event);
        return;
    }
    event->accept();
}

// F7 with Shift+Alt: the form's name; with Alt: the focused field's "table.field"; with Ctrl+Shift+Alt: the focused
// control's name.
void TfrmovkStdForm::showControlName(Qt::KeyboardModifiers Modifiers)
{
    if (Modifiers == (Qt::ShiftModifier | Qt::AltModifier)) {
        if (!stdFormParamsObj->Formname.isEmpty())
            copyAndShow(objectName());
        return;
    }
    const bool fieldPath = Modifiers == Qt::AltModifier;
    if (!fieldPath && Modifiers != (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return;
    QWidget *focused = focusWidget();
    if (!focused) {
        ShowInfo(NoFocusedControl);
        return;
    }
    copyAndShow(fieldPath ? fieldPathText(ctrlGetFieldPath(focused)) : focused->objectName());
}
