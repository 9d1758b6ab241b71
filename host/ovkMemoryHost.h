#pragma once

// A host that keeps everything in memory: global parameters (names without regard to case), settings, user
// parameters, configuration with IDs, function and access rights, a log, object calls, documents, lookups,
// context-event handlers, crash notifications and the loader's callbacks. It records every interface that is
// asked of it and every call with its arguments, and it can be told to lack chosen interfaces.
//
// Stored values are texts; Booleans are written "1" and "0". Typed reads convert the text and answer the
// default when it does not convert (integers: a decimal number; Booleans: a number, 0 false and others true,
// or "true"/"false" in any case).
//
// The object counts references and frees itself with the last release; hold it through an InterfacePtr.

#include "lib/foundation/ovkInterfaces.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of the host's log, as IovkLog.Log received it.
struct MemoryLogEntry {
    qint32 Level = 0;
    QString Code, Bez, Info1, Info2, Info3, Info4;
    qint32 Count1 = 0, Count2 = 0, Count3 = 0, Count4 = 0;
    QString Bem, RefTable, RefID, RefObj;
};

class MemoryHost final : public InterfacedObject<IovkGloParams, IovkSettings, IovkParams, IovkFBExt, IovkZB,
                             IovkCallObjekt, IovkConfigEx, IovkConfigID, IovkContextEvents, IovkProtokoll,
                             IovkExecDocument, IovkLookup, IovkExceptionNotify, IovkDllCallbackIO> {
public:
    MemoryHost();
    ~MemoryHost() override;

    // --- Set-up (not recorded) ---
    // Queries for AIID fail from now on (parents and descendants of the interface are asked for separately).
    void withhold(const TGUID &AIID);
    void setGloParam(const QString &AName, const QString &AValue);
    void setSetting(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue);
    void setParam(const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue);
    void setConfig(const QString &AChapter, const QString &AIdent, const QString &AValue);
    void setConfigID(const QString &AChapter, const QString &AIdent, const QString &AID);
    void setFB(quint16 AType, quint16 AAccess, quint32 AFB);
    void setZB(quint16 ALevel, quint16 AAccess, const TovkZBList &AZB);
    // The answer of CallObjekt for an ident, or of CallObjektCode for a code ("" otherwise).
    void setCallAnswer(const QString &AIdentOrCode, const QString &AAnswer);
    // What every lookup answers (empty by default).
    void setLookupResult(const InterfacePtr<IovkLookupResult> &AResult);
    // What the crash notifications put into their var argument; unset leaves it as it came.
    void setExceptionAnswer(std::optional<bool> AAnswer);
    void setConnection(QObject *AConnection);
    void setApplication(QObject *AApplication);
    void setIOService(const InterfacePtr<IovkIOService> &AService);

    // --- What happened ---
    // Names of the interfaces asked for, in order, refused ones included.
    QStringList queries() const { return m_queries; }
    // "Interface.Method(arguments)": texts in double quotes, Booleans True/False, rights lists in brackets.
    QStringList calls() const { return m_calls; }
    void clearRecords();
    QList<MemoryLogEntry> logEntries() const { return m_log; }
    QStringList outputLines() const { return m_output; }
    QList<TovkContextEvent> eventHandlers() const { return m_eventHandlers; }

    // --- Stored state, read without recording ---
    std::optional<QString> storedGloParam(const QString &AName) const;
    std::optional<QString> storedParam(const QString &AModule, const QString &AChapter, const QString &AIdent) const;
    quint32 storedFB(quint16 AType, quint16 AAccess) const;
    TovkZBList storedZB(quint16 ALevel, quint16 AAccess) const;

    // The name of a host interface's identifier (its GUID text when unknown).
    static QString interfaceName(const TGUID &AIID);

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
    // IovkParams (SetParam with an empty value removes the entry)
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
    // IovkFB, IovkFBExt (the letters of FBToCode, short and long form; the Ex forms put Sep between the letters)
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
    // IovkLog, IovkProtokoll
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
    // IovkExceptionNotify
    void ExceptionNotify(const CrashExceptionRecord &ARecord, bool &AHandled) override;
    void ExceptionActionNotify(const CrashExceptionRecord &ARecord, qint32 AAction, bool &AExecute) override;
    // IovkDllCallback, IovkDllCallbackIO
    void OutputLine(const char16_t *AText) override;
    QObject **GetConnection() override;
    QObject **GetApplication() override;
    void GetIOService(InterfacePtr<IovkIOService> &AService) override;

protected:
    bool GetInterface(const TGUID &AIID, void **AObj) override;

private:
    void record(const char *AInterface, const char *AMethod, const QStringList &AArgs = QStringList());

    QSet<QString> m_withheld;
    QHash<QString, QString> m_gloParams;
    QHash<QString, QString> m_settings;
    QHash<QString, QString> m_params;
    QHash<QString, QString> m_config;
    QHash<QString, QString> m_configIDs;
    QHash<QString, quint32> m_fb;
    QHash<QString, TovkZBList> m_zb;
    QHash<QString, QString> m_callAnswers;
    InterfacePtr<IovkLookupResult> m_lookupResult;
    std::optional<bool> m_exceptionAnswer;
    QObject *m_connection = nullptr;
    QObject *m_application = nullptr;
    InterfacePtr<IovkIOService> m_ioService;
    bool m_protOpen = false;

    QStringList m_queries;
    QStringList m_calls;
    QList<MemoryLogEntry> m_log;
    QStringList m_output;
    QList<TovkContextEvent> m_eventHandlers;
};
