/*
 * Lets a form talk to its host through one callback: each request is a process number with a
 * positional parameter list, and answers are read back from fixed slots of the same list.
 * Settings, status messages and menu queries are thin wrappers around that. Opening an object's
 * form goes from the zenorCallModule overloads, which fill a call block, to zenorCallModuleParams,
 * which resolves the object and callback, and on through checkObjektAccess to CallFormCode. The
 * check methods take the same path while a mode in the global context marks the call as a check.
 * The order of the slots is the contract with the callback and must not change.
 */
#include "lib/forms/ovkFormCallBacks.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/MenuEntrySID.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/BACreation.h"
#include "lib/macros/BeaCalls.h"
#include "lib/macros/RoleObjects.h"
#include "lib/source/ValueLookup.h"

#include <QDateTime>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

const QString CheckModeParam = QStringLiteral("ZenorCheckModuleMode");
// The library of the objects whose new entries the establishment register makes.
const QString EstablishmentLibrary = QStringLiteral("ovkBEA.dll");

// Some processes take a flag as text and others as a bool or number, so the type of each slot has
// to stay as it is.
QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A column of the object's row of vis_s5200, through the lookup cache.
QString objectColumn(TovkCustomConnection *Connection, const QString &Code, const QString &Column)
{
    return lookup_value(Connection, QStringLiteral("VIS_S5200"), QString(), Code, QStringLiteral("code"), Column);
}

// The file name of a library entry, without a folder.
QString libraryFileName(const QString &Entry)
{
    const QString trimmed = Entry.trimmed();
    // Without a separator lastIndexOf gives -1 and the whole text is kept. In "bin\ovkBEA.dll" the
    // separator is at 3, so the name starts at 4. With both kinds of separator the later one
    // counts.
    return trimmed.mid(std::max(trimmed.lastIndexOf(u'\\'), trimmed.lastIndexOf(u'/')) + 1);
}

// Sets the trace mode for one check call and clears it again, also when the call raises.
class CheckModeScope {
public:
    explicit CheckModeScope(TovkCheckModuleMode Mode) { setMode(Mode); }
    ~CheckModeScope() { setMode(cmmNone); }
    CheckModeScope(const CheckModeScope &) = delete;
    CheckModeScope &operator=(const CheckModeScope &) = delete;

private:
    static void setMode(TovkCheckModuleMode Mode)
    {
        // Without a context nothing is stored, and currentCheckModuleMode() answers cmmNone to
        // match.
        if (GlobalContext)
            GlobalContext->SetTraceParamInt(CheckModeParam, Mode);
    }
};

// Brings a setting's answer to a TDateTime whichever type the callback chose. Anything but a
// QDateTime or QDate is read as a number that already is a TDateTime; a value that cannot be
// converted gives 0.
TDateTime dateTimeOf(const QVariant &Value)
{
    if (Value.metaType().id() == QMetaType::QDateTime)
        return dateTimeFromQDateTime(Value.toDateTime());
    if (Value.metaType().id() == QMetaType::QDate)
        return dateTimeFromQDate(Value.toDate());
    return Value.toDouble();
}

// The letters that zenorCallModuleParams remembers before a call and hands to
// restoreDataAdminRights afterwards; empty without a context.
QString dataLevelQueryRights()
{
    return GlobalContext ? GlobalContext->GetFBByCode(flData, faQuery) : QString();
}

// The data-level admin rights become the remembered letters, exactly: no letters stay no rights (setFBDataAdmin
// would read them as all rights).
void restoreDataAdminRights(const QString &Letters)
{
    if (GlobalContext)
        GlobalContext->SetFBByCode(flData, faAdmin, Letters);
}

} // namespace

// The mode lives in the global context, not in the form, so code running inside the opened module
// can ask for it too.
int currentCheckModuleMode()
{
    return GlobalContext ? GlobalContext->GetTraceParamInt(CheckModeParam, cmmNone) : cmmNone;
}

// --- The callback ----------------------------------------------------------------------------------------------

void TovkFormCallBacks::CallBack(int ProcId, TovkParams &Params)
{
    // Without a callback the list comes back unchanged, so the value a caller put in an answer
    // slot is its result.
    if (FCallBack)
        FCallBack(ProcId, Params);
}

void TovkFormCallBacks::setCallBack(TovkCallBack p)
{
    FCallBack = p;
}

void TovkFormCallBacks::zenorNotify(int ProcId, TovkParams &Params)
{
    // Other process numbers, and a notification without parameters, are ignored.
    if (ProcId == cbpNotifyPanelButtons && !Params.isEmpty())
        setPanelButtons(Params.constFirst().toBool());
}

void TovkFormCallBacks::setPanelButtons(bool) { }

TovkCustomConnection *TovkFormCallBacks::callBackConnection() const
{
    return GetDefaultConnection();
}

TovkFormCallBacks *TovkFormCallBacks::ownerCallBacks() const
{
    const QWidget *form = callBackForm();
    // Only the direct parent of the form is looked at. The cast goes across from QObject to the
    // callback class and gives null when there is no parent or it is of another kind.
    return form ? dynamic_cast<TovkFormCallBacks *>(form->parent()) : nullptr;
}

TovkCallBack TovkFormCallBacks::callBackOrOwners()
{
    // An owner's callback is adopted for good: it is stored here, so later requests of this form
    // use it directly, and a later change at the owner is not followed.
    if (!FCallBack) {
        const TovkFormCallBacks *owner = ownerCallBacks();
        if (owner && owner->CallBackProc())
            setCallBack(owner->CallBackProc());
    }
    return FCallBack;
}

// --- Processes -------------------------------------------------------------------------------------------------

void TovkFormCallBacks::zenorFormClosed()
{
    TovkParams params;
    CallBack(cbpFormClosed, params);
}

int TovkFormCallBacks::zenorCallModule(const QString &ALibName)
{
    // The same nine slots as in the overload below: the library name in 0, empty texts in 1 to 7
    // and the result in 8, which stays 42 when the callback does not write it.
    TovkParams params { ALibName };
    for (int i = 1; i <= 7; ++i)
        params << QString();
    params << 42;
    CallBack(cbpCallModule, params);
    return params.value(8).toInt();
}

int TovkFormCallBacks::zenorCallModule(const QString &ALibName, const QString &ATitle, const QString &AModus,
    const QString &AFormstyle, const QString &AViewmode, const QString &AFilter, const QString &AParams,
    QString &AResult)
{
    // Slot 7 carries AResult in and out, so it keeps its text when the callback leaves the slot
    // alone. Slot 8 is the return code, 0 unless set.
    TovkParams params { ALibName, ATitle, AModus, AFormstyle, AViewmode, AFilter, AParams, AResult, 0 };
    CallBack(cbpCallModule, params);
    AResult = params.value(7).toString();
    return params.value(8).toInt();
}

void TovkFormCallBacks::zenorSetStatusMessage(int Index, const QString &Text)
{
    TovkParams params { Index, Text };
    CallBack(cbpStatusMessage, params);
}

QVariant TovkFormCallBacks::readSetting(
    TovkSettingKind Kind, const QString &Chapter, const QString &Ident, const QVariant &Default)
{
    // Slot 4 holds the default and slot 5 takes the answer. Only a null answer falls back to
    // Default; a 0 or false from the callback counts as a stored value. The component name
    // separates the settings of different forms.
    TovkParams params { int(Kind), callBackComponentName(), Chapter, Ident, Default, QVariant(), 0 };
    CallBack(cbpReadSetting, params);
    const QVariant answer = params.value(5);
    return answer.isNull() ? Default : answer;
}

void TovkFormCallBacks::writeSetting(
    TovkSettingKind Kind, const QString &Chapter, const QString &Ident, const QVariant &Value)
{
    TovkParams params { int(Kind), callBackComponentName(), Chapter, Ident, Value, 0 };
    CallBack(cbpWriteSetting, params);
}

int TovkFormCallBacks::ReadBinary(const QString &Chapter, const QString &Ident, QByteArray &Buffer)
{
    // Slot 6 tells the callback how many bytes the buffer can take, so the caller has to size
    // Buffer before the call.
    TovkParams params { int(skBinary), callBackComponentName(), Chapter, Ident, Buffer, QVariant(),
        int(Buffer.size()) };
    CallBack(cbpReadSetting, params);
    // An answer that is no byte array leaves the buffer untouched and reports 0 bytes.
    const QVariant answer = params.value(5);
    if (answer.metaType().id() != QMetaType::QByteArray)
        return 0;
    // The value may be longer than the buffer; the buffer keeps its size.
    const QByteArray value = answer.toByteArray();
    // A value of 16 bytes fills a buffer of 10 and returns 10; a value of 4 bytes overwrites the
    // first 4, keeps the other 6 and returns 4.
    const qsizetype count = std::min(value.size(), Buffer.size());
    std::memcpy(Buffer.data(), value.constData(), size_t(count));
    return int(count);
}

bool TovkFormCallBacks::ReadBoolean(const QString &Chapter, const QString &Ident, bool Default)
{
    return readSetting(skBoolean, Chapter, Ident, Default).toBool();
}

TDateTime TovkFormCallBacks::ReadDateTime(const QString &Chapter, const QString &Ident, TDateTime Default)
{
    // The default travels as a QDateTime, the type WriteDateTime stores, and dateTimeOf turns it
    // back when there is no answer.
    return dateTimeOf(readSetting(skDateTime, Chapter, Ident, qDateTimeFromDateTime(Default)));
}

double TovkFormCallBacks::ReadFloat(const QString &Chapter, const QString &Ident, double Default)
{
    return readSetting(skFloat, Chapter, Ident, Default).toDouble();
}

int TovkFormCallBacks::ReadInteger(const QString &Chapter, const QString &Ident, int Default)
{
    return readSetting(skInteger, Chapter, Ident, Default).toInt();
}

QString TovkFormCallBacks::ReadString(const QString &Chapter, const QString &Ident, const QString &Default)
{
    return readSetting(skString, Chapter, Ident, Default).toString();
}

int TovkFormCallBacks::WriteBinary(const QString &Chapter, const QString &Ident, const QByteArray &Buffer)
{
    // Slot 5 starts as the buffer's size, so the full size is returned unless the callback writes
    // another count.
    TovkParams params { int(skBinary), callBackComponentName(), Chapter, Ident, Buffer, int(Buffer.size()) };
    CallBack(cbpWriteSetting, params);
    return params.value(5).toInt();
}

void TovkFormCallBacks::WriteBoolean(const QString &Chapter, const QString &Ident, bool Value)
{
    writeSetting(skBoolean, Chapter, Ident, Value);
}

void TovkFormCallBacks::WriteDateTime(const QString &Chapter, const QString &Ident, TDateTime Value)
{
    writeSetting(skDateTime, Chapter, Ident, qDateTimeFromDateTime(Value));
}

void TovkFormCallBacks::WriteFloat(const QString &Chapter, const QString &Ident, double Value)
{
    writeSetting(skFloat, Chapter, Ident, Value);
}

void TovkFormCallBacks::WriteInteger(const QString &Chapter, const QString &Ident, int Value)
{
    writeSetting(skInteger, Chapter, Ident, Value);
}

void TovkFormCallBacks::WriteString(const QString &Chapter, const QString &Ident, const QString &Value)
{
    writeSetting(skString, Chapter, Ident, Value);
}

int TovkFormCallBacks::CallFormCode(const QString &sCode, TovkCallParams &CallParams, bool bCheckObjektAccessOnly)
{
    // The list carries an element made from the block's address, so the block has to live until
    // the callback returns. Slot 2 takes the result, where 0 means success, and slot 3 is 1 when
    // access is only to be checked.
    TovkParams params { sCode, callParamsElement(&CallParams), 0, bCheckObjektAccessOnly ? 1 : 0 };
    CallBack(cbpCallFormCode, params);
    return params.value(2).toInt();
}

int TovkFormCallBacks::zenorGetMenuSID(const QString &sObjectSID)
{
    // An empty object SID is sent as -1. The answer comes back in slot 1 and stays 0 when nobody
    // fills it.
    TovkParams params { IsEmptyText(sObjectSID) ? -1 : StrToIntSafe(sObjectSID), 0 };
    CallBack(cbpGetMenuSID, params);
    return params.value(1).toInt();
}

bool TovkFormCallBacks::zenorRefreshFavoriten(bool bLoad, const QString &sID, bool bRefreshFavoritenWindow)
{
    TovkParams params { flag(bLoad), sID, bRefreshFavoritenWindow };
    CallBack(cbpRefreshFavoriten, params);
    // The result is fixed and does not tell whether a callback handled the request.
    return true;
}

bool TovkFormCallBacks::zenorSetFlatmode(bool bFlat)
{
    TovkParams params { flag(bFlat) };
    CallBack(cbpSetFlatmode, params);
    return true;
}

int TovkFormCallBacks::zenorCallS17(const QString &sTyp, const QString &sS5200_SID, const QString &sSuchb,
    bool bKopfbogen, const QString &sS1711_SID, const QString &sS1711_Params)
{
    TovkParams params { sTyp, sS5200_SID, sSuchb, flag(bKopfbogen), sS1711_SID, sS1711_Params, 0 };
    CallBack(cbpCallS17, params);
    return params.value(5).toInt();
}

bool TovkFormCallBacks::zenorRefreshVorgangsverfolgung(const QString &sID)
{
    TovkParams params { sID };
    CallBack(cbpRefreshVorgangsverfolgung, params);
    return true;
}

void TovkFormCallBacks::doResizeParent()
{
    TovkParams params { 0 };
    CallBack(cbpResizeParent, params);
}

QString TovkFormCallBacks::zenorGetActiveFormname()
{
    TovkParams params { QString() };
    CallBack(cbpGetActiveFormname, params);
    return params.value(0).toString();
}

QString TovkFormCallBacks::zenorGetActiveFormCode()
{
    TovkParams params { QString() };
    CallBack(cbpGetActiveFormCode, params);
    return params.value(0).toString();
}

// --- Opening an object's form ----------------------------------------------------------------------------------

bool TovkFormCallBacks::isObjektInMenu(const QString &sCode)
{
    // A fresh block serves for the question alone, so the caller's own block is not touched by it.
    TovkCallParams block;
    InitCallParams(block);
    return CallFormCode(sCode, block, true) == 0;
}

int TovkFormCallBacks::checkObjektAccess(const QString &sObjektCode, TovkCallParams &params)
{
    // Here the object is really called, not only checked. The conditions below read sParams after
    // the call, so they see the block as the callback left it.
    int result = CallFormCode(sObjektCode, params, false);
    if (result == 0 && KeyValueGetBool(params.sParams, QStringLiteral("TAVEK"), false)
        && !gloBool(QStringLiteral("GloIsTAVEKAdmin")))
        result = 1;
    if (KeyValueGetBool(params.sParams, QStringLiteral("NOTEBOOK_REPLI"), false)) {
        const QString key = QStringLiteral("NOTEBOOK_REPLI_SERVER");
        // Both sides count as server when the key is absent. An object with NOTEBOOK_REPLI set and
        // no server key thus wants a server; if GloS00Params says NOTEBOOK_REPLI_SERVER=0, the two
        // differ and the result becomes 1.
        const bool wantsServer = KeyValueGetBool(params.sParams, key, true);
        if (wantsServer != KeyValueGetBool(gloText(QStringLiteral("GloS00Params")), key, true)) {
            ShowInfo(wantsServer
                    ? QStringLiteral(
                        "Das Objekt kann nur auf Server-Systemen der Notebook-Replikation ausgeführt werden.")
                    : QStringLiteral(
                        "Das Objekt kann nur auf Client-Systemen der Notebook-Replikation ausgeführt werden."));
            result = 1;
        }
    }
    // Only result 1 means a missing permission; other codes pass without this message. During a
    // check call it is suppressed, so the caller gets just the code.
    if (result == 1 && currentCheckModuleMode() == cmmNone) {
        QString name = objectColumn(callBackConnection(), sObjektCode, QStringLiteral("bez"));
        if (IsEmptyText(name))
            name = sObjektCode;
        ShowInfo(QStringLiteral("Sie haben keine Berechtigung das Modul \"") + name
            + QStringLiteral("\" zu öffnen. Das Modul ist nicht in Ihrem Navigationsbaum vorhanden."));
    }
    return result;
}

QString TovkFormCallBacks::addObjektRealm(const QString &sObjektCode)
{
    const QString own = callBackObjektCode();
    const qsizetype at = own.indexOf(u'@');
    // No "@", or nothing after it, means that this form's object has no variant to pass on.
    if (at < 0 || at + 1 >= own.size())
        return sObjektCode;
    // From a form with the code "A@X", a call of "B" tries "B@X" first and falls back to "B" when
    // that variant is not in the menu.
    const QString variant = sObjektCode + u'@' + own.mid(at + 1);
    return isObjektInMenu(variant) ? variant : sObjektCode;
}

void TovkFormCallBacks::setObjektData(TovkCallParams &CallParams, const QString &sCode)
{
    TovkCustomConnection *connection = callBackConnection();
    CallParams.sObjectCode = sCode;
    CallParams.sObjectSID = getRoleObjectSID(connection, sCode);
    // Needs the object SID from the line before, so the order of the two matters.
    CallParams.sMenuSID = menuEntrySID(connection, CallParams.sObjectSID);
}

bool TovkFormCallBacks::isEstablishmentObject(const QString &sObjektCode)
{
    const QString library = objectColumn(callBackConnection(), sObjektCode, QStringLiteral("dllname"));
    return libraryFileName(library).compare(EstablishmentLibrary, Qt::CaseInsensitive) == 0;
}

// Makes the new entry directly instead of opening the object's form. True means the request is
// settled, successfully or not; false sends the caller on to the normal way of opening.
bool TovkFormCallBacks::newEstablishment(
    const QString &sObjektCode, TovkCallParams &params, int &Result, QString &sResult)
{
    // Covers the settled but unsuccessful endings: an object that may not be called, and a
    // creation that was not completed, leave -1 and an empty text.
    Result = -1;
    sResult.clear();
    if (CallFormCode(sObjektCode, params, true) != 0)
        return true;
    TovkCustomConnection *connection = callBackConnection();
    QString options = objectColumn(connection, sObjektCode, QStringLiteral("options"));
    // Merged before skz is read, so the object's stored options and the parameters of this call
    // both count.
    KeyValuesMerge(options, params.sParams, true);
    const QString skz = KeyValueGet(options, QStringLiteral("skz"), QStringLiteral("1"));
    // The value 98 is left to the object's own form. Of the rest, "1", also the default when skz
    // is absent, goes to execBeaBS and every other value to execBeaBT.
    if (skz == QLatin1String("98"))
        return false;
    QString id;
    const bool created = skz == QLatin1String("1") ? execBeaBS(connection, id) : execBeaBT(connection, id);
    if (created) {
        Result = 0;
        sResult = id;
        // Runs only once an id exists, since the follow-up record is made for that id.
        createBA(connection, nullptr, nullptr, id,
            KeyValueGetInt(options, QStringLiteral("new_default_A010108_SKZ"), 0),
            KeyValueGet(options, QStringLiteral("new_default_A010108_Code")), false);
    }
    return true;
}

// The common end of the calls by object code. Returns 0 with the module's text in sResult on
// success; otherwise a non-zero code, with "-1" as the text once a callback was found.
int TovkFormCallBacks::zenorCallModuleParams(const QString &sObjektCode, TovkCallParams &params)
{
    const QString code = addObjektRealm(sObjektCode);
    const bool newMode = params.sModus == QLatin1String("2");
    setObjektData(params, code);
    // Remembered before anything is opened, so that whatever the module does to the data-level
    // admin rights ends with the call.
    const QString dataRights = dataLevelQueryRights();
    params.pCallBackProc = callBackOrOwners();
    if (!params.pCallBackProc) {
        ShowError(QStringLiteral("Das Objekt kann nicht aufgerufen werden. (Interner Fehler: CallBackProc wurde nicht "
                                 "zugewiesen) Benachrichtigen Sie bitte Ihren System-Administrator."));
        // Leaves before any module was called, so there are no rights to restore; sResult is empty
        // here instead of "-1".
        params.sResult.clear();
        return -1;
    }
    int result = -1;
    QString sResult;
    // Evaluated from left to right: the library lookup is made only in new mode, and
    // newEstablishment only for an object of that library.
    const bool handled = newMode && isEstablishmentObject(code) && newEstablishment(code, params, result, sResult);
    if (!handled) {
        params.frm = callBackForm();
        result = checkObjektAccess(code, params);
        if (result == 0) {
            // Access being granted is not yet success: the module's own iResult becomes the return
            // code, and its text is taken only when that is 0. With iResult 0 and sResult "57" the
            // caller gets 0 and "57"; a refusal gives 1 and "-1".
            result = params.iResult;
            if (result == 0)
                sResult = params.sResult;
        }
    }
    if (IsEmptyText(sResult))
        sResult = QStringLiteral("-1");
    restoreDataAdminRights(dataRights);
    params.sResult = sResult;
    return result;
}

int TovkFormCallBacks::zenorCallModule(const QString &sObjektCode, const QString &sID, QString &sResult,
    bool bEditModus, const QString &sCaption, bool bNoRecordNotOpen, const QString &sParams, bool bNew, bool bDupli,
    bool bBothView, const QString &sParamsForce)
{
    TovkCallParams block;
    InitCallParamsModal(GetDefaultConnection(), FCallBack, block);
    block.sCaption = sCaption;
    // Duplicating wins over new, so callers may set both flags; editing matters only when neither
    // is set.
    if (bDupli)
        block.sModus = QStringLiteral("3");
    else if (bNew)
        block.sModus = QStringLiteral("2");
    else
        block.sModus = bEditModus ? QStringLiteral("1") : QStringLiteral("0");
    // Dropped for a plain new record, which has no existing record to be found. A duplicate keeps
    // it, since it starts from one.
    const bool noRecordNotOpen = bNoRecordNotOpen && !(bNew && !bDupli);
    block.sParams = sParams;
    // Written on each call, even when empty, so that a value from an earlier call does not carry
    // over.
    setGloText(QStringLiteral("GloParamsForce"), sParamsForce);
    // Cleared so that zenorCallModuleParams does not take leftovers of the block for the module's
    // answer.
    block.sResult.clear();
    block.iResult = 0;
    if (bBothView) {
        block.sViewmode = QStringLiteral("1");
    } else {
        KeyValueSet(block.sParams, QStringLiteral("FORMVIEWEDIT"), QStringLiteral("1"));
        // The record's id reaches the module only in this branch, together with the switch that
        // asks for the edit view.
        KeyValueSet(block.sParams, QStringLiteral("FORMVIEWEDIT_ID"), sID);
        if (noRecordNotOpen)
            KeyValueSet(block.sParams, QStringLiteral("NORECORDNOTOPEN"), QStringLiteral("1"));
    }
    const int result = zenorCallModuleParams(sObjektCode, block);
    sResult = block.sResult;
    return result;
}

int TovkFormCallBacks::zenorCallModule(const QString &sObjektCode, const QString &sID, bool bEditModus,
    const QString &sCaption, const QString &sParams, const QString &sParamsForce)
{
    // The module's text is dropped; callers of this overload learn only the return code. A missing
    // record keeps the form from opening, as bNoRecordNotOpen is fixed to true.
    QString sResult = QStringLiteral("-1");
    return zenorCallModule(
        sObjektCode, sID, sResult, bEditModus, sCaption, true, sParams, false, false, false, sParamsForce);
}

int TovkFormCallBacks::zenorCallModuleNew(
    const QString &sObjektCode, QString &sID, const QString &sCaption, const QString &sParams)
{
    QString sResult = QStringLiteral("-1");
    const int result
        = zenorCallModule(sObjektCode, sID, sResult, true, sCaption, true, sParams, true, false, false, QString());
    // Replaces the id passed in whatever the outcome: the module's text after a success, "-1"
    // after a refusal and an empty text when there is no callback. Test the return code before
    // using it.
    sID = sResult;
    return result;
}

int TovkFormCallBacks::zenorCallModuleDupli(
    const QString &sObjektCode, QString &sID, const QString &sCaption, const QString &sParams)
{
    QString sResult = QStringLiteral("-1");
    // With both new and dupli set the mode becomes "3", and sID names the record to copy until the
    // result replaces it.
    const int result
        = zenorCallModule(sObjektCode, sID, sResult, true, sCaption, true, sParams, true, true, false, QString());
    sID = sResult;
    return result;
}

int TovkFormCallBacks::checkModule(TovkCheckModuleMode Mode, const QString &sObjektCode, const QString &sID,
    const QString &sParams, bool bNew, bool bDupli)
{
    // Has to stay alive during the whole call; the mode is cleared only after the return value has
    // been computed.
    CheckModeScope scope(Mode);
    QString sResult = QStringLiteral("-1");
    return zenorCallModule(sObjektCode, sID, sResult, true, QString(), true, sParams, bNew, bDupli, false, QString());
}

int TovkFormCallBacks::zenorCheckModuleNew(const QString &sObjektCode, const QString &sParams)
{
    return checkModule(cmmNew, sObjektCode, QString(), sParams, true, false);
}

int TovkFormCallBacks::zenorCheckModuleDel(const QString &sObjektCode, const QString &sID, const QString &sParams)
{
    // Sends the same edit mode "1" as zenorCheckModuleEdit; only cmmDel in the context tells the
    // two apart.
    return checkModule(cmmDel, sObjektCode, sID, sParams, false, false);
}

int TovkFormCallBacks::zenorCheckModuleDupli(const QString &sObjektCode, const QString &sID, const QString &sParams)
{
    // Both flags are set, as in zenorCallModuleDupli, so the check runs with the mode "3" of a
    // real duplication.
    return checkModule(cmmDupli, sObjektCode, sID, sParams, true, true);
}

int TovkFormCallBacks::zenorCheckModuleEdit(const QString &sObjektCode, const QString &sID, const QString &sParams)
{
    return checkModule(cmmEdit, sObjektCode, sID, sParams, false, false);
}
