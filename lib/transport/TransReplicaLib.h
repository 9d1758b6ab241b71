#pragma once

// Replication: a main table and the tables that depend on it, described by a definition of entries separated by
// ";" (each "table key [field=parent.field][#order[#condition]]"), exported together into one transport file.
// Each export call writes through one file series: a failure or a cancel leaves the file as it was.

#include "lib/transport/TrpFormat.h"
#include "platform/core/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TovkCustomConnection;
class TovkDatasource;
class TovkODACConnection;
class TOraSession;
class TParams;
class TovkProgressBar;
class TovkProtokoll;
class TovkTextProtokoll;
class TTRP_Writer;

enum TTransReplicaWriteMode { trwm_UpdateAll, trwm_UpdateDate, trwm_AppendOnly };

// Keys named "sid" or "..._sid" hold numbers: their values travel unquoted.
bool isNumericKey(const QString &Field);

// Default, unless Table is not blank and (bForce or Default is blank): then the built-in definition of the table,
// or with bDefaultEntry table + " " + key (KeyField when given), else Default.
QString getTransReplicaDef(const QString &Table, const QString &KeyField = QString(), bool bForce = false,
    bool bDefaultEntry = false, const QString &Default = QString());
// Entries read from the ini file stay; otherwise Def split at ";". For each entry its table part, its order (blank
// when none) and its condition.
void parseTransReplicaDef(
    const QString &Def, QStringList &Entries, QStringList &TableParts, QStringList &Conditions, QStringList &Orders);

class TTransReplica {
public:
    TTransReplica();
    ~TTransReplica();
    TTransReplica(const TTransReplica &) = delete;
    TTransReplica &operator=(const TTransReplica &) = delete;

    // The definition sTableDef, else the section sTablename of trans_rep.ini, else the built-in one. False, after
    // the error "Fehler in der TransReplica-Definition bei Tabelle ...", for an entry that names no plain table,
    // key or reference, an order out of range or taken twice, a definition without entries, and one of vis_s5200 with a
    // single dependent.
    bool init(TovkCustomConnection *Connection, const QString &sTablename, const QString &sTableDef = QString());
    // The main rows (ds's rows with bUseDatasource, else the row of key sSID) with their dependents into sFile.
    // False with GloError set on a failure; false with GloCancel set after a cancel. Either way the file is as it
    // was unless the caller's writer f takes the blocks.
    bool transportExportReplica(TovkDatasource *ds, const QString &sFile, const TTRP_Options &TRP_Options,
        const QString &sSID, const QString &sExportName, bool bUseDatasource, bool bFileAppend, bool bLast,
        bool bProgress, TovkProgressBar *prog = nullptr);
    // The rows of entry j for its parent's current row as one block (true without a current parent row).
    bool execExportReplica(int j, bool bProgress, bool bLast, const QString &sFile, const QString &sExportname);

    // TransportImport of the file with the run log Prot, a text protocol, progress and the MD5 check in place of
    // the already-imported check.
    bool transportImportReplica(QWidget *frm, TovkCustomConnection *Connection, const QString &sFile, int iImportMode);

    // The direct connection to a second database, from the section login of trans_rep.ini (it must say OraLogin=1),
    // logged on through the installed direct log-on; blank user and client take GloUser and GloMandant, a blank
    // password goes to the log-on as it is. False after the error.
    bool directConnectOpen(QWidget *frm, TovkCustomConnection *Connection);
    bool directConnectClose();
    bool sourceIsSqlServer(TovkCustomConnection *Connection) const;
    bool directIsSqlServer(TovkCustomConnection *Connection) const;
    // Copies the rows of one table between the own and the direct database (bImportMode: from the direct one), rows
    // found by key, in one transaction on the receiving side: a failure, a cancel or No to going on after a failed
    // row leave that side as it was. sSql_Ora is a plain single-table select; sSql_MSS has no effect. dNow (not 0)
    // takes the rows inserted since then.
    bool directConnectRepli(TovkCustomConnection *Connection, const QString &sSql_Ora, const QString &sSql_MSS,
        TovkProgressBar *prog, bool bLast, TDateTime dNow, const QString &sDateColumn);
    bool directConnectRepliSpecial(TovkCustomConnection *Connection, const QString &sSql_Ora, const QString &sSql_MSS,
        TovkProgressBar *prog, bool bLast, TDateTime dNow, const QString &sDateColumn);
    // The earliest day of the last replication runs of the notebook clients logged after dLastDate (dLastDate
    // when there is none). False, with a line in the protocol file, on an error.
    bool getLastReplidateFromServer(TovkDatasource *ds, TDateTime dLastDate, TDateTime &dResult);

    TovkProtokoll *Prot = nullptr;
    QString sTransReplicaDef;
    QString sMainTable;
    QString sMainPrimKey;
    int iChildNum = -1;
    QStringList ssTableStr, ssTables, ssPrimkeys, ssRefkeys, ssRefTables, ssRefFields, ssOrderNum, ssWheres;
    QList<int> ssExpOrder; // export position -> entry
    std::vector<std::unique_ptr<TovkDatasource>> aDs;
    TTransReplicaWriteMode writemode = trwm_UpdateDate;
    bool bWriteUpdDate = false;
    bool bOraLogin = true;
    QString sIniFile;
    QString sProtFile, sProtDest, sProtSrc;
    bool bDirectConnect = false;
    bool bIamMaster = false;
    bool bImportMode = true;
    bool bShowErrorWindow = true;
    TTRP_Writer *f = nullptr;
    TovkTextProtokoll *fp = nullptr;
    int iLinesGes = 0, iLinesCng = 0, iLinesErr = 0;
    std::unique_ptr<TovkODACConnection> connDirect;
    std::unique_ptr<TovkDatasource> dsDirect, dsIntern, dsDirectDetail, dsInternDetail;
    bool bMSSQLReadCursorUseServer = true;
    bool bMSSQLWriteCursorUseServer = false;
    TTRP_Version TRP_Version = TRP_DefaultVersion;

private:
    bool initEntries(const QStringList &Entries);
    bool defError(const QString &Table);
    TovkDatasource *source(int Entry) const;
    int entryOf(const QString &Table) const;
    bool exportMainRow(const TTRP_Options &Options, bool bLast);
    bool exportDependents(const TTRP_Options &Options, bool bLast);
    bool exportObjectRow(const TTRP_Options &Options, bool bLast);
    bool exportTemplateExtras(const TTRP_Options &Options);
    // Done: the row is copied (or gone from the sending side); Skipped: refused, and the user goes on; Stop.
    enum class RowCopy { Done, Skipped, Stop };
    RowCopy copyRow(TOraSession &Source, TOraSession &Dest, const QString &Table, const QString &Where,
        const TParams &Key, const QString &KeyText, bool Exists, TovkTextProtokoll *Protocol);
    // RowId (blank when the rows have no ID or go by it) picks the row among those that share the key.
    bool copyRowToDirect(const QString &Table, const QString &Key, const QString &KeyValue, const QString &RowId);
    bool deleteInDirect(TovkDatasource *Main);
    bool exportIntoDirect(const TTRP_Options &Options, const QString &sSID, bool bProgress, bool bLast);
    bool exportMainRows(const TTRP_Options &Options, const QString &sSID, bool bProgress, bool bLast);
    bool emitRows(TovkDatasource *Rows, const TTRP_Options &Options, bool CurrentOnly, bool bProgress, bool bLast,
        const QString &RefValue, const QString &RefField, const QString &KeyField);
    bool exportFound(
        TovkDatasource *DataSource, const TTRP_Options &Options, const QString &KeyField, const QString &RefValue);

    TovkCustomConnection *m_connection = nullptr;
    TovkDatasource *m_borrowed = nullptr;
    QString m_file;
    QString m_exportName;
};

// A replication for the definition Def and an auxiliary data source that shows deleted and inactive rows; false
// with GloError "Es ist wurde keine gültige Transport-Export-Definition gefunden." CR LF Def.
bool transportExportReplicaInit(TovkCustomConnection *Connection, std::unique_ptr<TovkDatasource> &DataSource,
    std::unique_ptr<TTransReplica> &Replica, const QString &Def);
// Frees both; with a file name the result is bOk, told to the user with bShowResult.
bool transportExportReplicaClose(std::unique_ptr<TovkDatasource> &DataSource, std::unique_ptr<TTransReplica> &Replica,
    const QString &FileName, bool bShowResult, bool bOk);
