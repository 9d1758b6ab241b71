#pragma once

// The context: the framework's one way to its host. It keeps nothing but an uncounted pointer to the host's
// object (its controller); every operation asks that object for one host interface and calls one method.
// A host that lacks the interface makes the operation raise EIntfCastError before anything is called;
// errors that the host raises pass through unchanged.

#include "lib/foundation/ovkInterfaces.h"
#include "lib/foundation/ovkRights.h"

#include <QString>
#include <QVariant>

#include <memory>

class TovkCustomContext : public IInterface {
public:
    // Takes no reference: the controller outlives the context.
    explicit TovkCustomContext(IInterface *AController);
    TovkCustomContext(const TovkCustomContext &) = delete;
    TovkCustomContext &operator=(const TovkCustomContext &) = delete;
    virtual ~TovkCustomContext() = default;

    // Queries and counting belong to the controller.
    HRESULT QueryInterface(const TGUID &AIID, void **AObj) override;
    qint32 _AddRef() override;
    qint32 _Release() override;
    IInterface *controller() const { return m_controller; }

    // Global parameters (IovkGloParams).
    QString GloParam(const QString &AName, const QString &ADefault) const;
    qint32 GloParamInt(const QString &AName, qint32 ADefault) const;
    bool GloParamBool(const QString &AName, bool ADefault) const;
    void SetGloParam(const QString &AName, const QString &AValue) const;
    void SetGloParamInt(const QString &AName, qint32 AValue) const;
    void SetGloParamBool(const QString &AName, bool AValue) const;
    // Goes to the integer, text or Boolean setter by the value's VariantKind; other kinds raise EovkException.
    void SetGloParam(const QString &AName, const QVariant &AValue) const;

    // Settings (IovkSettings).
    QString Setting(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) const;
    qint32 SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) const;
    bool SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) const;

    // User parameters (IovkParams).
    QString GetParam(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) const;
    qint32 GetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) const;
    bool GetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) const;
    void SetParam(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue) const;
    void SetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue) const;
    void SetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue) const;
    void DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent) const;

    // Trace parameters: user parameters of module "Main", chapter "Params".
    QString GetTraceParam(const QString &AName, const QString &ADefault) const;
    qint32 GetTraceParamInt(const QString &AName, qint32 ADefault) const;
    bool GetTraceParamBool(const QString &AName, bool ADefault) const;
    void SetTraceParam(const QString &AName, const QString &AValue) const;
    void SetTraceParamInt(const QString &AName, qint32 AValue) const;
    void SetTraceParamBool(const QString &AName, bool AValue) const;

    // Configuration (IovkConfig, IovkConfigEx, IovkConfigID).
    QString GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault) const;
    bool GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault) const;
    qint32 GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault) const;
    bool ConfigExists(const QString &AChapter, const QString &AIdent) const;
    qint32 ConfigExistsEx(const QString &AChapter, const QString &AIdent) const;
    void FlushConfig(const QString &AChapter) const;
    qint32 GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue) const;
    qint32 GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue) const;
    qint32 GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue) const;
    qint32 GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID) const;
    QString GetConfigID(const QString &AChapter, const QString &AIdent) const;

    // Function rights (IovkFB, IovkFBExt). Levels and access kinds are checked before the host is asked.
    quint32 GetFB(TovkFBLevel ALevel, TovkFBAccess AAccess) const;
    void SetFB(TovkFBLevel ALevel, TovkFBAccess AAccess, quint32 AFB) const;
    QString GetFBByCode(TovkFBLevel ALevel, TovkFBAccess AAccess) const;
    void SetFBByCode(TovkFBLevel ALevel, TovkFBAccess AAccess, const QString &AFB) const;
    QString GetFBShortByCode(const QString &AFB, const QString &Sep) const;
    QString GetFBLongByCode(const QString &AFB, const QString &Sep) const;

    // Access rights (IovkZB).
    TovkZBList GetZB(TovkZBLevel ALevel, TovkZBAccess AAccess) const;
    void SetZB(TovkZBLevel ALevel, TovkZBAccess AAccess, const TovkZBList &AZB) const;
    // The codes as digit texts joined by ";" ("" for none).
    QString GetZBByCode(TovkZBLevel ALevel, TovkZBAccess AAccess) const;
    void SetZBByCode(TovkZBLevel ALevel, TovkZBAccess AAccess, const QString &AZB) const;

    // Object calls, documents and lookups (IovkCallObjekt, IovkExecDocument, IovkLookup).
    QString CallObjekt(const QString &AIdent, const QString &Params) const;
    void ExecDocument(qint32 ASID) const;
    void ExecDocument(const QString &ASuchb) const;
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields) const;
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields) const;
    InterfacePtr<IovkLookupResult> Lookup(const QString &ATable, const QString &AFilterValues,
        const QString &AFilterFields, const QString &AResultFields) const;

    // The host's log (IovkLog) with the levels 1 information, 2 warning, 4 error and 6 debug.
    void LogInfo(const QString &ACode, const QString &AMsg, const QString &AInfo1 = QString(),
        const QString &AInfo2 = QString(), const QString &AInfo3 = QString(), const QString &AInfo4 = QString()) const;
    void LogWarn(const QString &ACode, const QString &AMsg, const QString &AInfo1 = QString(),
        const QString &AInfo2 = QString(), const QString &AInfo3 = QString(), const QString &AInfo4 = QString()) const;
    void LogError(const QString &ACode, const QString &AMsg, const QString &AInfo1 = QString(),
        const QString &AInfo2 = QString(), const QString &AInfo3 = QString(), const QString &AInfo4 = QString()) const;
    void LogDebug(const QString &ACode, const QString &AMsg, const QString &AInfo1 = QString(),
        const QString &AInfo2 = QString(), const QString &AInfo3 = QString(), const QString &AInfo4 = QString()) const;

    // Context events (IovkContextEvents) and crash reports (IovkExceptionNotify).
    void RegisterEventHandler(const TovkContextEvent &AProc) const;
    void UnregisterEventHandler(const TovkContextEvent &AProc) const;
    void ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled) const;
    void ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute) const;

private:
    // A counted reference to the host interface T; raises EIntfCastError when the host lacks it.
    template <class T> InterfacePtr<T> host() const;
    void log(qint32 ALevel, const QString &ACode, const QString &AMsg, const QString &AInfo1, const QString &AInfo2,
        const QString &AInfo3, const QString &AInfo4) const;

    IInterface *m_controller;
};

class TovkContext : public TovkCustomContext {
public:
    using TovkCustomContext::TovkCustomContext;
};

// The one context of the process: empty while no host is attached (outside a plug-in call).
extern std::unique_ptr<TovkContext> GlobalContext;
