#pragma once

// The framework's database connection: log-on and log-off with the settings of the connection file, the version
// texts of server and client, single statements, scripts, a one-parameter stored-procedure call, transactions and
// the column lists of tables. `TovkODACConnection` is the one concrete kind; every connection is created as one
// and used through `TovkCustomConnection`.
//
// A connection is either stand-alone (Init, optionally setUser/setPassword, Connect ... Disconnect) or a clone
// (CloneConnection) that works in another connection's open session and transaction and never logs on itself.
//
// The connection is also the server side of the client data sets: its providers ("p0" and the pooled "s1",
// "s2", ...) fetch rows with the parameters queued by setParam, stamp user and time on every inserted or changed
// row and write the changes. Its SQL log goes to the debug monitor and to a file per day; statement statistics
// go to VIS_D92.

#include "lib/data/ovkConnectIni.h"
#include "lib/data/ovkParamQueue.h"
#include "lib/data/ovkProviderPool.h"
#include "lib/data/ovkRunLog.h"
#include "lib/data/ovkSqlLog.h"
#include "lib/data/ovkStatementStats.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/LocalConnection.h"
#include "platform/odac/OraQuery.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Exception;
class TOraSQL;
class TOraScript;
class TOraSession;
class TOraStoredProc;
enum class TErrorAction;

// The update settings of the provider p0.
class TovkProviderConfig {
public:
    TovkProviderConfig() { Reset(); }
    void Reset();

    // The next data request of p0 determines the updating table.
    bool bUpdateAktiv = false;
    // Before each applied row: the updating table's columns are written, the others are read-only.
    bool bSetProviderflags = true;
    bool bRecordUpdateUser = true;
    bool bRecordUpdateDate = true;
    QString sUpdatingTable;
};

// The query of a provider and the connection's internal query: a smart query whose updating table the
// connection sets.
class TovkOdacProviderQuery : public TSmartQuery {
    Q_OBJECT
public:
    using TSmartQuery::TSmartQuery;
};

// The provider kind of a connection without a database of its own.
class TovkDataSetProvider : public TDataSetProvider {
    Q_OBJECT
public:
    using TDataSetProvider::TDataSetProvider;
};

// How a statement routine words its SQL-log lines and its error text.
struct StatementRoutine {
    const char *Name; // "exec_sql"
    bool Logged; // timed, with a numbered line before the work and a detail line after it
    const char *ErrorJoin; // between the time and the error
    bool ErrorOnNewLine; // the error follows on a line of its own
    bool ErrorEndsWithSubject; // the error text ends with CR LF and the statement
};
// A failed routine's error text, and the error alone; both empty on success.
struct StatementOutcome {
    QString text;
    QString error;
};

// The class of the providers a connection makes: creates one owned by Owner.
using TProviderClass = TDataSetProvider *(*)(QObject *Owner);

template <class T> TProviderClass providerClassOf()
{
    return [](QObject *Owner) -> TDataSetProvider * { return new T(Owner); };
}

class TovkCustomConnection : public TLocalConnection {
    Q_OBJECT
    Q_PROPERTY(bool Connected READ GetConnected WRITE SetConnected)

public:
    // Init or CloneConnection must follow before any other use.
    explicit TovkCustomConnection(QObject *Owner = nullptr);
    ~TovkCustomConnection() override;

    // Optional run log that receives statement and script errors; the owner sets it and keeps it alive.
    IovkRunLog *Protokoll = nullptr;
    // The main provider, owned by the connection; made by DoAfterCreate.
    TDataSetProvider *p0 = nullptr;
    std::unique_ptr<TovkProviderConfig> p0Config;
    bool IsPrimary = false;

    // --- Life cycle ---
    virtual void DoAfterCreate();
    // Reads the connection file; the settings raise for a blank name or faulty entries. 0 otherwise.
    virtual int Init(const QString &ConnIniFileName);
    // Init for a connection whose log-on goes to login alone: nothing of the file is read or required. 0.
    int InitWithoutFile();
    virtual void CloneConnection(TovkCustomConnection *Source, const QString &ConnConfig) = 0;
    void Connect();
    // Logs off; the result of logoff is dropped.
    void Disconnect();
    virtual bool GetConnected() const;
    // True connects, false disconnects; nothing while the connection is being destroyed.
    virtual void SetConnected(bool Value);
    bool Connected() const { return GetConnected(); }
    TovkConnectIni *Ini() const { return oIni.get(); }

    // --- Log-on and versions ---
    virtual void doConnect(bool Force) = 0;
    // 0 on success; -1 with the reason in Error (empty when there is none) otherwise. Never raises for a refused
    // log-on.
    virtual int login(const QString &User, const QString &Passw, const QString &Alias, QString &Error) = 0;
    virtual int logoff(const QString &Alias) = 0;
    QString getUser() const { return sLoginUser; }
    void setUser(const QString &User);
    void setPassword(const QString &Password);
    QString getAlias() const;
    // The update user is kept in the system's upper case.
    void setUpdUser(const QString &User);
    QString getUpdUser() const { return sUpdUser; }
    virtual QString DBVersion() const;
    // The number before the first "." of DBVersion, -1 when that is no integer.
    virtual int DBMainVersion() const;
    virtual QString ClientVersion() const;
    int getNextStatementID();
    virtual bool isADO() const = 0;
    virtual bool isOracle() const = 0;
    // The session object of the database access layer.
    virtual QObject *GetConnection() const = 0;
    virtual void AttachDataSet(QObject *DataSet) = 0;

    // --- Information texts; none of them ever shows a password ---
    QString getIniInfo(int Modus) const;
    QString GetInfo() const;
    // Stores the connection's information as the trace parameter "ConnectionInfo" of the context.
    void refreshInfo() const;
    // Tells the debug monitor who is logged on.
    void SendInitInfo() const;

    // --- SQL log switch ---
    void setProtUse(bool On);
    bool getProtUse() const;

    // --- Statements, scripts, transactions ---
    virtual QString getErrorText(const Exception &E) const;
    // Each returns an empty text on success and the error text otherwise; open_sql also shows its error.
    virtual QString open_sql(const QString &SQL);
    virtual QString exec_sql(const QString &SQL);
    // The statements that exec_sql is about to get one by one, in this order: a connection may send the first few
    // of them ahead in one round trip; each still counts only when exec_sql gets it. How many it sent (0: none).
    virtual int sendAhead(const QStringList &Statements);
    virtual QString exec_script(const QString &SQL);
    // 0 on success, -1 on failure.
    virtual int exec_script_file(const QString &FileName);
    // Errors of the call propagate.
    virtual QString storedProcWrite(const QString &Name, const QString &Param);
    virtual void startTransaction();
    virtual void commit();
    virtual void rollBack();
    // "Row;Col" of the last script or statement error (empty when unknown); for "data_request" the offset of the
    // last error of the data-request query.
    virtual QString getErrorPos(const QString &ProviderName) const;

    // 0 when every name of the ";"-list Fields is a column of Table; 1 when one is missing or Table is blank.
    int TableFieldsExists(const QString &Table, const QString &Fields);

    // --- Providers ---
    virtual TProviderClass GetProviderClass() const;
    virtual TDataSetProvider *CreateProvider(const QString &ProviderName) = 0;
    // A pooled provider: the last released one, else a new one ("s1", "s2", ...).
    TDataSetProvider *requestProvider();
    // 0 for "p0" and for a requested provider, which goes back to the pool; -1 for an unknown name.
    int releaseProvider(const QString &ProviderName);
    // Queues a parameter of the next data request; a blank Name empties the queue.
    void setParam(const QString &Name, const QString &Value);
    // Only for "p0"; other names raise.
    void setUpdateMode(const QString &ProviderName, bool Value);
    bool getUpdateMode(const QString &ProviderName) const;
    // Switches the stamping of user and time on applied rows.
    void setRecordinit(bool Value);
    // The work of p0's data request: the query gets SQL and the queued parameters; returns the SQL as the query
    // holds it. Other providers raise. A query that cannot take the request fails it (after the log line).
    virtual QString doDataRequest(QObject *Sender, const QString &SQL);
    // DataSet takes SQL and the Values by position (Names are not used); a count other than the statement's
    // parameters raises.
    virtual void setDatasetSql(
        TDataSet *DataSet, const QString &SQL, const QStringList &Names, const QStringList &Values)
        = 0;
    virtual QString getDatasetSql(TDataSet *DataSet) = 0;
    virtual void setDatasetUpdatingTable(TDataSet *DataSet, const QString &TableName);

    // --- SQL log and statement statistics ---
    // One line of the SQL log, numbered with bIncLfdNr; nothing unless the log is switched on.
    void sqlLog(const QString &Message, bool bIncLfdNr);
    // One row of statement statistics; the base connection writes none.
    virtual void LogSQLStatement(const SqlStatementStats &Stats);

protected:
    // The one path of the statement routines: the numbered line "Name: " + Subject, the work (which answers the
    // text of the success line after the time), and on an error PlaceError (Row and Col), the error text and
    // its detail line. Nothing raises.
    StatementOutcome runStatement(const StatementRoutine &Routine, const QString &Subject,
        const std::function<QString()> &Work, const std::function<void()> &PlaceError = {});
    // Opens SQL on the internal query; the error text, or empty. Shows nothing: open_sql and TableFieldsExists
    // show what they report.
    virtual QString openIntern(const QString &SQL);

    // Lines of the SQL log: numbered ones and detail lines.
    virtual void protNumbered(const QString &Text);
    virtual void protDetail(const QString &Text);
    // Options and handlers every provider of the connection gets.
    void setupProvider(TDataSetProvider *Provider);
    // Handlers of the provider queries and of the providers.
    void doBeforeOpen(TDataSet *DataSet);
    void doAfterOpen(TDataSet *DataSet);
    void doGetData(TDataSetProvider *Sender, TDataSet *DataSet);
    void doBeforeExecute(TDataSetProvider *Sender);
    void doBeforeUpdateRecord(TDataSetProvider *Sender, TDataSet *DeltaDS, TUpdateKind UpdateKind);
    // The field names of the internal query after open_sql, upper case.
    virtual QStringList internFieldNames() const;

    // Row and Col of the character at the 1-based Offset of Text; both 0 when Offset is below 1.
    void setErrorRowCol(const QString &Text, int Offset);
    // An error entry in the run log, when there is one and it is open.
    void logStatementError(
        const QString &Code, const QString &Bez, const QString &ErrorText, const QString &Statement) const;
    // The alias as information texts and messages may show it.
    QString shownAlias() const;

    bool bExternalConn = false;
    int Row = 0;
    int Col = 0;
    QString sLoginUser;
    QString sUpdUser;
    QString sAlias;
    QString sVersion;
    QString sDBVersionApi;
    std::unique_ptr<TovkConnectIni> oIni;
    ParamQueue m_paramQueue;
    bool m_destroying = false;

private:
    // ";ID;SID;BEZ;" for a table of the columns id, sid and bez; cached for the life of the connection.
    QString getMainFields(const QString &Table);
    // Reads the columns of the table again when Fields, not among them, holds a name not found missing before:
    // another session may have added that column. True when the columns changed.
    bool readMainFieldsAgain(const QString &Table, const QStringList &Fields);

    int iStatementID = 0;
    SqlLog m_sqlLog;
    bool bRecordInit = false;
    QStringList ssTables;
    QStringList ssFields;
    // Per table of ssTables, the upper-cased names of fields (joined tables, expressions) found to be none of its
    // columns when they were read last.
    QList<QSet<QString>> ssOtherFields;
    ProviderPool m_providerPool;
};

class TovkODACConnection : public TovkCustomConnection {
    Q_OBJECT

public:
    explicit TovkODACConnection(QObject *Owner = nullptr);
    ~TovkODACConnection() override;

    // Owned by the connection.
    TOraSession *OraSession = nullptr;
    TovkOdacProviderQuery *odac_qry_0 = nullptr;
    TovkOdacProviderQuery *odac_ds_Intern = nullptr;
    TOraScript *odac_script = nullptr;
    TOraStoredProc *odac_storedproc = nullptr;
    TOraSQL *odac_D92_Log = nullptr;
    TOraSession *Session() const { return OraSession; }

    void DoAfterCreate() override;
    int Init(const QString &ConnIniFileName) override;
    // Source must be an Oracle connection; the clone shares its open session.
    void CloneConnection(TovkCustomConnection *Source, const QString &ConnConfig) override;
    bool GetConnected() const override;
    void doConnect(bool Force) override;
    int login(const QString &User, const QString &Passw, const QString &Alias, QString &Error) override;
    int logoff(const QString &Alias) override;
    bool isADO() const override { return false; }
    bool isOracle() const override { return true; }
    QObject *GetConnection() const override;
    void AttachDataSet(QObject *DataSet) override;

    QString exec_sql(const QString &SQL) override;
    int sendAhead(const QStringList &Statements) override;
    QString exec_script(const QString &SQL) override;
    int exec_script_file(const QString &FileName) override;
    QString storedProcWrite(const QString &Name, const QString &Param) override;
    void startTransaction() override;
    void commit() override;
    void rollBack() override;
    QString getErrorPos(const QString &ProviderName) const override;

    TProviderClass GetProviderClass() const override;
    TDataSetProvider *CreateProvider(const QString &ProviderName) override;
    void setDatasetSql(
        TDataSet *DataSet, const QString &SQL, const QStringList &Names, const QStringList &Values) override;
    QString getDatasetSql(TDataSet *DataSet) override;
    void setDatasetUpdatingTable(TDataSet *DataSet, const QString &TableName) override;
    void LogSQLStatement(const SqlStatementStats &Stats) override;

protected:
    QString openIntern(const QString &SQL) override;
    QStringList internFieldNames() const override;

private:
    // A provider query on the connection's session with the connection's handlers.
    TovkOdacProviderQuery *newProviderQuery(const QString &Name);
    // The one way to the internal query: opens SQL (Open) or executes it, after closing what was open.
    void runIntern(const QString &SQL, bool Open);
    // Logs the session off; work that can no longer be committed (the connection was lost) is reported, and the
    // session ends all the same.
    void endSession();
    void doScriptError(TOraScript *Sender, const Exception &E, const QString &Statement, TErrorAction &Action);
};

// The version of the Oracle access pack the connection is built for.
QString OdacVersionText();

// The framework's default connection: empty at load; the plug-in frame sets it for the length of a call. The
// global SQL routines use it when they are given no connection. It empties itself when the connection goes.
TovkCustomConnection *GetDefaultConnection();
void SetDefaultConnection(TovkCustomConnection *Connection);
