#pragma once

// The host of the program tavek-host: global parameters in memory, the configuration, the settings and the user's
// parameters in ini files of the user's configuration folder, function and access rights for the session, the
// log on standard error. Object calls, documents and lookups are not offered by this host: they answer nothing.
//
// Files of the folder: "config.ini" ([Chapter] Ident=value; IDs in [Chapter.ID]), "settings.ini" and
// "params.ini" ([Module.Chapter] Ident=value). Booleans are written "1" and "0".
//
// The object counts references and frees itself with the last release; hold it through an InterfacePtr.

#include "lib/foundation/ovkInterfaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class TIniFile;

class ProgramHost final
    : public InterfacedObject<IovkGloParams, IovkSettings, IovkParams, IovkFBExt, IovkZB, IovkCallObjekt, IovkConfigEx,
          IovkConfigID, IovkContextEvents, IovkLog, IovkExecDocument, IovkLookup, IovkExceptionNotify> {
public:
    explicit ProgramHost(const QString &AConfigFolder);
    ~ProgramHost() override;

    // IovkGloParams
    QString GloParam(const QString &AName, const QString &ADefault) override;
    qint32 GloParamInt(const QString &AName, qint32 ADefault) override;
    bool GloParamBool(const QString &AName, bool ADefault) override;
    void SetGloParam(const QString &AName, const QString &AValue) override;
    void SetGloParamInt(const QString &AName, qint32 AValue) override;
    void SetGloParamBool(const QString &AName, bool AValue) override;
    // IovkSettings
    QString Setting(
        const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault) override;
    qint32 SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault) override;
    bool SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault) override;
    // IovkParams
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
    // IovkFB, IovkFBExt
    quint32 GetFB(quint16 AType, quint16 AAccess) override;
    void SetFB(quint32 AFB, quint16 AType, quint16 AAccess) override;
    QString GetFBShort(quint32 FB) override;
    QString GetFBLong(quint32 FB) override;
    QString GetFBShortEx(quint32 FB, const QString &Sep) override;
    QString GetFBLongEx(quint32 FB, const QString &Sep) override;
    // IovkZB
    TovkZBList GetZB(quint16 ALevel, quint16 AAccess) override;
    void SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess) override;
    // IovkCallObjekt
    QString CallObjekt(const QString &AIdent, const QString &Params) override;
    QString CallObjektCode(const QString &ACode, const QString &Params) override;
    // IovkConfig, IovkConfigEx (the Ex forms answer 0 for an entry that exists, -1 otherwise), IovkConfigID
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
    // IovkContextEvents (handlers are kept; the host raises no events)
    void RegisterEventHandler(const TovkContextEvent &AProc) override;
    void UnregisterEventHandler(const TovkContextEvent &AProc) override;
    // IovkLog: one line on standard error
    void Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
        const QString &Info3, const QString &Info4, qint32 Count1, qint32 Count2, qint32 Count3, qint32 Count4,
        const QString &Bem, const QString &RefTable, const QString &RefID, const QString &RefObj) override;
    // IovkExecDocument
    void ExecDocument(qint32 ASID) override;
    void ExecDocument(const QString &ASuchb) override;
    // IovkLookup
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, qint32 ASID, const QString &AResultFields) override;
    InterfacePtr<IovkLookupResult> KatLookup(
        const QString &ATable, qint32 ASKZ, const QString &ACode, const QString &AResultFields) override;
    InterfacePtr<IovkLookupResult> Lookup(const QString &ATable, const QString &AFilterValues,
        const QString &AFilterFields, const QString &AResultFields) override;
    // IovkExceptionNotify (the notifications leave their var arguments as they came)
    void ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled) override;
    void ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute) override;

private:
    std::unique_ptr<TIniFile> m_config;
    std::unique_ptr<TIniFile> m_settings;
    std::unique_ptr<TIniFile> m_params;
    QHash<QString, QString> m_gloParams;
    QHash<QString, quint32> m_fb;
    QHash<QString, TovkZBList> m_zb;
    QList<TovkContextEvent> m_eventHandlers;
};
