#pragma once

// The statement runner: a text of several statements (catalogue updates, package calls, menu actions) prepared
// once, split, run one by one as a query or a command, with the error count, the correction dialog, a question
// after an error, the commit at the end and the report. A database application error (ORA-20000 and above)
// stops the run and is shown instead of the report.

#include <QString>
#include <QStringList>

#include <memory>

class TProgress;
class TovkCustomConnection;
class TovkDatasource;

// The statements of a prepared text, trimmed; blank ones stay (a text that ends with a separator ends with a
// blank statement), only an empty text has none. A line that holds only "begin" makes the text a
// PL/SQL block that only "\" separates; otherwise ";" separates as well. Separators inside brackets, quotes,
// comments and dollar bodies do not count. Semicolon, when given, tells whether ";" separated.
QStringList splitRunnerStatements(const QString &Text, bool *Semicolon = nullptr);
// Whether a statement is a procedure call: "exec_proc" as its first word.
bool isRunnerProcCall(const QString &Statement);

class TovkExceSQLRunner {
public:
    TovkExceSQLRunner();
    ~TovkExceSQLRunner();
    TovkExceSQLRunner(const TovkExceSQLRunner &) = delete;
    TovkExceSQLRunner &operator=(const TovkExceSQLRunner &) = delete;

    // The number of failed statements; a run stopped by an application error counts that statement too.
    int ExecFunction();
    // Runs every statement; the step routine of the progress window when there is one.
    void DoExecSQLIntern(TProgress *Progress);

    TovkCustomConnection *conn = nullptr;
    TovkDatasource *ds = nullptr;
    QString s;
    bool bAbfrage = false;
    bool bProgress = false;
    bool bProgressCancelButton = true;
    bool bShowReconcile = true;
    bool bForceExec = false;
    bool bDoCommit = true;
    bool bAbfrageBeiFehler = false;
    bool bDeleteComments = true;
    QStringList ss;
    bool bCommitted = false;
    bool bAbfrage1 = true;
    bool bRet = false;
    bool bRetry = false;
    bool bDsInit = false;
    bool bTrennSemikolon = true;
    int iFehlerCount = 0;

private:
    void prepareText();
    void runStatements();
    // False when the run must stop.
    bool runOne(int Index, TProgress *Progress);
    bool openQuery();
    void execCommand();
    // Offers the connection the commands that follow from Index on, so that it can send several in one round trip.
    void sendAheadFrom(int Index);
    bool runsAsCommand(const QString &Statement) const;
    void correctFailedCommand();
    // False when the user stops the run.
    bool askAfterError(int Index);
    QString finalReport();
    bool stoppedByApplicationError() const;

    std::unique_ptr<TovkDatasource> m_ownDs;
    int m_offeredUntil = 0; // statements before it were offered to the connection already
};

int exec_statements_ds(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Statements,
    bool bAbfrage, bool bProgress, bool bProgressCancelButton, bool bShowReconcile, bool bForceExec, bool bDoCommit,
    bool bAbfrageBeiFehler, bool bDeleteComments);
int exec_statements(TovkCustomConnection *Connection, const QString &Statements, bool bAbfrage, bool bProgress,
    bool bProgressCancelButton, bool bShowReconcile, bool bDoCommit, bool bAbfrageBeiFehler, bool bDeleteComments);
// No commit, no question on errors, every statement that returns rows opened, comments removed.
int exec_statements_simple(TovkCustomConnection *Connection, const QString &Statements, bool bAbfrage, bool bProgress,
    bool bProgressCancelButton, bool bShowReconcile);
