/*
 * Plays the host of a plug-in entirely in memory, with answers laid down beforehand and a written
 * trace of what was asked. The methods with a small first letter fill and inspect the stores
 * without leaving a trace; the interface methods first record the call with its arguments and then
 * work on the same stores. Values are kept as text and converted on reading, so a parameter
 * written as a number can be read as text or as a truth value. Interface queries are recorded
 * apart from calls, and a withheld interface is refused as if the host did not have it.
 */
#include "host/ovkMemoryHost.h"

#include "lib/foundation/RightsLetters.h"
#include "lib/foundation/ovkIOService.h"

#include <QCoreApplication>

namespace {

// Keys of the stores: the parts joined by a separator that no name holds, compared without regard to case.
QString storeKey(std::initializer_list<QString> AParts)
{
    // A separator is added only once the key holds something, so an empty first part leaves no
    // mark: { "", "A" } gives just "a", while { "A", "" } gives "a" and a separator. Each store
    // uses a fixed number of parts, which keeps such keys apart.
    QString key;
    for (const QString &part : AParts) {
        if (!key.isEmpty())
            key += QChar(0x1F);
        // Folding happens here alone. Each access to a store of named values has to build its key
        // with this function, or the entry would not be found.
        key += part.toCaseFolded();
    }
    return key;
}

QString rightsKey(quint16 ALevel, quint16 AAccess)
{
    // The slash keeps 1 and 23 apart from 12 and 3: "1/23" and "12/3".
    return QString::number(ALevel) + QLatin1Char('/') + QString::number(AAccess);
}

QString boolText(bool AValue)
{
    // The form for the stores, which textToInt and textToBool both understand. The call records
    // use b() instead.
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// The whole text has to be a decimal number, blanks around it aside: " 7 " gives 7, while "", "7x"
// and the too large "3000000000" give nothing.
std::optional<qint32> textToInt(const QString &AText)
{
    bool ok = false;
    const qint32 value = AText.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<bool> textToBool(const QString &AText)
{
    // A number decides first, so "2" and "-1" are true and "0" is false. Only then are the two
    // words tried, in any case; "yes" is neither and gives nothing.
    if (const std::optional<qint32> number = textToInt(AText))
        return *number != 0;
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Returns nothing for a missing key, which keeps it distinct from a stored empty text.
std::optional<QString> lookup(const QHash<QString, QString> &AStore, const QString &AKey)
{
    const auto it = AStore.constFind(AKey);
    return it == AStore.cend() ? std::nullopt : std::optional<QString>(*it);
}

QString readText(const QHash<QString, QString> &AStore, const QString &AKey, const QString &ADefault)
{
    // The default stands in for a missing key only: a stored empty text is answered as empty.
    return lookup(AStore, AKey).value_or(ADefault);
}

qint32 readInt(const QHash<QString, QString> &AStore, const QString &AKey, qint32 ADefault)
{
    const std::optional<QString> text = lookup(AStore, AKey);
    // The default covers two cases, a missing key and a text that is no number: with the default
    // 3, a stored "abc" gives 3.
    return text ? textToInt(*text).value_or(ADefault) : ADefault;
}

bool readBool(const QHash<QString, QString> &AStore, const QString &AKey, bool ADefault)
{
    const std::optional<QString> text = lookup(AStore, AKey);
    return text ? textToBool(*text).value_or(ADefault) : ADefault;
}

// Arguments as the call records write them.
QString q(const QString &AText)
{
    // Quotes inside the text are not escaped, and a null text looks like an empty one.
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

// The 64-bit parameter takes signed numbers and unsigned masks alike: a mask with all 32 bits set
// is recorded as 4294967295, not as -1.
QString n(qint64 AValue)
{
    return QString::number(AValue);
}

QString b(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

// Writes the codes in the order of the list, such as [1001, 1055], and [] for an empty one.
QString zbList(const TovkZBList &AList)
{
    QStringList codes;
    for (const quint32 code : AList)
        codes.append(QString::number(code));
    return QLatin1Char('[') + codes.join(QLatin1String(", ")) + QLatin1Char(']');
}

} // namespace

// Takes the application that exists at this moment. When the host is made before the application
// object, the pointer is null until setApplication gives one.
MemoryHost::MemoryHost()
    : m_application(QCoreApplication::instance())
{
}

MemoryHost::~MemoryHost() = default;

QString MemoryHost::interfaceName(const TGUID &AIID)
{
    struct Known {
        TGUID IID;
        const char *Name;
    };
    // Serves the record of queries only. An interface that is not in this table can still be
    // queried, but appears in the record with its identifier as text.
    static const Known known[] = {
        { IInterface::IID, "IInterface" },
        { IovkGloParams::IID, "IovkGloParams" },
        { IovkSettings::IID, "IovkSettings" },
        { IovkParams::IID, "IovkParams" },
        { IovkFB::IID, "IovkFB" },
        { IovkFBExt::IID, "IovkFBExt" },
        { IovkZB::IID, "IovkZB" },
        { IovkCallObjekt::IID, "IovkCallObjekt" },
        { IovkConfig::IID, "IovkConfig" },
        { IovkConfigEx::IID, "IovkConfigEx" },
        { IovkConfigID::IID, "IovkConfigID" },
        { IovkContextEvents::IID, "IovkContextEvents" },
        { IovkLog::IID, "IovkLog" },
        { IovkProtokoll::IID, "IovkProtokoll" },
        { IovkExecDocument::IID, "IovkExecDocument" },
        { IovkLookup::IID, "IovkLookup" },
        { IovkExceptionNotify::IID, "IovkExceptionNotify" },
        { IovkDllCallback::IID, "IovkDllCallback" },
        { IovkDllCallbackIO::IID, "IovkDllCallbackIO" },
        { IovkIOService::IID, "IovkIOService" },
    };
    for (const Known &k : known) {
        if (k.IID == AIID)
            return QString::fromLatin1(k.Name);
    }
    return AIID.toString();
}

// The query is noted before anything is decided, so refused and unknown interfaces appear in the
// record too. A withheld one returns false without touching AObj; the rest is left to the base
// class.
bool MemoryHost::GetInterface(const TGUID &AIID, void **AObj)
{
    m_queries.append(interfaceName(AIID));
    if (m_withheld.contains(AIID.toString()))
        return false;
    return InterfacedObject::GetInterface(AIID, AObj);
}

void MemoryHost::record(const char *AInterface, const char *AMethod, const QStringList &AArgs)
{
    // Gives one line for a call, for instance IovkFB.GetFB(1, 2), or IovkProtokoll.ProtClose()
    // when there are no arguments. Whoever compares records depends on this exact form, including
    // the comma with its blank.
    m_calls.append(QString::fromLatin1(AInterface) + QLatin1Char('.') + QString::fromLatin1(AMethod) + QLatin1Char('(')
        + AArgs.join(QLatin1String(", ")) + QLatin1Char(')'));
}

// --- Set-up and inspection ---------------------------------------------------------------------------------------

void MemoryHost::withhold(const TGUID &AIID)
{
    // Works on exactly this identifier: withholding IovkConfig leaves a query for IovkConfigEx
    // answered. It affects later queries, not pointers already handed out, and clearRecords does
    // not lift it.
    m_withheld.insert(AIID.toString());
}

// Replaces an earlier value of the same name in any case. SetGloParam and its number and truth
// value forms store through this method as well.
void MemoryHost::setGloParam(const QString &AName, const QString &AValue)
{
    m_gloParams.insert(storeKey({ AName }), AValue);
}

void MemoryHost::setSetting(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue)
{
    m_settings.insert(storeKey({ AModule, AChapter, AIdent }), AValue);
}

// An empty value is stored here as an empty text. SetParam, the interface's method, removes the
// entry instead.
void MemoryHost::setParam(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue)
{
    m_params.insert(storeKey({ AModule, AChapter, AIdent }), AValue);
}

void MemoryHost::setConfig(const QString &AChapter, const QString &AIdent, const QString &AValue)
{
    m_config.insert(storeKey({ AChapter, AIdent }), AValue);
}

// IDs have a store of their own, so an ID and a configuration value may share chapter and ident
// without disturbing each other.
void MemoryHost::setConfigID(const QString &AChapter, const QString &AIdent, const QString &AID)
{
    m_configIDs.insert(storeKey({ AChapter, AIdent }), AID);
}

// The mask comes last here but first in SetFB. All three are integers, so swapped arguments would
// still compile.
void MemoryHost::setFB(quint16 AType, quint16 AAccess, quint32 AFB)
{
    m_fb.insert(rightsKey(AType, AAccess), AFB);
}

void MemoryHost::setZB(quint16 ALevel, quint16 AAccess, const TovkZBList &AZB)
{
    m_zb.insert(rightsKey(ALevel, AAccess), AZB);
}

// Idents and codes share this one table and are compared exactly, with regard to case, unlike the
// names in the other stores.
void MemoryHost::setCallAnswer(const QString &AIdentOrCode, const QString &AAnswer)
{
    m_callAnswers.insert(AIdentOrCode, AAnswer);
}

// The one result given here answers each kind of lookup until it is replaced; an empty pointer
// makes the lookups answer with an empty pointer.
void MemoryHost::setLookupResult(const InterfacePtr<IovkLookupResult> &AResult)
{
    m_lookupResult = AResult;
}

// With a value, both exception notifications write it into their var argument; without one, they
// leave the argument as it came.
void MemoryHost::setExceptionAnswer(std::optional<bool> AAnswer)
{
    m_exceptionAnswer = AAnswer;
}

// A plain pointer that the host does not own or delete: the object must live as long as a plug-in
// may use it.
void MemoryHost::setConnection(QObject *AConnection)
{
    m_connection = AConnection;
}

// Replaces the application taken in the constructor; the host does not own this object either.
void MemoryHost::setApplication(QObject *AApplication)
{
    m_application = AApplication;
}

void MemoryHost::setIOService(const InterfacePtr<IovkIOService> &AService)
{
    m_ioService = AService;
}

// Forgets the trace only. The stores, the log entries, the output lines and the state of the
// protocol stay as they are.
void MemoryHost::clearRecords()
{
    m_queries.clear();
    m_calls.clear();
}

// Looks into the store without leaving a record, so inspecting does not change what is inspected.
// Nothing comes back for a name that was not set.
std::optional<QString> MemoryHost::storedGloParam(const QString &AName) const
{
    return lookup(m_gloParams, storeKey({ AName }));
}

std::optional<QString> MemoryHost::storedParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent) const
{
    return lookup(m_params, storeKey({ AModule, AChapter, AIdent }));
}

quint32 MemoryHost::storedFB(quint16 AType, quint16 AAccess) const
{
    // 0 stands for a pair that was not set as well as for a stored empty mask; the two cannot be
    // told apart here.
    return m_fb.value(rightsKey(AType, AAccess), 0);
}

TovkZBList MemoryHost::storedZB(quint16 ALevel, quint16 AAccess) const
{
    return m_zb.value(rightsKey(ALevel, AAccess));
}

// --- IovkGloParams -----------------------------------------------------------------------------------------------

QString MemoryHost::GloParam(const QString &AName, const QString &ADefault)
{
    // The record shows the name and the default just as the caller passed them; the folding of
    // case happens only in the key.
    record("IovkGloParams", "GloParam", { q(AName), q(ADefault) });
    return readText(m_gloParams, storeKey({ AName }), ADefault);
}

qint32 MemoryHost::GloParamInt(const QString &AName, qint32 ADefault)
{
    record("IovkGloParams", "GloParamInt", { q(AName), n(ADefault) });
    return readInt(m_gloParams, storeKey({ AName }), ADefault);
}

bool MemoryHost::GloParamBool(const QString &AName, bool ADefault)
{
    record("IovkGloParams", "GloParamBool", { q(AName), b(ADefault) });
    return readBool(m_gloParams, storeKey({ AName }), ADefault);
}

void MemoryHost::SetGloParam(const QString &AName, const QString &AValue)
{
    record("IovkGloParams", "SetGloParam", { q(AName), q(AValue) });
    // Stores through the method with the small first letter, which does not record. The two names
    // differ in that one letter, and calling the capital one here would recurse without end.
    setGloParam(AName, AValue);
}

void MemoryHost::SetGloParamInt(const QString &AName, qint32 AValue)
{
    record("IovkGloParams", "SetGloParamInt", { q(AName), n(AValue) });
    setGloParam(AName, QString::number(AValue));
}

void MemoryHost::SetGloParamBool(const QString &AName, bool AValue)
{
    record("IovkGloParams", "SetGloParamBool", { q(AName), b(AValue) });
    // Stored as "1" or "0", so GloParamInt reads the same entry as 1 or 0.
    setGloParam(AName, boolText(AValue));
}

// --- IovkSettings ------------------------------------------------------------------------------------------------

QString MemoryHost::Setting(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    record("IovkSettings", "Setting", { q(AModule), q(AChapter), q(AIdent), q(ADefault) });
    return readText(m_settings, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

qint32 MemoryHost::SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    record("IovkSettings", "SettingInt", { q(AModule), q(AChapter), q(AIdent), n(ADefault) });
    // A setting that is present but no number gives ADefault, the same answer as a missing one;
    // storing the text " 12 " gives 12.
    return readInt(m_settings, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

bool MemoryHost::SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault)
{
    record("IovkSettings", "SettingBool", { q(AModule), q(AChapter), q(AIdent), b(ADefault) });
    // Accepts numbers as well as the words true and false, as textToBool describes.
    return readBool(m_settings, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

// --- IovkParams --------------------------------------------------------------------------------------------------

void MemoryHost::DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent)
{
    record("IovkParams", "DeleteParam", { q(AModule), q(AChapter), q(AIdent) });
    // Removing a parameter that does not exist changes nothing, but the call is still on record.
    m_params.remove(storeKey({ AModule, AChapter, AIdent }));
}

QString MemoryHost::GetParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    record("IovkParams", "GetParam", { q(AModule), q(AChapter), q(AIdent), q(ADefault) });
    // After SetParamInt with 5 this answers the text "5", since the store holds text only.
    return readText(m_params, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

qint32 MemoryHost::GetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    record("IovkParams", "GetParamInt", { q(AModule), q(AChapter), q(AIdent), n(ADefault) });
    return readInt(m_params, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

bool MemoryHost::GetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault)
{
    record("IovkParams", "GetParamBool", { q(AModule), q(AChapter), q(AIdent), b(ADefault) });
    return readBool(m_params, storeKey({ AModule, AChapter, AIdent }), ADefault);
}

void MemoryHost::SetParam(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue)
{
    record("IovkParams", "SetParam", { q(AModule), q(AChapter), q(AIdent), q(AValue) });
    // An empty text deletes the parameter: the next GetParam answers its default and storedParam
    // answers nothing. The call is recorded as SetParam with "" either way, not as DeleteParam.
    if (AValue.isEmpty())
        m_params.remove(storeKey({ AModule, AChapter, AIdent }));
    else
        setParam(AModule, AChapter, AIdent, AValue);
}

void MemoryHost::SetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue)
{
    record("IovkParams", "SetParamInt", { q(AModule), q(AChapter), q(AIdent), n(AValue) });
    // A zero is stored as "0" and does not remove the entry, unlike an empty text in SetParam.
    setParam(AModule, AChapter, AIdent, QString::number(AValue));
}

void MemoryHost::SetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue)
{
    record("IovkParams", "SetParamBool", { q(AModule), q(AChapter), q(AIdent), b(AValue) });
    setParam(AModule, AChapter, AIdent, boolText(AValue));
}

// --- IovkFB, IovkFBExt, IovkZB -----------------------------------------------------------------------------------

quint32 MemoryHost::GetFB(quint16 AType, quint16 AAccess)
{
    // Recorded under IovkFB whichever interface the caller held, so a record does not tell whether
    // the call came through IovkFBExt.
    record("IovkFB", "GetFB", { n(AType), n(AAccess) });
    return storedFB(AType, AAccess);
}

void MemoryHost::SetFB(quint32 AFB, quint16 AType, quint16 AAccess)
{
    record("IovkFB", "SetFB", { n(AFB), n(AType), n(AAccess) });
    // The order of the arguments changes on the way: the interface has the mask first, the store
    // method has it last.
    setFB(AType, AAccess, AFB);
}

QString MemoryHost::GetFBShort(quint32 FB)
{
    record("IovkFBExt", "GetFBShort", { n(FB) });
    // The cast keeps the bits, so a full mask reaches FBToCode as -1, while the record shows it as
    // an unsigned number.
    return FBToCode(qint32(FB), true);
}

QString MemoryHost::GetFBLong(quint32 FB)
{
    record("IovkFBExt", "GetFBLong", { n(FB) });
    return FBToCode(qint32(FB), false);
}

QString MemoryHost::GetFBShortEx(quint32 FB, const QString &Sep)
{
    record("IovkFBExt", "GetFBShortEx", { n(FB), q(Sep) });
    // Calls FBToCode directly: going through GetFBShort would put a second call into the record
    // that the plug-in did not make.
    return joinedLetters(FBToCode(qint32(FB), true), Sep);
}

QString MemoryHost::GetFBLongEx(quint32 FB, const QString &Sep)
{
    record("IovkFBExt", "GetFBLongEx", { n(FB), q(Sep) });
    return joinedLetters(FBToCode(qint32(FB), false), Sep);
}

TovkZBList MemoryHost::GetZB(quint16 ALevel, quint16 AAccess)
{
    record("IovkZB", "GetZB", { n(ALevel), n(AAccess) });
    return storedZB(ALevel, AAccess);
}

void MemoryHost::SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess)
{
    // The list is written in the interface's order, first of all: SetZB([1001, 1055], 2, 1). An
    // empty list is stored as such and reads like a pair that was not set.
    record("IovkZB", "SetZB", { zbList(AZB), n(ALevel), n(AAccess) });
    setZB(ALevel, AAccess, AZB);
}

// --- IovkCallObjekt ----------------------------------------------------------------------------------------------

QString MemoryHost::CallObjekt(const QString &AIdent, const QString &Params)
{
    record("IovkCallObjekt", "CallObjekt", { q(AIdent), q(Params) });
    // Params appear in the record but do not choose the answer. An ident without a prepared answer
    // gives a null text.
    return m_callAnswers.value(AIdent);
}

QString MemoryHost::CallObjektCode(const QString &ACode, const QString &Params)
{
    record("IovkCallObjekt", "CallObjektCode", { q(ACode), q(Params) });
    // Searches the same table as CallObjekt, so an answer prepared for a text serves both methods.
    return m_callAnswers.value(ACode);
}

// --- IovkConfig, IovkConfigEx, IovkConfigID ----------------------------------------------------------------------

QString MemoryHost::GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    record("IovkConfig", "GetConfig", { q(AChapter), q(AIdent), q(ADefault) });
    return readText(m_config, storeKey({ AChapter, AIdent }), ADefault);
}

bool MemoryHost::GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault)
{
    record("IovkConfig", "GetConfigBool", { q(AChapter), q(AIdent), b(ADefault) });
    return readBool(m_config, storeKey({ AChapter, AIdent }), ADefault);
}

qint32 MemoryHost::GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    record("IovkConfig", "GetConfigInt", { q(AChapter), q(AIdent), n(ADefault) });
    return readInt(m_config, storeKey({ AChapter, AIdent }), ADefault);
}

bool MemoryHost::ConfigExists(const QString &AChapter, const QString &AIdent)
{
    record("IovkConfigEx", "ConfigExists", { q(AChapter), q(AIdent) });
    // Asks the store itself, since a call of another interface method would add its own record. An
    // entry with an empty value exists.
    return m_config.contains(storeKey({ AChapter, AIdent }));
}

qint32 MemoryHost::ConfigExistsEx(const QString &AChapter, const QString &AIdent)
{
    record("IovkConfigEx", "ConfigExistsEx", { q(AChapter), q(AIdent) });
    // 0 means found and -1 missing, so the result must not be tested like the one of ConfigExists.
    return m_config.contains(storeKey({ AChapter, AIdent })) ? 0 : -1;
}

void MemoryHost::FlushConfig(const QString &AChapter)
{
    // Recorded and nothing more: the configuration lies in memory, and its values stay.
    record("IovkConfigEx", "FlushConfig", { q(AChapter) });
}

qint32 MemoryHost::GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue)
{
    // Recorded before the answer is written, so the third argument shows what the caller's
    // variable held on the way in.
    record("IovkConfigEx", "GetConfigEx", { q(AChapter), q(AIdent), q(AValue) });
    const std::optional<QString> text = lookup(m_config, storeKey({ AChapter, AIdent }));
    // A missing entry leaves AValue untouched.
    if (!text)
        return -1;
    AValue = *text;
    return 0;
}

qint32 MemoryHost::GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue)
{
    record("IovkConfigEx", "GetConfigExBool", { q(AChapter), q(AIdent), b(AValue) });
    const std::optional<QString> text = lookup(m_config, storeKey({ AChapter, AIdent }));
    // An entry that cannot be read as a truth value counts as missing: for "yes" the answer is -1
    // and AValue stays, where GetConfigBool would answer its default.
    const std::optional<bool> value = text ? textToBool(*text) : std::nullopt;
    if (!value)
        return -1;
    AValue = *value;
    return 0;
}

qint32 MemoryHost::GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue)
{
    record("IovkConfigEx", "GetConfigExInt", { q(AChapter), q(AIdent), n(AValue) });
    const std::optional<QString> text = lookup(m_config, storeKey({ AChapter, AIdent }));
    // The same rule for numbers: "abc" or a number beyond 32 bits answers -1 and leaves AValue
    // alone.
    const std::optional<qint32> value = text ? textToInt(*text) : std::nullopt;
    if (!value)
        return -1;
    AValue = *value;
    return 0;
}

qint32 MemoryHost::GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID)
{
    record("IovkConfigID", "GetConfigExID", { q(AChapter), q(AIdent), q(AID) });
    // Looks only into the ID store; a value given with setConfig for the same chapter and ident is
    // not found here.
    const std::optional<QString> id = lookup(m_configIDs, storeKey({ AChapter, AIdent }));
    if (!id)
        return -1;
    AID = *id;
    return 0;
}

QString MemoryHost::GetConfigID(const QString &AChapter, const QString &AIdent)
{
    record("IovkConfigID", "GetConfigID", { q(AChapter), q(AIdent) });
    // A missing ID gives a null text, without the error code that GetConfigExID returns.
    return readText(m_configIDs, storeKey({ AChapter, AIdent }), QString());
}

// --- IovkContextEvents -------------------------------------------------------------------------------------------

void MemoryHost::RegisterEventHandler(const TovkContextEvent &AProc)
{
    // Recorded without arguments, because a handler has no text form here. The handler is appended
    // without a check for duplicates, so registering twice keeps two entries.
    record("IovkContextEvents", "RegisterEventHandler");
    m_eventHandlers.append(AProc);
}

void MemoryHost::UnregisterEventHandler(const TovkContextEvent &AProc)
{
    record("IovkContextEvents", "UnregisterEventHandler");
    // Takes out all entries of this handler, also when it was registered more than once. An
    // unknown handler changes nothing.
    m_eventHandlers.removeAll(AProc);
}

// --- IovkLog, IovkProtokoll --------------------------------------------------------------------------------------

void MemoryHost::Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
    const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3, qint32 Count4,
    const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj)
{
    // A log call leaves two traces: the text in the call record, which clearRecords drops, and the
    // entry in m_log, which it keeps.
    record("IovkLog", "Log",
        { n(Level), q(Code), q(Bez), q(Info1), q(Info2), q(Info3), q(Info4), n(Count1), n(Count2), n(Count3), n(Count4),
            q(Bem), q(RefTable), q(RefID), q(RefObj) });
    // The braces fill the entry by position, so the order here has to match the order of the
    // entry's fields. Many of them have the same type, and a swap would go unnoticed.
    m_log.append(
        { Level, Code, Bez, Info1, Info2, Info3, Info4, Count1, Count2, Count3, Count4, Bem, RefTable, RefID, RefObj });
}

void MemoryHost::ProtBeginStep(qint32 Step)
{
    // Steps and sums of the protocol are recorded and change no state; only opening and closing
    // do.
    record("IovkProtokoll", "ProtBeginStep", { n(Step) });
}

void MemoryHost::ProtClose()
{
    record("IovkProtokoll", "ProtClose");
    // Closing a protocol that is not open is accepted and leaves the flag false.
    m_protOpen = false;
}

void MemoryHost::ProtDeclareSumme(const QString &Code, const QString &Ausgabe)
{
    record("IovkProtokoll", "ProtDeclareSumme", { q(Code), q(Ausgabe) });
}

void MemoryHost::ProtEndStep()
{
    record("IovkProtokoll", "ProtEndStep");
}

void MemoryHost::ProtIncSumme(const QString &Code)
{
    record("IovkProtokoll", "ProtIncSumme", { q(Code) });
}

bool MemoryHost::ProtIsOpen()
{
    record("IovkProtokoll", "ProtIsOpen");
    // Answers from the flag that ProtOpen and ProtClose set, and from nothing else.
    return m_protOpen;
}

void MemoryHost::ProtOpen(const QString &RefCode)
{
    record("IovkProtokoll", "ProtOpen", { q(RefCode) });
    // A flag and not a counter: after two calls of ProtOpen, one ProtClose is enough to end it.
    m_protOpen = true;
}

void MemoryHost::ProtRevokeSumme(const QString &Code)
{
    record("IovkProtokoll", "ProtRevokeSumme", { q(Code) });
}

void MemoryHost::ProtSave()
{
    record("IovkProtokoll", "ProtSave");
}

// --- IovkExecDocument, IovkLookup, IovkExceptionNotify -----------------------------------------------------------

void MemoryHost::ExecDocument(qint32 ASID)
{
    // Both overloads are recorded under one name and differ by the quotes: ExecDocument(5) is the
    // number, ExecDocument("5") the text.
    record("IovkExecDocument", "ExecDocument", { n(ASID) });
}

void MemoryHost::ExecDocument(const QString &ASuchb)
{
    record("IovkExecDocument", "ExecDocument", { q(ASuchb) });
}

InterfacePtr<IovkLookupResult> MemoryHost::KatLookup(
    const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields)
{
    record("IovkLookup", "KatLookup", { q(ATable), n(ASKZ), n(ASID), q(AResultFields) });
    // The prepared result is returned whatever table, key or fields were asked for; whether the
    // plug-in asked for the right ones shows in the record.
    return m_lookupResult;
}

InterfacePtr<IovkLookupResult> MemoryHost::KatLookup(
    const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields)
{
    record("IovkLookup", "KatLookup", { q(ATable), n(ASKZ), q(ACode), q(AResultFields) });
    return m_lookupResult;
}

InterfacePtr<IovkLookupResult> MemoryHost::Lookup(
    const QString &ATable, const QString &AFilterValues, const QString &AFilterFields, const QString &AResultFields)
{
    record("IovkLookup", "Lookup", { q(ATable), q(AFilterValues), q(AFilterFields), q(AResultFields) });
    // Shares the prepared result with the two KatLookup forms, so the callers receive the same
    // object rather than copies.
    return m_lookupResult;
}

void MemoryHost::ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled)
{
    // The record has to come before the assignment: it shows the value that the caller passed in,
    // not the host's answer.
    record("IovkExceptionNotify", "ExceptionNotify", { q(ARecord.LogText), b(AHandled) });
    AHandled = m_exceptionAnswer.value_or(AHandled);
}

void MemoryHost::ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute)
{
    record("IovkExceptionNotify", "ExceptionActionNotify", { q(ARecord.LogText), n(AAction), b(AExecute) });
    // Uses the same prepared answer as ExceptionNotify; the two cannot be set apart from each
    // other.
    AExecute = m_exceptionAnswer.value_or(AExecute);
}

// --- IovkDllCallback, IovkDllCallbackIO --------------------------------------------------------------------------

void MemoryHost::OutputLine(const char16_t *AText)
{
    // A null pointer counts as an empty line, which is recorded and added to the output. Any other
    // text has to end with a zero character, since no length is passed; the conversion copies it,
    // so the caller may free its buffer afterwards.
    const QString line = AText ? QString::fromUtf16(AText) : QString();
    record("IovkDllCallback", "OutputLine", { q(line) });
    m_output.append(line);
}

QObject **MemoryHost::GetConnection()
{
    record("IovkDllCallback", "GetConnection");
    // Hands out the address of the member, not the connection itself. A later setConnection shows
    // through a pointer fetched earlier, a caller can also write through it, and it is valid only
    // as long as the host lives.
    return &m_connection;
}

QObject **MemoryHost::GetApplication()
{
    record("IovkDllCallback", "GetApplication");
    // The address of the member again, with the same rules; what it points to may be null when no
    // application was there.
    return &m_application;
}

void MemoryHost::GetIOService(InterfacePtr<IovkIOService> &AService)
{
    record("IovkDllCallbackIO", "GetIOService");
    // Overwrites what the caller's variable held, also with an empty pointer when no service was
    // set.
    AService = m_ioService;
}
