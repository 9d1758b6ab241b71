#pragma once

// The work behind the system library's exports: reads the catalogue version record VIS_S00, decides whether the
// database structure is current and runs the sections of an update script file (update.ini) with a run log.
// One run at a time per database; a structure update needs a user who may change the schema.
//
// The library's exports make data modules of their own (Init ... Done); the tests hand one a connection instead.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TovkCustomConnection;
class TovkExProtokoll;

class TdmovkSys : public QObject {
    Q_OBJECT
public:
    // Without a connection: Init makes one of its own.
    TdmovkSys();
    // Conn is the caller's and logged on; it outlives the data module.
    explicit TdmovkSys(TovkCustomConnection *Conn, QObject *Owner = nullptr);
    // A run log still open is closed without its closing entry; a connection of its own is logged off.
    ~TdmovkSys() override;

    // --- A connection of its own ---
    // 0, 110 (no connection file), 111 (its settings were refused), 112 (not logged on afterwards). A connection
    // file that does not describe an Oracle login raises.
    int Init(const QString &_ConnIniFileName, const QString &_sConnectParams, const QString &_sLogFileName);
    // Logs off and frees the connection of its own; nothing for a caller's connection.
    void Done();
    // "USER=<user>;PASSWORD=<password>" replaces the log-in of the connection file; blank: nothing.
    void ProcessConnectParams(const QString &_sConnectParams);
    // 131 when the file is missing, else the connection's exec_script_file result (0 or -1).
    int ExecNativeScript(const QString &_sScriptName);
    // LOGFILE_NAME, DATABASE (the database's name), SERVER_NAME (the server the session reached), USER, IsMSSQL
    // ("0": never SQL Server), in any case, blanks around ignored: 0; any other name: 114 and an error entry.
    int getParam(const QString &_sParamName, QString &_sParamValue);
    // GloSSID := the session number of the connection; a failure is logged and the run goes on.
    void ReadSessionID();

    TovkExProtokoll *Protokoll() const { return FProtokoll.get(); }

    // Run log: a database logger ("DB") and, with a log file name, a file logger ("File"); a folder gets
    // "update.log".
    void OpenProtokoll(const QString &LogFileName);
    // With the log file that Init was given.
    void OpenProtokoll();
    void CloseProtokoll();
    // After a set-up that raised: the run log of the log file alone (there is no database to log to) gets the
    // start and an error entry "UPDATE_CONNECT" with the reason, and is closed again. Nothing without a log file.
    void LogConnectError(const QString &LogFileName, const QString &Reason);
    // The log file; a copy saved after a failed run takes its place.
    const QString &LogFileName() const { return sLogFileName; }
    // The file logger goes on in a copy of its file under Name: 0, or -1 when the copy failed (the logger stays
    // closed). 0 without a file logger.
    int ReopenFileLogger(const QString &Name);

    int StructUpdateRequired(const QString &ScriptName);
    int SetParams(const QString &Params);
    int getBL(QString &BL);
    int ExecScript(const QString &ScriptName);
    int RunScriptSection(const QString &SectionName, bool Progress);
    int RunUpdates(const QString &KatVersion);
    int RunDBUpdate();
    int SetKatVersion(const QString &KatVersion);
    int DoTransportImport(const QString &FileName);

    // An entry of level 4 with the code "UPDATE_" + Code; also for the exports' own refusals.
    void LogError(
        const QString &Code, const QString &Text, const QString &Info1 = QString(), const QString &Info2 = QString());

    bool bDebugActive = false;
    bool bStructUpdateAllowed = false;
    // Set by the connect parameters (both user and password given).
    bool bConnParamsOk = false;

private:
    struct S00 {
        QString DbVersion;
        QString Gkz2;
    };

    int runGuarded(const QString &ScriptName);
    int runLocked(const QString &ScriptName);
    int runStructUpdate(const QString &Target, const QString &From, const QString &Current, const QString &Kat);
    int runFirstStructUpdate(const QString &Target, const QString &Kat);
    int runPermittedStructUpdate(
        const QString &Target, const QString &From, const QString &Current, const QString &Kat);
    int runPermittedDBUpdate(const QString &From, const QString &Current);
    int runUpdatesAfterStructUpdate(const QString &Target, const QString &Kat);
    void useBuiltDatabase();
    void offerLogCopy();
    int runScriptLine(int Index, const QString &Line);
    // The file's result; none for an unknown type.
    std::optional<int> runScriptFile(const QString &Type, const QString &Path);
    // Commits the file's work; a refusal is logged under Code.
    bool commitScript(const QString &Code, const QString &Path);
    int ReadS00();
    // The file logger on LogFileName (a folder gets "update.log"); nothing for a blank name.
    void initFileLog(const QString &LogFileName);
    // "user@server/database": whom the connection logged on where, without the alias, which may hold a password.
    QString logOnText() const;

    void LogMsg(int Level, const QString &Code, const QString &Text, const QString &Info1 = QString(),
        const QString &Info2 = QString());
    void LogInfo(
        const QString &Code, const QString &Text, const QString &Info1 = QString(), const QString &Info2 = QString());
    void LogDebug(const QString &Text);

    TovkCustomConnection *Conn;
    std::unique_ptr<TovkCustomConnection> FOwnConn;
    std::unique_ptr<TovkExProtokoll> FProtokoll;
    QString sScriptName;
    QString sBasePath;
    QString sLogFileName;
    bool bSaveProtokoll = false;
    S00 s00;
};

// True when A equals B, or when N >= 1 and their first N characters agree.
bool VersionsMatch(const QString &A, const QString &B, int N);
