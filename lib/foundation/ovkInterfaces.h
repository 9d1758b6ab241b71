#pragma once

// The reference-counted interfaces through which the framework and its host talk: the root interface with its
// query by GUID, a counted reference, and the host interfaces in the host's method order.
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

#include "platform/core/Exception.h"
#include "lib/foundation/ovkRights.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <concepts>
#include <stdexcept>
#include <string_view>
#include <utility>

class QObject;
class IovkIOService;

// --- Identifiers -------------------------------------------------------------------------------------------------

struct TGUID {
    quint32 D1 = 0;
    quint16 D2 = 0;
    quint16 D3 = 0;
    std::array<quint8, 8> D4 {};

    // Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed literal does not compile.
    static constexpr TGUID parse(std::string_view AText)
    {
        if (AText.size() != 38 || AText[0] != '{' || AText[37] != '}' || AText[9] != '-' || AText[14] != '-'
            || AText[19] != '-' || AText[24] != '-')
            throw std::invalid_argument("malformed GUID");
        const auto hex = [AText](std::size_t APos, std::size_t ALen) {
            quint32 value = 0;
            for (std::size_t i = APos; i < APos + ALen; ++i) {
                const char c = AText[i];
                int digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else
                    throw std::invalid_argument("malformed GUID");
                value = value * 16 + quint32(digit);
            }
            return value;
        };
        TGUID guid;
        guid.D1 = hex(1, 8);
        guid.D2 = quint16(hex(10, 4));
        guid.D3 = quint16(hex(15, 4));
        guid.D4[0] = quint8(hex(20, 2));
        guid.D4[1] = quint8(hex(22, 2));
        for (std::size_t i = 0; i < 6; ++i)
            guid.D4[2 + i] = quint8(hex(25 + 2 * i, 2));
        return guid;
    }

    // Upper-case hex digits in braces, as parse reads them.
    QString toString() const;

    friend constexpr bool operator==(const TGUID &, const TGUID &) = default;
};

using HRESULT = qint32;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);

// --- Root interface and counted references -----------------------------------------------------------------------

class IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{00000000-0000-0000-C000-000000000046}");

    // S_OK with a new counted reference in AObj, or E_NOINTERFACE with AObj cleared.
    virtual HRESULT QueryInterface(const TGUID &AIID, void **AObj) = 0;
    virtual qint32 _AddRef() = 0;
    virtual qint32 _Release() = 0;

protected:
    // Objects end through _Release or through their owner, never through an interface.
    ~IInterface() = default;
};

// A counted reference: adds a reference when it takes a pointer, releases it when it lets go.
template <class T> class InterfacePtr {
public:
    InterfacePtr() noexcept = default;
    InterfacePtr(std::nullptr_t) noexcept { }
    explicit InterfacePtr(T *AIntf) noexcept
        : m_p(AIntf)
    {
        if (m_p)
            m_p->_AddRef();
    }
    InterfacePtr(const InterfacePtr &AOther) noexcept
        : InterfacePtr(AOther.m_p)
    {
    }
    InterfacePtr(InterfacePtr &&AOther) noexcept
        : m_p(std::exchange(AOther.m_p, nullptr))
    {
    }
    template <class U>
    requires std::convertible_to<U *, T *> InterfacePtr(const InterfacePtr<U> &AOther)
    noexcept
        : InterfacePtr(static_cast<T *>(AOther.get()))
    {
    }
    ~InterfacePtr() { reset(); }

    InterfacePtr &operator=(InterfacePtr AOther) noexcept
    {
        std::swap(m_p, AOther.m_p);
        return *this;
    }

    // Takes over a reference that is already counted, such as the one a successful QueryInterface hands out.
    static InterfacePtr adopt(T *AIntf) noexcept
    {
        InterfacePtr result;
        result.m_p = AIntf;
        return result;
    }

    void reset() noexcept
    {
        if (T *p = std::exchange(m_p, nullptr))
            p->_Release();
    }

    T *get() const noexcept { return m_p; }
    T *operator->() const noexcept { return m_p; }
    T &operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    friend bool operator==(const InterfacePtr &a, const InterfacePtr &b) noexcept { return a.m_p == b.m_p; }

private:
    T *m_p = nullptr;
};

// The interface T of an object, or an empty reference when the object does not offer it.
template <class T, class S> InterfacePtr<T> queryInterface(S *AObj)
{
    void *found = nullptr;
    if (AObj && AObj->QueryInterface(T::IID, &found) == S_OK && found)
        return InterfacePtr<T>::adopt(static_cast<T *>(found));
    return {};
}

// The interface T of an object; raises EIntfCastError when the object (or no object) does not offer it.
template <class T, class S> InterfacePtr<T> interfaceCast(S *AObj)
{
    InterfacePtr<T> result = queryInterface<T>(AObj);
    if (!result)
        throw EIntfCastError(intfCastErrorText());
    return result;
}

namespace intf_detail {

template <class T>
concept HasIID = requires
{
    {
        T::IID
        } -> std::convertible_to<TGUID>;
};
template <class T>
concept HasParent = requires
{
    typename T::Parent;
};

// Finds AIID in T or one of its parents; AObj gets the pointer as the matching interface.
template <class T> bool findInterface(T *AIntf, const TGUID &AIID, void **AObj)
{
    if constexpr (HasIID<T>) {
        if (T::IID == AIID) {
            *AObj = AIntf;
            return true;
        }
    }
    if constexpr (HasParent<T>)
        return findInterface<typename T::Parent>(AIntf, AIID, AObj);
    return false;
}

template <class First, class...> struct FirstOf {
    using Type = First;
};

} // namespace intf_detail

// Who ends an object that implements interfaces: the last release, or its owner (the counts are then kept
// only for the record).
enum class RefCounting { FreeAtZero, OwnerFrees };

// Implements the root for a set of interfaces: answers queries for them, their parents and the root, and
// counts references.
template <class... Intfs> class InterfacedObject : public Intfs... {
public:
    explicit InterfacedObject(RefCounting ACounting = RefCounting::FreeAtZero)
        : m_counting(ACounting)
    {
    }
    InterfacedObject(const InterfacedObject &) = delete;
    InterfacedObject &operator=(const InterfacedObject &) = delete;
    virtual ~InterfacedObject() = default;

    HRESULT QueryInterface(const TGUID &AIID, void **AObj) override
    {
        if (!AObj)
            return E_POINTER;
        *AObj = nullptr;
        if (!GetInterface(AIID, AObj))
            return E_NOINTERFACE;
        _AddRef();
        return S_OK;
    }
    qint32 _AddRef() override { return ++m_refCount; }
    qint32 _Release() override
    {
        const qint32 count = --m_refCount;
        if (count == 0 && m_counting == RefCounting::FreeAtZero)
            delete this;
        return count;
    }

    qint32 refCount() const { return m_refCount; }
    // The object as its root interface (the first interface's path to it).
    IInterface *rootInterface() { return static_cast<typename intf_detail::FirstOf<Intfs...>::Type *>(this); }

protected:
    // The lookup behind QueryInterface, without counting; descendants may narrow or widen it.
    virtual bool GetInterface(const TGUID &AIID, void **AObj)
    {
        if ((intf_detail::findInterface<Intfs>(static_cast<Intfs *>(this), AIID, AObj) || ...))
            return true;
        if (AIID == IInterface::IID) {
            *AObj = rootInterface();
            return true;
        }
        return false;
    }

private:
    RefCounting m_counting;
    qint32 m_refCount = 0;
};

// --- Context event handlers --------------------------------------------------------------------------------------

enum TovkContextEventType {
    cetBeforeRead,
    cetBeforeWrite,
    cetBeforeDelete,
    cetAfterRead,
    cetAfterWrite,
    cetAfterDelete,
    cetNotFound
};
enum TovkContextEventParam { cepGloParam, cepSetting, cepParam, cepConfig, cepCall };

// A handler bound to an object: it crosses to the host as its code and object pointers, and two handlers are
// the same when both pointers are.
struct TovkContextEvent {
    using Code = void (*)(void *AObject, QObject *Sender, TovkContextEventType EventType,
        TovkContextEventParam EventParam, const QStringList &Params, QVariant &ResultValue, qint32 &Error, bool &Done);

    Code Proc = nullptr;
    void *Data = nullptr;

    // The handler for the member function Method of AObject.
    template <auto Method, class C> static TovkContextEvent bind(C *AObject)
    {
        return { [](void *AObj, QObject *Sender, TovkContextEventType EventType, TovkContextEventParam EventParam,
                     const QStringList &Params, QVariant &ResultValue, qint32 &Error, bool &Done) {
                    (static_cast<C *>(AObj)->*Method)(Sender, EventType, EventParam, Params, ResultValue, Error, Done);
                },
            AObject };
    }

    void operator()(QObject *Sender, TovkContextEventType EventType, TovkContextEventParam EventParam,
        const QStringList &Params, QVariant &ResultValue, qint32 &Error, bool &Done) const
    {
        if (Proc)
            Proc(Data, Sender, EventType, EventParam, Params, ResultValue, Error, Done);
    }
    explicit operator bool() const { return Proc != nullptr; }
    friend bool operator==(const TovkContextEvent &, const TovkContextEvent &) = default;
};

// --- Crash reports -----------------------------------------------------------------------------------------------

// What the crash reporter knows of an exception; handed to the host as it is received.
struct CrashExceptionRecord {
    const std::exception *ExceptionObject = nullptr;
    void *ExceptionAddress = nullptr;
    quint64 ThreadId = 0;
    void *PlatformRecord = nullptr;
    void *ProcessorContext = nullptr;
    QString LogText;
    QStringList Modules;
    QStringList CallStack;
    quint32 ModuleOptions = 0;
};

// --- Host interfaces ---------------------------------------------------------------------------------------------

class IovkGloParams : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{1BADAEA5-CF5C-4C01-888D-C6EE120266B8}");
    using Parent = IInterface;

    virtual QString GloParam(const QString &AName, const QString &ADefault) = 0;
    virtual qint32 GloParamInt(const QString &AName, qint32 ADefault) = 0;
    virtual bool GloParamBool(const QString &AName, bool ADefault) = 0;
    virtual void SetGloParam(const QString &AName, const QString &AValue) = 0;
    virtual void SetGloParamInt(const QString &AName, qint32 AValue) = 0;
    virtual void SetGloParamBool(const QString &AName, bool AValue) = 0;
};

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

class IovkParams : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{E5B267CA-C203-4785-86DA-AFDD02E675BE}");
    using Parent = IInterface;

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
    virtual void SetFB(quint32 AFB, quint16 AType, quint16 AAccess) = 0;
};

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

    virtual TovkZBList GetZB(quint16 ALevel, quint16 AAccess) = 0;
    virtual void SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess) = 0;
};

class IovkCallObjekt : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{FF2EA7DD-46F7-4D25-9270-F5407F8FDBBF}");
    using Parent = IInterface;

    virtual QString CallObjekt(const QString &AIdent, const QString &Params) = 0;
    virtual QString CallObjektCode(const QString &ACode, const QString &Params) = 0;
};

class IovkConfig : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{ECEA4BA4-22AC-49E4-8BB5-6929028DF051}");
    using Parent = IInterface;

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
    virtual qint32 GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue) = 0;
    virtual qint32 GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue) = 0;
    virtual qint32 GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue) = 0;
};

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

    virtual void RegisterEventHandler(const TovkContextEvent &AProc) = 0;
    virtual void UnregisterEventHandler(const TovkContextEvent &AProc) = 0;
};

class IovkLog : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{692E9E77-E4A1-4518-802B-1FDA7ADDC460}");
    using Parent = IInterface;

    virtual void Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
        const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3, qint32 Count4,
        const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj)
        = 0;
};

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
    virtual InterfacePtr<IovkLookupResult> Lookup(
        const QString &ATable, const QString &AFilterValues, const QString &AFilterFields, const QString &AResultFields)
        = 0;
};

class IovkExceptionNotify : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{9F4DD971-A931-41F3-971C-611A9D23B398}");
    using Parent = IInterface;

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
    virtual QObject **GetApplication() = 0;
};

class IovkDllCallbackIO : public IovkDllCallback {
public:
    static constexpr TGUID IID = TGUID::parse("{14B6AD08-1220-4126-B247-71DCEB454625}");
    using Parent = IovkDllCallback;

    // The user-interaction service installed in the loader's process, or an empty reference.
    virtual void GetIOService(InterfacePtr<IovkIOService> &AService) = 0;
};
