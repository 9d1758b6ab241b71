/*
 * Defines the contract between framework and host: abstract method tables, the identifiers to ask
 * for them, and the event and crash types that cross the border. A caller asks the host's object
 * for one interface by its IID and calls through the counted reference it gets, which is what
 * TovkCustomContext does for most groups here. Extended interfaces derive from their base, so the
 * base's methods come first in their table. Inserting, removing or moving a virtual method shifts
 * the later ones, and a host built with the old order would then run the wrong method.
 */
#pragma once

// The host interfaces in the host's method order, with the root interface and counted references of
// InterfaceBase.h, through which the framework and its host talk.
//
// An interface class derives from its parent, names it as `Parent` and carries its identifier as `IID`
// (an interface without identifier cannot be asked for):
//
//     class IovkSomething : public IInterface {
//     public:
//         static constexpr TGUID IID = TGUID::parse("{........-....-....-....-............}");
//         using Parent = IInterface;
//         virtual void Method() = 0;
//     };

#include "lib/foundation/InterfaceBase.h"
#include "lib/foundation/ovkMethodEvent.h"
#include "lib/foundation/ovkRights.h"
#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <concepts>
#include <stdexcept>
#include <string_view>
#include <utility>

class QObject;
// A forward declaration is enough for the reference parameter below; ovkIOService.h includes this
// header, so including it here would be circular.
class IovkIOService;

// --- Context event handlers --------------------------------------------------------------------------------------

enum TovkContextEventType {
    // Numbered implicitly from 0 to 6 (cetNotFound). A value inserted in the middle renumbers the
    // later ones for handlers and hosts built with the old order.
    cetBeforeRead,
    cetBeforeWrite,
    cetBeforeDelete,
    cetAfterRead,
    cetAfterWrite,
    cetAfterDelete,
    cetNotFound
};
// Reaches a handler as its third argument, right after the event type; the values run implicitly
// from cepGloParam = 0 to cepCall = 4.
enum TovkContextEventParam { cepGloParam, cepSetting, cepParam, cepConfig, cepCall };

// A handler bound to an object; two handlers are the same when they are the same method of the same object.
using TovkContextEvent = TovkMethodEvent<QObject *, TovkContextEventType, TovkContextEventParam, const QStringList &,
    QVariant &, qint32 &, bool &>;

// --- Crash reports -----------------------------------------------------------------------------------------------

// What the crash reporter knows of an exception; handed to the host as it is received.
struct CrashExceptionRecord {
    // Not owned by the record: it is usable only while the exception object itself lives, and
    // stays null until a reporter fills it in.
    const std::exception *ExceptionObject = nullptr;
    void *ExceptionAddress = nullptr;
    quint64 ThreadId = 0;
    // Untyped like the address above and the context below; copying the record copies just these
    // pointers, and destroying it frees nothing they point to.
    void *PlatformRecord = nullptr;
    void *ProcessorContext = nullptr;
    // Held by value, as are the two lists, so a copy of the record keeps the texts after the
    // pointers have gone stale.
    QString LogText;
    QStringList Modules;
    QStringList CallStack;
    quint32 ModuleOptions = 0;
};

// --- Host interfaces ---------------------------------------------------------------------------------------------

class IovkGloParams : public IInterface {
public:
    // Stands for exactly this method table. A changed table needs a new identifier, or a host with
    // the old one would still answer to it.
    static constexpr TGUID IID = TGUID::parse("{1BADAEA5-CF5C-4C01-888D-C6EE120266B8}");
    using Parent = IInterface;

    virtual QString GloParam(const QString &AName, const QString &ADefault) = 0;
    virtual qint32 GloParamInt(const QString &AName, qint32 ADefault) = 0;
    virtual bool GloParamBool(const QString &AName, bool ADefault) = 0;
    // Text, integer and Boolean setters have names of their own; the context's QVariant overload
    // picks one of the three by the value's kind.
    virtual void SetGloParam(const QString &AName, const QString &AValue) = 0;
    virtual void SetGloParamInt(const QString &AName, qint32 AValue) = 0;
    virtual void SetGloParamBool(const QString &AName, bool AValue) = 0;
};

// Read access only: unlike IovkGloParams and IovkParams it declares no setter, and the context
// offers none for settings either.
class IovkSettings : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{E180272B-02D1-458B-A329-A79AF1F3BD7A}");
    using Parent = IInterface;

    virtual QString Setting(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
        = 0;
    virtual qint32 SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
        = 0;
    virtual bool SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) = 0;
};

// Also serves the context's trace parameters, with a fixed module and chapter: GetTraceParam("X",
// d) amounts to GetParam("Main", "Params", "X", d).
class IovkParams : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{E5B267CA-C203-4785-86DA-AFDD02E675BE}");
    using Parent = IInterface;

    // Comes before the getters because the host has it there; moved behind the setters it would
    // shift each of them by one place.
    virtual void DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent) = 0;
    virtual QString GetParam(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
        = 0;
    virtual qint32 GetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
        = 0;
    virtual bool GetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault)
        = 0;
    virtual void SetParam(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue)
        = 0;
    virtual void SetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue) = 0;
    virtual void SetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue) = 0;
};

// AType carries a function-rights level code, AAccess an access code (FBLevelToCode, FBAccessToCode).
class IovkFB : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{B0EB5479-2820-4507-AA48-1A5B2F00C1FC}");
    using Parent = IInterface;

    virtual quint32 GetFB(quint16 AType, quint16 AAccess) = 0;
    // Takes the rights first, while the context's SetFB takes them last. All three arguments are
    // integers, so a swapped call still compiles.
    virtual void SetFB(quint32 AFB, quint16 AType, quint16 AAccess) = 0;
};

// Usable wherever an IovkFB is expected, since the two methods of that table come first; its
// additional methods need a host that answers to the IID below.
class IovkFBExt : public IovkFB {
public:
    static constexpr TGUID IID = TGUID::parse("{A08615C8-FDA1-407A-8510-8CEF15C96813}");
    using Parent = IovkFB;

    virtual QString GetFBShort(quint32 FB) = 0;
    virtual QString GetFBLong(quint32 FB) = 0;
    virtual QString GetFBShortEx(quint32 FB, const QString &Sep) = 0;
    virtual QString GetFBLongEx(quint32 FB, const QString &Sep) = 0;
};

// ALevel carries an access-rights level code, AAccess an access code (ZBLevelToCode, ZBAccessToCode).
class IovkZB : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{5A65F4F7-0CE0-47CE-860E-A85EF09FC1F3}");
    using Parent = IInterface;

    // The rights are a list, not one number as in IovkFB. The context's GetZBByCode shows such a
    // list as text: the codes 3 and 17 become "3;17", an empty list "".
    virtual TovkZBList GetZB(quint16 ALevel, quint16 AAccess) = 0;
    virtual void SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess) = 0;
};

class IovkCallObjekt : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{FF2EA7DD-46F7-4D25-9270-F5407F8FDBBF}");
    using Parent = IInterface;

    virtual QString CallObjekt(const QString &AIdent, const QString &Params) = 0;
    // Has no counterpart in TovkCustomContext, so a caller has to hold the interface itself to use
    // it.
    virtual QString CallObjektCode(const QString &ACode, const QString &Params) = 0;
};

class IovkConfig : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{ECEA4BA4-22AC-49E4-8BB5-6929028DF051}");
    using Parent = IInterface;

    // CryptKeyText reaches this method through the context with chapter "Crypt", identifier "Key"
    // and an empty default.
    virtual QString GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault) = 0;
    virtual bool GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault) = 0;
    virtual qint32 GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault) = 0;
};

class IovkConfigEx : public IovkConfig {
public:
    static constexpr TGUID IID = TGUID::parse("{BDEB2D22-9DCD-496E-90AA-EADCD64FC4A9}");
    using Parent = IovkConfig;

    virtual bool ConfigExists(const QString &AChapter, const QString &AIdent) = 0;
    virtual qint32 ConfigExistsEx(const QString &AChapter, const QString &AIdent) = 0;
    virtual void FlushConfig(const QString &AChapter) = 0;
    // Returns a number and delivers the value through AValue, where GetConfig takes a default and
    // returns the value itself. The signature does not promise that AValue is written, so callers
    // should initialise it.
    virtual qint32 GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue) = 0;
    virtual qint32 GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue) = 0;
    virtual qint32 GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue) = 0;
};

// Not part of the IovkConfig line: it has to be asked for separately, and a host may offer one
// without the other.
class IovkConfigID : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{A0BC0391-2E60-437F-80F8-114DE7FACB56}");
    using Parent = IInterface;

    virtual qint32 GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID) = 0;
    virtual QString GetConfigID(const QString &AChapter, const QString &AIdent) = 0;
};

class IovkContextEvents : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{706BF91D-AEF4-4A6E-8C7E-58A874310B06}");
    using Parent = IInterface;

    // The event carries a plain pointer to its object and does not keep it alive, so the object
    // must be unregistered before it is destroyed.
    virtual void RegisterEventHandler(const TovkContextEvent &AProc) = 0;
    // Needs the same method bound to the same object. Binding the pair again gives an equal event,
    // so the registered one need not be kept.
    virtual void UnregisterEventHandler(const TovkContextEvent &AProc) = 0;
};

class IovkLog : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{692E9E77-E4A1-4518-802B-1FDA7ADDC460}");
    using Parent = IInterface;

    // The context's log functions accept only the level, code, message and four infos; the counts,
    // Bem and the reference texts are not among their parameters. Neighbouring parameters share a
    // type, so swapped arguments compile unnoticed.
    virtual void Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
        const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3, qint32 Count4,
        const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj)
        = 0;
};

// The added methods stand in alphabetical order, which says nothing about the order in which to
// call them.
class IovkProtokoll : public IovkLog {
public:
    static constexpr TGUID IID = TGUID::parse("{B004F00A-E7FA-455D-BE7B-8E2BA9AF3E25}");
    using Parent = IovkLog;

    virtual void ProtBeginStep(qint32 Step) = 0;
    virtual void ProtClose() = 0;
    virtual void ProtDeclareSumme(const QString &Code, const QString &Ausgabe) = 0;
    virtual void ProtEndStep() = 0;
    virtual void ProtIncSumme(const QString &Code) = 0;
    virtual bool ProtIsOpen() = 0;
    virtual void ProtOpen(const QString &RefCode) = 0;
    virtual void ProtRevokeSumme(const QString &Code) = 0;
    virtual void ProtSave() = 0;
};

class IovkExecDocument : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{758805AA-A043-4843-83A1-4C2E05A8765E}");
    using Parent = IInterface;

    // The argument's type selects the overload: ExecDocument(42) comes here, while the text "42"
    // goes to the next one and is passed on as text.
    virtual void ExecDocument(qint32 ASID) = 0;
    virtual void ExecDocument(const QString &ASuchb) = 0;
};

// The host's answer to a lookup. Its methods are the host's business; the framework only passes it on.
class IovkLookupResult : public IInterface {
public:
    using Parent = IInterface;
};

class IovkLookup : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{82FA2EF4-ED2C-41F0-AE99-1A8A635B8FB6}");
    using Parent = IInterface;

    virtual InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields)
        = 0;
    virtual InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields)
        = 0;
    // Values come before fields, and all four parameters are strings, so a call with the two
    // exchanged compiles.
    virtual InterfacePtr<IovkLookupResult> Lookup(
        const QString &ATable, const QString &AFilterValues, const QString &AFilterFields, const QString &AResultFields)
        = 0;
};

class IovkExceptionNotify : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{9F4DD971-A931-41F3-971C-611A9D23B398}");
    using Parent = IInterface;

    // AHandled brings the host's answer back, as AExecute does below; set it before the call in
    // case the host leaves it untouched.
    virtual void ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled) = 0;
    virtual void ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute) = 0;
};

// The loader's callbacks for a plug-in.
class IovkDllCallback : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{366A0A3A-1AA2-42BC-80A4-C8D36CCFDA2A}");
    using Parent = IInterface;

    // Appends one line (zero-terminated UTF-16) to the loader's output.
    virtual void OutputLine(const char16_t *AText) = 0;
    // The addresses of the variables that hold the loader's connection and application objects.
    virtual QObject **GetConnection() = 0;
    // Since this is the variable's address, a later change of the object shows through it, and
    // writing through it changes the loader's own variable.
    virtual QObject **GetApplication() = 0;
};

// A loader that knows only IovkDllCallback has no GetIOService, so this interface must be asked
// for by its own IID.
class IovkDllCallbackIO : public IovkDllCallback {
public:
    static constexpr TGUID IID = TGUID::parse("{14B6AD08-1220-4126-B247-71DCEB454625}");
    using Parent = IovkDllCallback;

    // The user-interaction service installed in the loader's process, or an empty reference.
    virtual void GetIOService(InterfacePtr<IovkIOService> &AService) = 0;
};
