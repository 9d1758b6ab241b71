/*
 * Gives the program one object through which it reaches the services of its host: parameters,
 * settings, configuration, rights, documents, lookups, log and events. The object holds a
 * controller and fetches the interface a call needs from it through host(), then passes the
 * arguments on. It keeps no copy of what the host returns. Work of its own is limited to choosing
 * a setter by the type of a variant, turning rights levels and access kinds into codes and back,
 * fixing the place of the trace parameters, and filling up the arguments of a log entry.
 */
#include "lib/foundation/ovkContext.h"

#include "platform/core/Exception.h"

// Starts null and owns its context: assigning another one destroys the former, and pointers taken
// from it end there.
std::unique_ptr<TovkContext> GlobalContext;

namespace {

// The fixed module and chapter under which the trace parameter methods below store their values.
// Changing either would leave values already stored there out of their reach.
const QString TraceModule = QStringLiteral("Main");
const QString TraceChapter = QStringLiteral("Params");

// These numbers go to the host's Log unchanged. They are not consecutive, so one level cannot be
// computed from another.
enum : qint32 { LogLevelInfo = 1, LogLevelWarning = 2, LogLevelError = 4, LogLevelDebug = 6 };

} // namespace

TovkCustomContext::TovkCustomContext(IInterface *AController)
    : m_controller(AController)
{
}

// The three interface methods pass straight to the controller. A caller asking this object for an
// interface therefore gets the controller's answer, not this object.
HRESULT TovkCustomContext::QueryInterface(const TGUID &AIID, void **AObj)
{
    return m_controller->QueryInterface(AIID, AObj);
}

// Counts references of the controller, not of this object, so the count says nothing about how
// long this object lives. Its owner decides that.
qint32 TovkCustomContext::_AddRef()
{
    return m_controller->_AddRef();
}

qint32 TovkCustomContext::_Release()
{
    return m_controller->_Release();
}

// Asks the controller anew on each call and caches nothing. The methods below use the result at
// once without a test, so the controller has to offer the interface T of the method called. The
// returned pointer is a temporary that lasts until the end of the caller's statement, long enough
// for the one call made on it. The definition stands before its users because the template is
// instantiated in this file.
template <class T> InterfacePtr<T> TovkCustomContext::host() const
{
    const InterfacePtr<IInterface> controller(m_controller);
    return interfaceCast<T>(controller.get());
}

// --- Global parameters -------------------------------------------------------------------------------------------

QString TovkCustomContext::GloParam(const QString &AName, const QString &ADefault) const
{
    // The default goes along to the host, which decides when it applies; nothing is compared here.
    // The same holds for the other getters with a default.
    return host<IovkGloParams>()->GloParam(AName, ADefault);
}

qint32 TovkCustomContext::GloParamInt(const QString &AName, qint32 ADefault) const
{
    return host<IovkGloParams>()->GloParamInt(AName, ADefault);
}

bool TovkCustomContext::GloParamBool(const QString &AName, bool ADefault) const
{
    return host<IovkGloParams>()->GloParamBool(AName, ADefault);
}

void TovkCustomContext::SetGloParam(const QString &AName, const QString &AValue) const
{
    host<IovkGloParams>()->SetGloParam(AName, AValue);
}

void TovkCustomContext::SetGloParamInt(const QString &AName, qint32 AValue) const
{
    host<IovkGloParams>()->SetGloParamInt(AName, AValue);
}

void TovkCustomContext::SetGloParamBool(const QString &AName, bool AValue) const
{
    host<IovkGloParams>()->SetGloParamBool(AName, AValue);
}

// Picks the typed setter by the kind of the variant, so that the host receives a number, a text or
// a truth value and not a variant. A kind without a setter ends in an exception and stores
// nothing.
void TovkCustomContext::SetGloParam(const QString &AName, const QVariant &AValue) const
{
    switch (VariantKind(AValue)) {
    case vkInteger:
        SetGloParamInt(AName, AValue.toInt());
        return;
    case vkString:
        // toString() yields a QString, which selects the text overload; passing the variant itself
        // would call this method again without end.
        SetGloParam(AName, AValue.toString());
        return;
    case vkBoolean:
        SetGloParamBool(AName, AValue.toBool());
        return;
    case vkUnsupported:
        break;
    }
    // The message names the parameter and the numeric type code of the refused value. This form of
    // arg() fills all places in one pass, so a "%2" inside the name stays as it is.
    throw EovkException(QStringLiteral("%1: Ungültiger Parametertyp bei %2 Ermittlung (%3).")
                            .arg(AName, QStringLiteral("SetGloParam"), QString::number(variantTypeCode(AValue))));
}

// --- Settings and user parameters --------------------------------------------------------------------------------

QString TovkCustomContext::Setting(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) const
{
    // Settings come from an interface of their own, separate from IovkParams, which the Param
    // methods below use for reading, writing and deleting. The same module, chapter and name
    // therefore go to a different service in each group.
    return host<IovkSettings>()->Setting(AModule, AChapter, AIdent, ADefault);
}

qint32 TovkCustomContext::SettingInt(
    const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) const
{
    return host<IovkSettings>()->SettingInt(AModule, AChapter, AIdent, ADefault);
}

bool TovkCustomContext::SettingBool(
    const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) const
{
    return host<IovkSettings>()->SettingBool(AModule, AChapter, AIdent, ADefault);
}

QString TovkCustomContext::GetParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) const
{
    return host<IovkParams>()->GetParam(AModule, AChapter, AIdent, ADefault);
}

qint32 TovkCustomContext::GetParamInt(
    const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) const
{
    return host<IovkParams>()->GetParamInt(AModule, AChapter, AIdent, ADefault);
}

bool TovkCustomContext::GetParamBool(
    const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) const
{
    return host<IovkParams>()->GetParamBool(AModule, AChapter, AIdent, ADefault);
}

void TovkCustomContext::SetParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue) const
{
    host<IovkParams>()->SetParam(AModule, AChapter, AIdent, AValue);
}

void TovkCustomContext::SetParamInt(
    const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue) const
{
    host<IovkParams>()->SetParamInt(AModule, AChapter, AIdent, AValue);
}

void TovkCustomContext::SetParamBool(
    const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue) const
{
    host<IovkParams>()->SetParamBool(AModule, AChapter, AIdent, AValue);
}

void TovkCustomContext::DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent) const
{
    host<IovkParams>()->DeleteParam(AModule, AChapter, AIdent);
}

QString TovkCustomContext::GetTraceParam(const QString &AName, const QString &ADefault) const
{
    // Trace parameters are ordinary parameters at a fixed place: GetTraceParam("X", d) is the same
    // call as GetParam("Main", "Params", "X", d). Anything written there through SetParam shows up
    // here too.
    return GetParam(TraceModule, TraceChapter, AName, ADefault);
}

qint32 TovkCustomContext::GetTraceParamInt(const QString &AName, qint32 ADefault) const
{
    return GetParamInt(TraceModule, TraceChapter, AName, ADefault);
}

bool TovkCustomContext::GetTraceParamBool(const QString &AName, bool ADefault) const
{
    return GetParamBool(TraceModule, TraceChapter, AName, ADefault);
}

void TovkCustomContext::SetTraceParam(const QString &AName, const QString &AValue) const
{
    SetParam(TraceModule, TraceChapter, AName, AValue);
}

void TovkCustomContext::SetTraceParamInt(const QString &AName, qint32 AValue) const
{
    SetParamInt(TraceModule, TraceChapter, AName, AValue);
}

void TovkCustomContext::SetTraceParamBool(const QString &AName, bool AValue) const
{
    SetParamBool(TraceModule, TraceChapter, AName, AValue);
}

// --- Configuration -----------------------------------------------------------------------------------------------

QString TovkCustomContext::GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault) const
{
    return host<IovkConfig>()->GetConfig(AChapter, AIdent, ADefault);
}

bool TovkCustomContext::GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault) const
{
    return host<IovkConfig>()->GetConfigBool(AChapter, AIdent, ADefault);
}

qint32 TovkCustomContext::GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault) const
{
    return host<IovkConfig>()->GetConfigInt(AChapter, AIdent, ADefault);
}

bool TovkCustomContext::ConfigExists(const QString &AChapter, const QString &AIdent) const
{
    // The existence tests, the flush and the GetConfigEx calls need IovkConfigEx, not the
    // IovkConfig of the three getters above, so the controller must offer both.
    return host<IovkConfigEx>()->ConfigExists(AChapter, AIdent);
}

qint32 TovkCustomContext::ConfigExistsEx(const QString &AChapter, const QString &AIdent) const
{
    return host<IovkConfigEx>()->ConfigExistsEx(AChapter, AIdent);
}

void TovkCustomContext::FlushConfig(const QString &AChapter) const
{
    host<IovkConfigEx>()->FlushConfig(AChapter);
}

// Takes no default: the value comes back through AValue, and the host's number is returned as it
// is, without being interpreted here. The variants for truth values and integers work alike.
qint32 TovkCustomContext::GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue) const
{
    return host<IovkConfigEx>()->GetConfigEx(AChapter, AIdent, AValue);
}

qint32 TovkCustomContext::GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue) const
{
    return host<IovkConfigEx>()->GetConfigExBool(AChapter, AIdent, AValue);
}

qint32 TovkCustomContext::GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue) const
{
    return host<IovkConfigEx>()->GetConfigExInt(AChapter, AIdent, AValue);
}

qint32 TovkCustomContext::GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID) const
{
    // Both ID methods use a third configuration interface, IovkConfigID.
    return host<IovkConfigID>()->GetConfigExID(AChapter, AIdent, AID);
}

QString TovkCustomContext::GetConfigID(const QString &AChapter, const QString &AIdent) const
{
    return host<IovkConfigID>()->GetConfigID(AChapter, AIdent);
}

// --- Rights ------------------------------------------------------------------------------------------------------

quint32 TovkCustomContext::GetFB(TovkFBLevel ALevel, TovkFBAccess AAccess) const
{
    // The enums are turned into the 16-bit codes of the host interface. Level and access have the
    // same type, so the compiler would not notice if they were swapped; the host takes the level
    // first.
    const quint16 access = FBAccessToCode(AAccess);
    const quint16 level = FBLevelToCode(ALevel);
    return host<IovkFB>()->GetFB(level, access);
}

void TovkCustomContext::SetFB(TovkFBLevel ALevel, TovkFBAccess AAccess, quint32 AFB) const
{
    const quint16 access = FBAccessToCode(AAccess);
    const quint16 level = FBLevelToCode(ALevel);
    // The host wants the value first and then level and access, whereas this method takes the
    // value last.
    host<IovkFB>()->SetFB(AFB, level, access);
}

QString TovkCustomContext::GetFBByCode(TovkFBLevel ALevel, TovkFBAccess AAccess) const
{
    // The cast changes the sign, not the 32 bits: 4294967295 is passed as -1. SetFBByCode casts
    // the other way.
    return FBToCode(qint32(GetFB(ALevel, AAccess)), true);
}

void TovkCustomContext::SetFBByCode(TovkFBLevel ALevel, TovkFBAccess AAccess, const QString &AFB) const
{
    SetFB(ALevel, AAccess, quint32(CodeToFB(AFB)));
}

QString TovkCustomContext::GetFBShortByCode(const QString &AFB, const QString &Sep) const
{
    // Works on the code passed in and not on the rights now in effect, so neither level nor access
    // is needed. The host builds the text and gets the separator for it.
    const quint32 fb = quint32(CodeToFB(AFB));
    return host<IovkFBExt>()->GetFBShortEx(fb, Sep);
}

QString TovkCustomContext::GetFBLongByCode(const QString &AFB, const QString &Sep) const
{
    const quint32 fb = quint32(CodeToFB(AFB));
    return host<IovkFBExt>()->GetFBLongEx(fb, Sep);
}

TovkZBList TovkCustomContext::GetZB(TovkZBLevel ALevel, TovkZBAccess AAccess) const
{
    const quint16 access = ZBAccessToCode(AAccess);
    const quint16 level = ZBLevelToCode(ALevel);
    return host<IovkZB>()->GetZB(level, access);
}

void TovkCustomContext::SetZB(TovkZBLevel ALevel, TovkZBAccess AAccess, const TovkZBList &AZB) const
{
    const quint16 access = ZBAccessToCode(AAccess);
    const quint16 level = ZBLevelToCode(ALevel);
    // As with SetFB, the host expects the value before level and access.
    host<IovkZB>()->SetZB(AZB, level, access);
}

QString TovkCustomContext::GetZBByCode(TovkZBLevel ALevel, TovkZBAccess AAccess) const
{
    QStringList codes;
    // The list returned by GetZB lives until the loop ends, so it needs no variable of its own.
    // Two entries give their codes with one semicolon between them and none at the end; an empty
    // list gives an empty text.
    for (const quint32 code : GetZB(ALevel, AAccess))
        codes.append(ZBToCode(code));
    return codes.join(QLatin1Char(';'));
}

void TovkCustomContext::SetZBByCode(TovkZBLevel ALevel, TovkZBAccess AAccess, const QString &AZB) const
{
    // The text is parsed completely before the host is called, so the host receives the whole list
    // in one call and not code by code.
    SetZB(ALevel, AAccess, CodeToZBList(AZB));
}

// --- Object calls, documents, lookups ----------------------------------------------------------------------------

QString TovkCustomContext::CallObjekt(const QString &AIdent, const QString &Params) const
{
    return host<IovkCallObjekt>()->CallObjekt(AIdent, Params);
}

// The argument's type selects the overload: a number goes to the host as an SID, a text as a
// search value of its own kind. A number held as text therefore takes the other path.
void TovkCustomContext::ExecDocument(qint32 ASID) const
{
    host<IovkExecDocument>()->ExecDocument(ASID);
}

void TovkCustomContext::ExecDocument(const QString &ASuchb) const
{
    host<IovkExecDocument>()->ExecDocument(ASuchb);
}

// The two KatLookup forms differ in their third argument, a number or a code text, and each
// reaches the host's overload of the same shape.
InterfacePtr<IovkLookupResult> TovkCustomContext::KatLookup(
    const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields) const
{
    return host<IovkLookup>()->KatLookup(ATable, ASKZ, ASID, AResultFields);
}

InterfacePtr<IovkLookupResult> TovkCustomContext::KatLookup(
    const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields) const
{
    return host<IovkLookup>()->KatLookup(ATable, ASKZ, ACode, AResultFields);
}

// Filter values come before filter fields. Both are texts, so swapping them would still compile.
InterfacePtr<IovkLookupResult> TovkCustomContext::Lookup(const QString &ATable, const QString &AFilterValues,
    const QString &AFilterFields, const QString &AResultFields) const
{
    return host<IovkLookup>()->Lookup(ATable, AFilterValues, AFilterFields, AResultFields);
}

// --- Log ---------------------------------------------------------------------------------------------------------

void TovkCustomContext::log(qint32 ALevel, const QString &ACode, const QString &AMsg, const QString &AInfo1,
    const QString &AInfo2, const QString &AInfo3, const QString &AInfo4) const
{
    // The host's call has eight more places, four numbers and four texts, which this class does
    // not offer to its callers; they are filled with 0 and empty texts. Their order must match the
    // interface, as the compiler cannot tell neighbouring texts or numbers apart.
    host<IovkLog>()->Log(
        ALevel, ACode, AMsg, AInfo1, AInfo2, AInfo3, AInfo4, 0, 0, 0, 0, QString(), QString(), QString(), QString());
}

// The four public log methods differ only in the level they add before handing over to log().
void TovkCustomContext::LogInfo(const QString &ACode, const QString &AMsg, const QString &AInfo1, const QString &AInfo2,
    const QString &AInfo3, const QString &AInfo4) const
{
    log(LogLevelInfo, ACode, AMsg, AInfo1, AInfo2, AInfo3, AInfo4);
}

void TovkCustomContext::LogWarn(const QString &ACode, const QString &AMsg, const QString &AInfo1, const QString &AInfo2,
    const QString &AInfo3, const QString &AInfo4) const
{
    log(LogLevelWarning, ACode, AMsg, AInfo1, AInfo2, AInfo3, AInfo4);
}

void TovkCustomContext::LogError(const QString &ACode, const QString &AMsg, const QString &AInfo1,
    const QString &AInfo2, const QString &AInfo3, const QString &AInfo4) const
{
    log(LogLevelError, ACode, AMsg, AInfo1, AInfo2, AInfo3, AInfo4);
}

void TovkCustomContext::LogDebug(const QString &ACode, const QString &AMsg, const QString &AInfo1,
    const QString &AInfo2, const QString &AInfo3, const QString &AInfo4) const
{
    // No level is filtered out here, so debug entries reach the host as well and cost an interface
    // call each.
    log(LogLevelDebug, ACode, AMsg, AInfo1, AInfo2, AInfo3, AInfo4);
}

// --- Events and crash reports ------------------------------------------------------------------------------------

void TovkCustomContext::RegisterEventHandler(const TovkContextEvent &AProc) const
{
    // No list of handlers is kept in this object. Registering and removing both go to the host,
    // which has to find the handler again by the value passed.
    host<IovkContextEvents>()->RegisterEventHandler(AProc);
}

void TovkCustomContext::UnregisterEventHandler(const TovkContextEvent &AProc) const
{
    host<IovkContextEvents>()->UnregisterEventHandler(AProc);
}

void TovkCustomContext::ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled) const
{
    // AHandled is a reference that goes through to the host: the caller's value goes in, and what
    // the host leaves in it is the answer.
    host<IovkExceptionNotify>()->ExceptionNotify(ARecord, AHandled);
}

void TovkCustomContext::ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute) const
{
    // AExecute works the same way for a single action, given by its number.
    host<IovkExceptionNotify>()->ExceptionActionNotify(ARecord, AAction, AExecute);
}
