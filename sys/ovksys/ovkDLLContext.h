#pragma once

// The library's own controller of the context: there is no host application, so the storer keeps the global
// parameters in memory and answers every other host interface with its default (all function rights, no
// configuration, no user parameters, no lookups). Log entries go to a run log when one is set, else nowhere.

#include "lib/foundation/ovkInterfaces.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class TParamStorer;
class TovkProtokoll;

// Its interfaces do not count: the owner frees it.
class TDLLContextStorer
    : public QObject,
      public InterfacedObject<IovkLookup, IovkExecDocument, IovkProtokoll, IovkFBExt, IovkConfigID, IovkContextEvents,
          IovkCallObjekt, IovkConfigEx, IovkZB, IovkParams, IovkSettings, IovkGloParams> {
    Q_OBJECT
public:
    explicit TDLLContextStorer(QObject *Owner = nullptr);
    ~TDLLContextStorer() override;

    TParamStorer *GloParams() const { return FGloParams.get(); }
    // Not owned; empty unless a caller sets one.
    TovkProtokoll *Protokoll() const;
    void setProtokoll(TovkProtokoll *Value);

    // The stored variant of AName, else ADefault.
    virtual QVariant GetGloParamVariant(const QString &AName, const QVariant &ADefault);
    // Replaces the value of an existing entry (whatever its kind) or adds one.
    void SetGloParamVariant(const QString &AName, const QVariant &AValue);

    // IovkGloParams: a text that is no number (nor "True"/"False" for a Boolean) raises EConvertError.
    QString GloParam(const QString &AName, const QString &ADefault) override;
    qint32 GloParamInt(const QString &AName, qint32 ADefault) override;
    bool GloParamBool(const QString &AName, bool ADefault) override;
    void SetGloParam(const QString &AName, const QString &AValue) override;
    void SetGloParamInt(const QString &AName, qint32 AValue) override;
    void SetGloParamBool(const QString &AName, bool AValue) override;
    // IovkSettings, IovkParams: the defaults; nothing is kept.
    QString Setting(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) override;
    qint32 SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) override;
    bool SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) override;
    void DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent) override;
    QString GetParam(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) override;
    qint32 GetParamInt(
        const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) override;
    bool GetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) override;
    void SetParam(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue) override;
    void SetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue) override;
    void SetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue) override;
    // IovkConfig, IovkConfigEx, IovkConfigID: no configuration; the out values stay as they came.
    QString GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault) override;
    bool GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault) override;
    qint32 GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault) override;
    bool ConfigExists(const QString &AChapter, const QString &AIdent) override;
    qint32 ConfigExistsEx(const QString &AChapter, const QString &AIdent) override;
    void FlushConfig(const QString &AChapter) override;
    qint32 GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue) override;
    qint32 GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue) override;
    qint32 GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue) override;
    qint32 GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID) override;
    QString GetConfigID(const QString &AChapter, const QString &AIdent) override;
    // IovkFB, IovkFBExt: every function right.
    quint32 GetFB(quint16 AType, quint16 AAccess) override;
    void SetFB(quint32 AFB, quint16 AType, quint16 AAccess) override;
    QString GetFBShort(quint32 FB) override;
    QString GetFBLong(quint32 FB) override;
    QString GetFBShortEx(quint32 FB, const QString &Sep) override;
    QString GetFBLongEx(quint32 FB, const QString &Sep) override;
    // IovkZB
    TovkZBList GetZB(quint16 ALevel, quint16 AAccess) override;
    void SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess) override;
    // IovkCallObjekt, IovkContextEvents (no event is ever raised), IovkExecDocument, IovkLookup
    QString CallObjekt(const QString &AIdent, const QString &Params) override;
    QString CallObjektCode(const QString &ACode, const QString &Params) override;
    void RegisterEventHandler(const TovkContextEvent &AProc) override;
    void UnregisterEventHandler(const TovkContextEvent &AProc) override;
    void ExecDocument(qint32 ASID) override;
    void ExecDocument(const QString &ASuchb) override;
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields) override;
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields) override;
    InterfacePtr<IovkLookupResult> Lookup(const QString &ATable, const QString &AFilterValues,
        const QString &AFilterFields, const QString &AResultFields) override;
    // IovkLog, IovkProtokoll: forwarded to the run log; without one the entries are dropped.
    void Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
        const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3, qint32 Count4,
        const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj) override;
    void ProtBeginStep(qint32 Step) override;
    void ProtClose() override;
    void ProtDeclareSumme(const QString &Code, const QString &Ausgabe) override;
    void ProtEndStep() override;
    void ProtIncSumme(const QString &Code) override;
    bool ProtIsOpen() override;
    void ProtOpen(const QString &RefCode) override;
    void ProtRevokeSumme(const QString &Code) override;
    void ProtSave() override;

private:
    std::unique_ptr<TParamStorer> FGloParams;
    QPointer<TovkProtokoll> FProtokoll;
};

// The library's storer, empty until load.
extern TDLLContextStorer *DllContextStorer;

// At load: the storer and the global context over it; GloUseODAC on and GloUserSID "-99".
void CreateDllContext();
// At unload: the context goes first, so that it never outlives the storer it points to.
void FreeDllContext();
