/*
 * Takes a form from a caller's parameter block to the point where it may be shown, and supplies
 * the parameter, title, scroll, icon and sizing helpers that work on the result. FormInitParams
 * runs its steps in a fixed order, because later ones read what earlier ones stored: connection,
 * object key and cached object row, callback, parameter lines, modes, filters, icons, user rights.
 * The shared state is stdFormParamsObj and stdFormDBGridParamsObj; their "_0" twins hold the state
 * to which reinit returns. A non-zero result stops the initialisation half way, with the earlier
 * steps already in effect.
 */
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/CompanionAccess.h"
#include "lib/controls/ovkImageList.h"
#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/MenuEntrySID.h"
#include "lib/forms/StdFormName.h"
#include "lib/forms/ovkEditDatasources.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/RoleObjects.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {

const QString ObjectTable = QStringLiteral("VIS_S5200");

QStringList linesOf(const QString &Text)
{
    return strTextToLines(Text);
}

// Blank text leaves List untouched, so a filter the form already carries survives a parameter
// block that does not mention it. A block therefore can replace such a list but not clear it.
void setIfNotBlank(QStringList &List, const QString &Text)
{
    if (!IsEmptyText(Text))
        List = linesOf(Text);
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
    // The backups are filled before reinit runs, since reinit copies them back over the working
    // objects. Whatever is later set only on the working objects is lost at the next reinit.
    stdFormParamsObj_0->Assign(stdFormParamsObj);
    stdFormDBGridParamsObj_0->Assign(stdFormDBGridParamsObj);
    reinit();
}

TfrmovkStdForm::~TfrmovkStdForm()
{
    DsFree(dsTempIntern);
}

// Connection, callback, user modes and the scroll counter are not reset here; they stay as the
// last initialisation or scroll call left them.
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
    // With this pointer cleared, getStdImgList falls back to the parameter object's icons and then
    // to the owner's until initIconsAndLabel sets it again.
    imgListStandard = nullptr;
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

// Either source is enough. setShowMode writes only Readonly, so setShowMode(false) does not make a
// form editable whose Modus is stdfmod_Show.
bool TfrmovkStdForm::isShowMode() const
{
    return stdFormParamsObj->Readonly || stdFormParamsObj->Modus == stdfmod_Show;
}

void TfrmovkStdForm::setConnection(TLocalConnection *AConnection)
{
    Fconnection = dynamic_cast<TovkCustomConnection *>(AConnection);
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
    // The flag is off by default, so the host is asked only for forms that switch it on. A refusal
    // returns the host's code unchanged and leaves parameters, modes and filters unset.
    if (bCheckObjektAccess) {
        if (const int result = checkObjektAccess(CallParams.sObjectCode, CallParams); result != 0)
            return result;
    }
    // This has to precede the steps below: initStyleAndModes and initUserModes read their switches
    // from these lines through getparam, and initMenuEntry applies them to the components.
    stdFormParamsObj->Params = linesOf(CallParams.sParams);
    initStyleAndModes(CallParams);
    initFilters(CallParams);
    initMenuEntry(CallParams);
    initIconsAndLabel(CallParams);
    bDesignerMode = CallParams.bAdminModus;
    setFormControls();
    bUsePageSave = true;
    bUseDocSave = true;
    // Comes after the mode is known, because a form opened for a new entry is refused here when
    // the user lacks the right. The log-in is asked last, so a refused user never sees it.
    if (initUserModes() != 0)
        return 1;
    return checkObjektLogin();
}

void TfrmovkStdForm::initConnection(TovkCallParams &CallParams)
{
    Fconnection = CallParams.Conn;
    // The source belongs to the previous connection, so a second initialisation drops it before
    // making one for the new connection. Without a connection none is made.
    DsFree(dsTempIntern);
    if (Fconnection)
        DsInit(Fconnection, dsTempIntern, QStringLiteral("p0"));
    if (stdFormParamsObj->Formname.isEmpty())
        stdFormParamsObj->Formname = getFormname();
}

// Steps 3 to 5: the object's key from its code, and what the block leaves blank from the object's row.
void TfrmovkStdForm::initObjectIdentity(TovkCallParams &CallParams)
{
    // Only a block with a code but no key gets here. The code is resolved through the user's role,
    // and the key found is then read back from the object view, so the key that is kept comes from
    // that view. The block itself is changed, since the later steps read the completed values from
    // it.
    if (IsEmptyID(CallParams.sObjectSID) && Fconnection && !IsEmptyText(CallParams.sObjectCode)) {
        const QString roleSID = getRoleObjectSID(Fconnection, CallParams.sObjectCode);
        CallParams.sObjectSID = IsEmptyID(roleSID)
            ? QString()
            : lookup_value(Fconnection, ObjectTable, QString(), roleSID, QStringLiteral("sid"), QStringLiteral("sid"));
    }
    // Must be set before initObjectCache, which loads the row of the form's own object; the
    // objectValue calls below then read that row.
    stdFormParamsObj->sObjektSID = CallParams.sObjectSID;
    initObjectCache();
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
    // A block without a callback leaves one that was set earlier in place.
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
    // The title is the first non-blank of the block's caption, the object's "bez" and the window
    // title, so a form without any object still gets one.
    QString caption = CallParams.sCaption;
    if (IsEmptyText(caption))
        caption = objectValue(QStringLiteral("bez"));
    if (IsEmptyText(caption))
        caption = windowTitle();
    stdFormParamsObj->Title = caption;
    stdFormParamsObj->Formstyle = TovkStdFormParamsObj::str2formstyle(CallParams.sFormstyle);
    // Both conditions are needed: the form's parameter must ask for it and the global text must
    // say that this is not the server. The default true means that a missing server entry counts
    // as server and forces nothing.
    const bool replicaClientReadOnly = getparamBool(QStringLiteral("NOTEBOOK_REPLI_CLIENT_RO"), false)
        && !KeyValueGetBool(gloText(QStringLiteral("GloS00Params")), QStringLiteral("NOTEBOOK_REPLI_SERVER"), true);
    // Show mode wins over whatever the block asks for, even "new". Only without it does a blank
    // sModus mean edit.
    if (replicaClientReadOnly)
        stdFormParamsObj->Modus = stdfmod_Show;
    else if (IsEmptyText(CallParams.sModus))
        stdFormParamsObj->Modus = stdfmod_Edit;
    else
        stdFormParamsObj->Modus = TovkStdFormParamsObj::str2modus(CallParams.sModus);
    // sViewmode holds two parts separated by a semicolon: in "a;b" the form starts with a, and b
    // lists the view modes that are enabled.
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
    // Unlike the lists above, this value is overwritten even when the block leaves it blank.
    stdFormDBGridParamsObj->Betriebsbezogen = CallParams.sBetriebsbezogen;
    stdFormDBGridParamsObj->ExternalLinks
        = IsEmptyText(CallParams.sExternalLinks) ? objectValue(QStringLiteral("links")) : CallParams.sExternalLinks;
}

// Steps 14 to 18: menu entry and object identity of the parameter object, the menu entry's filters, "Obj_Code".
void TfrmovkStdForm::initMenuEntry(const TovkCallParams &CallParams)
{
    // Missing keys are stored as "-1" rather than as blank text, so a key field of the parameter
    // object is never blank after this step.
    const auto orMinusOne = [](const QString &s) { return IsEmptyText(s) ? QStringLiteral("-1") : s; };
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    p.MenuSID = CallParams.iSID == 0 ? -1 : CallParams.iSID;
    p.sMenuSID = orMinusOne(CallParams.sMenuSID);
    p.sMenuFB = CallParams.sMenuFB;
    p.sObjektSID = orMinusOne(CallParams.sObjectSID);
    p.sObjektCode = IsEmptyText(CallParams.sObjectCode) ? objectValue(QStringLiteral("code")) : CallParams.sObjectCode;
    p.sS17SID = orMinusOne(CallParams.sS17SID);
    // A caller that knows only the object gets the menu entry found from the object's key. This
    // must happen before applyMenuEntryFilters, which does nothing without a menu key.
    if (IsEmptyID(p.sMenuSID) && Fconnection)
        p.sMenuSID = menuEntrySID(Fconnection, p.sObjektSID);
    applyComponentParams();
    applyMenuEntryFilters();
    publishObjCode();
}

// Steps 19 and 20.
void TfrmovkStdForm::initIconsAndLabel(const TovkCallParams &CallParams)
{
    // The small icons decide for both sizes: the large list is taken over only together with a
    // small list that has images, and is ignored otherwise.
    if (CallParams.IconsKlein && CallParams.IconsKlein->Count() > 0) {
        stdFormParamsObj->IconsGross = CallParams.IconsGross;
        stdFormParamsObj->IconsKlein = CallParams.IconsKlein;
        SetCallParamsIcons(CallParams.IconsKlein, CallParams.IconsGross);
        imgListStandard = CallParams.IconsKlein;
    } else {
        imgListStandard = getStdImgList();
    }
    QString label = CallParams.sLabel;
    if (IsEmptyText(label) && !IsEmptyID(stdFormParamsObj->sObjektSID))
        label = stdFormParamsObj->sObjektSID;
    // The label keeps the names of one form class apart when it serves several objects: "frmX"
    // with label "12" becomes "frmX_12". With neither label nor object key the name ends in the
    // bare underscore.
    stdFormParamsObj->Formname_Label = stdFormParamsObj->Formname + u'_' + label;
}

int TfrmovkStdForm::initUserModes()
{
    // An explicit "0" in the form's parameter withdraws the right even from a user who has it
    // globally. Any other value can only add to the global right, never reduce it.
    const auto modeOf = [this](const char *Param, const char *Global) {
        const QString value = getparam(QString::fromLatin1(Param));
        if (value == QLatin1String("0"))
            return false;
        return StrToBool01(value) || gloBool(QString::fromLatin1(Global));
    };
    // The rights come from the active window, which need not be this form's owner. If that is no
    // standard form, or is this form itself, the rights are worked out from parameters and globals
    // as usual.
    const auto *parentForm = qobject_cast<const TfrmovkStdForm *>(QApplication::activeWindow());
    if (getparamBool(QStringLiteral("UseParentZugriff"), false) && parentForm && parentForm != this) {
        bAdminMode = parentForm->bAdminMode;
        bSuperMode = parentForm->bSuperMode;
        bTavekMode = parentForm->bTavekMode;
    } else {
        bAdminMode = modeOf("ADMIN", "GloIsAdmin");
        bSuperMode = modeOf("SUPERADMIN", "GloIsSuperAdmin");
        bTavekMode = gloBool(QStringLiteral("GloIsTAVEKAdmin"));
    }
    // The order matters: maker mode implies super admin, and super admin then implies admin. With
    // ADMIN=0 and a user who is globally super admin, modeOf yields false for admin, but the next
    // line makes it true again.
    bSuperMode = bSuperMode || bTavekMode;
    bAdminMode = bAdminMode || bSuperMode;
    iEditLevel = getparamInt(QStringLiteral("EditLevel"), 0);
    if (getparamBool(QStringLiteral("NO_SUPERADMIN"), false) && bSuperMode) {
        ShowInfo(QStringLiteral("Dieses Objekt kann nicht von Super-Admins bearbeitet werden."));
        return 1;
    }
    // A call that only checks whether a module could run skips the new-entry test and its message.
    // The super admin refusal above applies to checks as well.
    const bool checkOnly = currentCheckModuleMode() != cmmNone;
    if (!checkOnly && stdFormParamsObj->Modus == stdfmod_New && !canNew()) {
        ShowInfo(QStringLiteral("Sie haben keine Berechtigung eine Neuanlage durchzuführen. Benachrichtigen Sie bitte "
                                "Ihren System-Administrator."));
        return 1;
    }
    return 0;
}

QString TfrmovkStdForm::objectValue(const QString &sField)
{
    return getObjektVal(QString(), sField);
}

void TfrmovkStdForm::applyComponentParams()
{
    formApplyComponentProps(this, strLinesToText(stdFormParamsObj->Params));
}

// The two filters are treated differently: a basic filter replaces sSystemFilterBasic, while an
// edit filter is added to the one the form already has. A blank column changes nothing.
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

// The global text is shared by all forms, so it names the object initialised last. A form without
// a code leaves the previous form's value standing.
void TfrmovkStdForm::publishObjCode()
{
    if (!IsEmptyID(stdFormParamsObj->sObjektCode))
        setGloText(QStringLiteral("Obj_Code"), stdFormParamsObj->sObjektCode);
}

// --- Seams of later parts --------------------------------------------------------------------------------------------

QString TfrmovkStdForm::ctrlGetFieldPath(QWidget *ctrl)
{
    // The leading "::" selects the free function; without it the method would call itself without
    // end.
    return ::ctrlGetFieldPath(ctrl);
}

// --- Form parameters -------------------------------------------------------------------------------------------------

QString TfrmovkStdForm::getparam(const QString &sParam, const QString &sDefault) const
{
    return strReplaceGloConst(KeyValueGet(strLinesToText(stdFormParamsObj->Params), sParam, sDefault), false, false);
}

// Changes the working parameter lines only. The next reinit discards the change, and component
// properties already set by applyComponentParams are not applied again.
int TfrmovkStdForm::setparam(const QString &sParam, const QString &sVal)
{
    return StringsSetValue(stdFormParamsObj->Params, sParam, sVal);
}

int TfrmovkStdForm::getparamInt(const QString &sParam, int iDefault) const
{
    // The default travels as text through the same lookup and constant replacement as a stored
    // value, and is converted only at the end.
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

// With the form title, "Kunden" with s "Meier" and sZusatz "neu" gives: Kunden "Meier" neu.
// Without it, s stands alone and sZusatz is ignored.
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

// Scroll sections may nest, and only the last one to end clears the flag: on, on, off leaves the
// counter at 1 and scrolling set, a further off clears both. A surplus call keeps the counter at
// 0.
void TfrmovkStdForm::setScrollOff()
{
    if (iScrollStack > 0)
        --iScrollStack;
    if (iScrollStack == 0)
        bScroll = false;
}

// Delete mode counts as scrolling too, even when no scroll section is open.
bool TfrmovkStdForm::isScrolling() const
{
    return bScroll || isDeleteMode();
}

// Locks are not counted: a single unlockwindow turns painting back on, however often the window
// was locked before.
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
    // 1 and 99 both read as a cancel. Every other non-zero value, including -1, reads as an error.
    if (iResult == 1 || iResult == 99)
        return QStringLiteral("Abbruch");
    return QStringLiteral("Fehler");
}

// Turns the sense round, since steps report success as 0: true gives 0, false gives 1.
int TfrmovkStdForm::bool2result(bool b)
{
    return b ? 0 : 1;
}

// Asks the global flag, not bSuperMode, so a form's SUPERADMIN parameter has no influence on the
// result.
QString TfrmovkStdForm::getMandantSID() const
{
    return gloBool(QStringLiteral("GloIsSuperAdmin")) ? QStringLiteral("-1") : gloText(QStringLiteral("GloMandantSID"));
}

// Tests the highest right first and answers on the same scale as iEditLevel, 0 to 3. It uses the
// global flags only, not the modes that initUserModes worked out for this form.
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

// Accepts no command: the options are ignored, and the answer is false with a line that names the
// command.
bool TfrmovkStdForm::callObjectCommand(const QString &sCommand, const QString &, QString &sProtLine)
{
    sProtLine = QStringLiteral("ungültiger Befehl [") + sCommand + u']';
    return false;
}

// --- Icons and panels ------------------------------------------------------------------------------------------------

TovkImageList *TfrmovkStdForm::getStdImgList() const
{
    if (imgListStandard)
        return imgListStandard;
    if (stdFormParamsObj->IconsKlein)
        return stdFormParamsObj->IconsKlein;
    // The search climbs from owner to owner, each applying the same order. It ends with null at
    // the first parent that is not a standard form.
    const auto *owner = qobject_cast<const TfrmovkStdForm *>(parent());
    return owner ? owner->getStdImgList() : nullptr;
}

TovkImageList *TfrmovkStdForm::smallIcons() const
{
    return stdFormParamsObj->IconsKlein;
}

bool TfrmovkStdForm::setGlyph(int iImageIndex, QPixmap &glyph, TovkImageList *imgList) const
{
    const TovkImageList *list = imgList ? imgList : stdFormParamsObj->IconsKlein;
    // On false the caller's glyph is left as it was.
    if (!list)
        return false;
    glyph = list->image(iImageIndex);
    return true;
}

void TfrmovkStdForm::refreshButtons()
{
    TovkImageList *icons = getStdImgList();
    if (!icons)
        return;
    const auto putGlyph = [this, icons](const char *Name, int Index) {
        if (auto *button = findChild<QAbstractButton *>(QString::fromLatin1(Name))) {
            QPixmap glyph;
            // The list is passed explicitly because setGlyph alone would look only at the
            // parameter object's icons, while getStdImgList may have found the owner's.
            if (setGlyph(Index, glyph, icons))
                button->setIcon(QIcon(glyph));
        }
    };
    putGlyph("btnOk", 27);
    putGlyph("btnCancel", 1);
}

bool TfrmovkStdForm::resizePanels(QWidget *scrollBox, QWidget *panelMain, QWidget *panelLeft, int iWidth, int iHeight)
{
    if (!isVisible() || !scrollBox || !panelMain)
        return false;
    QWidget *parent = scrollBox->parentWidget();
    // Only a box that fills its parent is brought to the parent's width. This comes first, because
    // the panel's size below is taken from the box.
    if (parent && controlAlign(scrollBox) == alClient && scrollBox->width() != parent->width())
        scrollBox->resize(parent->width(), scrollBox->height());
    const QSize before = panelMain->size();
    // Room for the scroll bar.
    const int width = iWidth < scrollBox->width() - 21 ? scrollBox->width() - 21 : iWidth;
    // The requested size is a lower limit, and the panel grows to fill the box less 21 pixels. For
    // a box of 800 by 600 and a request of 500 by 700 the panel becomes 779 wide and 700 high.
    const int height = iHeight < scrollBox->height() - 21 ? scrollBox->height() - 21 : iHeight;
    panelMain->resize(width, height);
    // The left panel gets half of the width the main panel really has after resizing: 779 gives
    // 389.5, rounded to 390.
    if (panelLeft)
        panelLeft->resize(qRound(panelMain->width() / 2.0), panelLeft->height());
    // Compares real sizes rather than the requested ones, since the panel's own minimum or maximum
    // size can limit what resize does.
    return panelMain->size() != before;
}
