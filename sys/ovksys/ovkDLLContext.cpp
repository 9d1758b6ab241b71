/*
 * Gives a library that runs without a host application the interfaces its global context expects.
 * CreateDllContext makes one storer and lays the context over its root interface, and
 * FreeDllContext takes both down. Global parameters live as variants in one collection: the typed
 * setters store through SetGloParamVariant, and the typed getters fetch through GetGloParamVariant
 * and then convert. The log methods pass their arguments on to the run log that setProtokoll has
 * set. The other interface methods keep no state and hand back the caller's default or a fixed
 * answer.
 */
#include "sys/ovksys/ovkDLLContext.h"

#include "lib/foundation/ovkContext.h"
#include "lib/runlog/ovkProtokoll.h"
#include "platform/core/Exception.h"
#include "sys/ovksys/ParamStorer.h"

// CreateDllContext assigns this without looking at the old value, so each call must be matched by
// FreeDllContext before the next one.
TDLLContextStorer *DllContextStorer = nullptr;

namespace {

// Variants convert as the class library's do: a Boolean is "True"/"False" as text and -1/0 as a number.
[[noreturn]] void conversionFailed(const QString &AText, const char *AType)
{
    // Passing both arguments to one arg() call replaces the markers in a single pass, so a "%2"
    // inside AText stays as it is.
    throw EConvertError(
        QStringLiteral("Der Wert '%1' kann nicht in den Typ (%2) konvertiert werden").arg(AText, QLatin1String(AType)));
}

QString variantText(const QVariant &AValue)
{
    // Booleans are caught first because QVariant would spell them "true" and "false" in lower
    // case.
    if (VariantKind(AValue) == vkBoolean)
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return AValue.toString();
}

// A Boolean or an integer converts directly; any other kind goes through its text. A stored
// Boolean true gives -1, but the stored text "True" raises, since only variantBool knows the
// words.
qint32 variantInt(const QVariant &AValue)
{
    switch (VariantKind(AValue)) {
    case vkBoolean:
        return AValue.toBool() ? -1 : 0;
    case vkInteger:
        return AValue.toInt();
    default:
        break;
    }
    bool ok = false;
    // The whole text must be a decimal number within 32 bits: "12" gives 12, while "", "2.5" and
    // "3000000000" raise.
    const qint32 value = AValue.toString().toInt(&ok, 10);
    if (!ok)
        conversionFailed(AValue.toString(), "Integer");
    return value;
}

// Accepts what variantText writes, so a Boolean that was turned into text comes back as the same
// Boolean.
bool variantBool(const QVariant &AValue)
{
    switch (VariantKind(AValue)) {
    case vkBoolean:
        return AValue.toBool();
    case vkInteger:
        return AValue.toInt() != 0;
    default:
        break;
    }
    const QString text = AValue.toString();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Parsed with 64 bits, as only zero or not zero matters: "3000000000" is true here although
    // variantInt refuses it. An empty text raises and does not count as false.
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        conversionFailed(text, "Boolean");
    return number != 0;
}

} // namespace

// OwnerFrees leaves the lifetime to a QObject parent or to an explicit delete; releasing an
// interface does not end it. The parameter collection exists from here on, so the methods use it
// without a null check.
TDLLContextStorer::TDLLContextStorer(QObject *Owner)
    : QObject(Owner)
    , InterfacedObject(RefCounting::OwnerFrees)
    , FGloParams(std::make_unique<TParamStorer>())
{
}

// Defaulted here and not in the header, where TParamStorer is only declared: unique_ptr needs the
// complete type to delete it.
TDLLContextStorer::~TDLLContextStorer() = default;

TovkProtokoll *TDLLContextStorer::Protokoll() const
{
    return FProtokoll;
}

void TDLLContextStorer::setProtokoll(TovkProtokoll *Value)
{
    // The member is a QPointer, so it turns null by itself when the log is destroyed first, and
    // forwarding then stops.
    FProtokoll = Value;
}

// The typed getters all come through this virtual method, so an override changes what each of them
// sees.
QVariant TDLLContextStorer::GetGloParamVariant(const QString &AName, const QVariant &ADefault)
{
    const TGloParam *item = FGloParams->Items()->Find(AName);
    // The default stands in for a missing name only. An entry that holds an empty text is returned
    // as it is, and GloParamInt then raises instead of falling back.
    return item ? item->Value : ADefault;
}

void TDLLContextStorer::SetGloParamVariant(const QString &AName, const QVariant &AValue)
{
    // Looking the name up first keeps a repeated set from adding a second entry.
    TGloParam *item = FGloParams->Items()->Find(AName);
    if (!item) {
        item = FGloParams->Items()->Add();
        item->Name = AName;
    }
    // The kind follows the last setter: after SetGloParamInt with 5 and SetGloParam with "7" the
    // entry is a text, which GloParamInt still reads as 7.
    item->Value = AValue;
}

// --- IovkGloParams ------------------------------------------------------------------------------------------------

QString TDLLContextStorer::GloParam(const QString &AName, const QString &ADefault)
{
    return variantText(GetGloParamVariant(AName, ADefault));
}

qint32 TDLLContextStorer::GloParamInt(const QString &AName, qint32 ADefault)
{
    // The default takes the same conversion as a stored value; being an integer already, it comes
    // back unchanged.
    return variantInt(GetGloParamVariant(AName, ADefault));
}

bool TDLLContextStorer::GloParamBool(const QString &AName, bool ADefault)
{
    return variantBool(GetGloParamVariant(AName, ADefault));
}

void TDLLContextStorer::SetGloParam(const QString &AName, const QString &AValue)
{
    SetGloParamVariant(AName, AValue);
}

void TDLLContextStorer::SetGloParamInt(const QString &AName, qint32 AValue)
{
    SetGloParamVariant(AName, AValue);
}

void TDLLContextStorer::SetGloParamBool(const QString &AName, bool AValue)
{
    SetGloParamVariant(AName, AValue);
}

// --- IovkSettings, IovkParams -------------------------------------------------------------------------------------

QString TDLLContextStorer::Setting(const QString &, const QString &, const QString &, const QString &ADefault)
{
    return ADefault;
}

qint32 TDLLContextStorer::SettingInt(const QString &, const QString &, const QString &, qint32 ADefault)
{
    return ADefault;
}

bool TDLLContextStorer::SettingBool(const QString &, const QString &, const QString &, bool ADefault)
{
    return ADefault;
}

void TDLLContextStorer::DeleteParam(const QString &, const QString &, const QString &) { }

QString TDLLContextStorer::GetParam(const QString &, const QString &, const QString &, const QString &ADefault)
{
    return ADefault;
}

qint32 TDLLContextStorer::GetParamInt(const QString &, const QString &, const QString &, qint32 ADefault)
{
    return ADefault;
}

bool TDLLContextStorer::GetParamBool(const QString &, const QString &, const QString &, bool ADefault)
{
    return ADefault;
}

// Values given here are dropped, so a later GetParam with the same names still returns its
// caller's default.
void TDLLContextStorer::SetParam(const QString &, const QString &, const QString &, const QString &) { }
void TDLLContextStorer::SetParamInt(const QString &, const QString &, const QString &, qint32) { }
void TDLLContextStorer::SetParamBool(const QString &, const QString &, const QString &, bool) { }

// --- IovkConfig, IovkConfigEx, IovkConfigID -------------------------------------------------------------------------

QString TDLLContextStorer::GetConfig(const QString &, const QString &, const QString &ADefault)
{
    return ADefault;
}

bool TDLLContextStorer::GetConfigBool(const QString &, const QString &, bool ADefault)
{
    return ADefault;
}

qint32 TDLLContextStorer::GetConfigInt(const QString &, const QString &, qint32 ADefault)
{
    return ADefault;
}

bool TDLLContextStorer::ConfigExists(const QString &, const QString &)
{
    return false;
}

qint32 TDLLContextStorer::ConfigExistsEx(const QString &, const QString &)
{
    return -1;
}

void TDLLContextStorer::FlushConfig(const QString &) { }

qint32 TDLLContextStorer::GetConfigEx(const QString &, const QString &, QString &)
{
    // The reference is not written, so a caller that ignores the result goes on with whatever its
    // variable held before.
    return -1;
}

qint32 TDLLContextStorer::GetConfigExBool(const QString &, const QString &, bool &)
{
    return -1;
}

qint32 TDLLContextStorer::GetConfigExInt(const QString &, const QString &, qint32 &)
{
    return -1;
}

qint32 TDLLContextStorer::GetConfigExID(const QString &, const QString &, QString &)
{
    return -1;
}

QString TDLLContextStorer::GetConfigID(const QString &, const QString &)
{
    return QString();
}

// --- Rights ---------------------------------------------------------------------------------------------------------

quint32 TDLLContextStorer::GetFB(quint16, quint16)
{
    // All 32 bits are set, so a test against any nonzero mask succeeds whatever type and access
    // are asked for. SetFB cannot narrow this.
    return 0xFFFFFFFFu;
}

void TDLLContextStorer::SetFB(quint32, quint16, quint16) { }

QString TDLLContextStorer::GetFBShort(quint32)
{
    return QString();
}

QString TDLLContextStorer::GetFBLong(quint32)
{
    return QString();
}

QString TDLLContextStorer::GetFBShortEx(quint32, const QString &)
{
    return QString();
}

QString TDLLContextStorer::GetFBLongEx(quint32, const QString &)
{
    return QString();
}

TovkZBList TDLLContextStorer::GetZB(quint16, quint16)
{
    return TovkZBList();
}

void TDLLContextStorer::SetZB(const TovkZBList &, quint16, quint16) { }

// --- Calls, events, documents, lookups ------------------------------------------------------------------------------

QString TDLLContextStorer::CallObjekt(const QString &, const QString &)
{
    return QString();
}

QString TDLLContextStorer::CallObjektCode(const QString &, const QString &)
{
    return QString();
}

// The handler is not kept, so there is nothing for UnregisterEventHandler to remove.
void TDLLContextStorer::RegisterEventHandler(const TovkContextEvent &) { }
void TDLLContextStorer::UnregisterEventHandler(const TovkContextEvent &) { }
void TDLLContextStorer::ExecDocument(qint32) { }
void TDLLContextStorer::ExecDocument(const QString &) { }

InterfacePtr<IovkLookupResult> TDLLContextStorer::KatLookup(const QString &, qint32, qint32, const QString &)
{
    // This is an empty pointer, not a result without rows: callers must test it before they use
    // it.
    return {};
}

InterfacePtr<IovkLookupResult> TDLLContextStorer::KatLookup(const QString &, qint32, const QString &, const QString &)
{
    return {};
}

InterfacePtr<IovkLookupResult> TDLLContextStorer::Lookup(
    const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

// --- Run log --------------------------------------------------------------------------------------------------------

void TDLLContextStorer::Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1,
    const QString &Info2, const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3,
    qint32 Count4, const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj)
{
    // Tested on every call, since the log may be destroyed between two of them.
    if (FProtokoll) {
        FProtokoll->Log(
            Level, Code, Bez, Info1, Info2, Info3, Info4, Count1, Count2, Count3, Count4, Bem, RefTable, RefID, RefObj);
    }
}

void TDLLContextStorer::ProtBeginStep(qint32 Step)
{
    if (FProtokoll)
        FProtokoll->BeginStep(Step);
}

void TDLLContextStorer::ProtClose()
{
    if (FProtokoll)
        FProtokoll->Close();
}

void TDLLContextStorer::ProtDeclareSumme(const QString &Code, const QString &Ausgabe)
{
    if (FProtokoll)
        FProtokoll->DeclareSumme(Code, Ausgabe);
}

void TDLLContextStorer::ProtEndStep()
{
    if (FProtokoll)
        FProtokoll->EndStep();
}

void TDLLContextStorer::ProtIncSumme(const QString &Code)
{
    if (FProtokoll)
        FProtokoll->IncSumme(Code);
}

bool TDLLContextStorer::ProtIsOpen()
{
    // Without a log this stays false even after ProtOpen, so a loop that closes while the log is
    // open ends at once.
    return FProtokoll && FProtokoll->isOpen();
}

void TDLLContextStorer::ProtOpen(const QString &RefCode)
{
    if (FProtokoll)
        FProtokoll->Open(RefCode);
}

void TDLLContextStorer::ProtRevokeSumme(const QString &Code)
{
    if (FProtokoll)
        FProtokoll->RevokeSumme(Code);
}

void TDLLContextStorer::ProtSave()
{
    if (FProtokoll)
        FProtokoll->Save();
}

// --- Load and unload ------------------------------------------------------------------------------------------------

void CreateDllContext()
{
    // Created without a parent, so only FreeDllContext deletes it. It must exist before the
    // context, which takes its interface.
    DllContextStorer = new TDLLContextStorer();
    GlobalContext = std::make_unique<TovkContext>(DllContextStorer->rootInterface());
    GlobalContext->SetGloParamBool(QStringLiteral("GloUseODAC"), true);
    GlobalContext->SetGloParam(QStringLiteral("GloUserSID"), QStringLiteral("-99"));
}

void FreeDllContext()
{
    // The context points to the storer without holding it: it must not be left pointing to a freed one.
    GlobalContext.reset();
    // Deleting null has no effect, and the pointer is cleared afterwards, so a second call or one
    // without a preceding load does nothing.
    delete DllContextStorer;
    DllContextStorer = nullptr;
}
