#pragma once

#include "platform/odac/OraResult.h"
#include "platform/odac/OraSessionCatalog.h"
#include "platform/odac/OraStatement.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TParams;
class OraSessionCore;
struct pg_conn;

// Rows fetched from a cursor, and whether the cursor has no more.
struct OraFetched {
    OraResult rows;
    bool last = false;
};

// The database session of the Oracle access components, on libpq. Several sessions can share one server
// connection (`AssignConnect`): they then share its transaction, and only the session that logged on
// ends it.
//
// Transactions behave as on Oracle: a transaction begins lazily before the first statement that may write
// (DML, DDL, blocks, procedure calls, locking queries, queries calling a writing routine of our schemas); a
// plain read with no transaction open runs on its own and holds nothing afterwards (a unidirectional read once its
// rows are read or something else is sent, see beginReader), inside an open transaction it stays in it. Inside a
// transaction every statement runs under a savepoint, so a failed statement is undone alone; DDL commits before
// and after; logging off commits.
class TOraSession : public QObject {
    Q_OBJECT
public:
    explicit TOraSession(QObject *owner = nullptr);
    ~TOraSession() override;

    // Log-on data: Server is the alias (a libpq connection string, "host[:port]/dbname", a service name, or
    // blank for libpq's defaults).
    QString Server;
    QString Username;
    QString Password;
    bool ConnectPrompt = false;
    struct {
        bool UseUnicode = false;
        bool UnicodeEnvironment = false;
    } Options;
    // Text columns of unbounded length arrive as wide memo fields (Oracle's CLOB rule) when on.
    bool ClobAsWideMemo = false;

    void Connect();
    void Disconnect();
    bool Connected() const;
    // The server version ("15.18"), the client library's file name and its version.
    QString ServerVersion() const;
    // What the log-on reached, as libpq resolved the alias: the server (host name, or the socket's folder, with
    // ":" and the port unless it is the default 5432) and the database's name. Empty while not connected. Neither
    // ever holds a password, so both may be shown where the alias may not.
    QString ServerName() const;
    QString DatabaseName() const;
    // The server process of the session (0 while not connected), as other sessions see it in pg_locks.
    int backendPid() const;
    static QString ClientLibraryName();
    static QString ClientVersion();

    void StartTransaction();
    void Commit();
    void Rollback();
    // True only inside a transaction that StartTransaction opened.
    bool InTransaction() const;

    // Logs on anew with the log-on of the source's server connection (also when the source only shares it): a server
    // connection and a transaction of its own. Raises as Connect does.
    void ConnectLike(const TOraSession &source);
    // Works on the source's server connection from now on: no log-on of its own, the same transaction.
    void AssignConnect(TOraSession *source);
    bool isSharedConnection() const { return m_shared; }

    // Statement execution for the components of this layer.
    OraPreparedStatement prepare(const QString &sql) const;
    // Runs one prepared statement with the values of `params` bound by name. Errors raise EOraError whose
    // ErrorOffset is the 0-based offset in the caller's text (-1 when the server gives no position).
    OraResult execute(const OraPreparedStatement &statement, const TParams *params);
    OraResult execute(const QString &sql, const TParams *params = nullptr);
    // Runs the statement wrapped in other text, such as "DECLARE c CURSOR FOR " + statement.
    OraResult executeWrapped(
        const OraPreparedStatement &statement, const QString &prefix, const QString &suffix, const TParams *params);
    // Sends the plain writes (INSERT, UPDATE, DELETE or MERGE without parameters) that the caller is about to
    // execute one by one in this order, the first few of the list up to the first that is none, as one query string,
    // each under a savepoint nested in the one before, all under one more; only inside an open transaction. The
    // server runs them at once, but each counts only when the caller executes it: execute then takes its result.
    // The server skips those after a failing one, and anything else sent on the connection first undoes those not
    // taken. A string the server refuses whole, and an error it places in a statement's text, leave the statement to
    // run alone, so that every error reads as for the statement sent by itself. Returns how many were sent (0 for
    // none, then each runs as usual).
    int sendAhead(const QStringList &sqls);
    // Sends a command of the layer itself (FETCH, CLOSE, COPY control); no savepoint, no rewrite.
    OraResult command(const QByteArray &sql);
    // The same under a savepoint of its own when a transaction is open, all in one round trip: a failure undoes
    // only what the command did and is raised on.
    OraResult commandUnderSavepoint(const QByteArray &sql);
    // Runs work under a savepoint when a transaction is open: when it raises, only its own changes are undone,
    // the transaction stays usable, and the error is raised on.
    void underSavepoint(const std::function<void()> &work);
    // The same in two steps, for work spread over several calls: a savepoint (the transaction begun first) and
    // its end, undone back to it when the work failed.
    QByteArray beginSavepoint();
    void endSavepoint(const QByteArray &savepoint, bool undo);
    // beginSavepoint with a command of the layer after it (one that cannot go in a pipeline, such as COPY), all as
    // one query string: one round trip. A command that fails is undone back to the savepoint and raised.
    QByteArray beginSavepointWith(const QByteArray &sql);
    // The server's prepared statement for a write text (plain SQL with $n parameters, typed by the server), prepared
    // on first use and kept until the catalogue is dropped (DDL, log-on).
    QByteArray preparedWrite(const QString &sql);
    // Has each write text prepared anew at its next use, after another session's DDL.
    void forgetPreparedWrites();
    // Runs once before anything else goes to the server connection (a statement of any session sharing it, a
    // catalogue query, a cursor's fetch, a load, a commit), then is forgotten: lets the provider send its queued rows
    // before a handler's own work.
    void setBeforeNextStatement(std::function<void()> hook);
    // Runs after each commit of the server connection that succeeded (of any session sharing it), until removed by
    // the same owner; a second listener of an owner replaces its first. It must not throw.
    void addAfterCommit(const void *owner, std::function<void()> listener);
    void removeAfterCommit(const void *owner);
    // Tells the open transaction from an earlier one (0 when none is open): a savepoint ends with its transaction.
    int transactionSerial() const;
    // A name unique on the server connection ("ovk_c12").
    QString uniqueName(const char *prefix);
    // Cursors a session opened are closed when it detaches from a shared connection. A cursor declared inside a
    // transaction goes with that transaction's rollback; one declared outside survives commits and rollbacks.
    void registerCursor(const QString &name);
    // Raises ORA-01002 for a cursor that a rollback has dropped.
    void checkCursor(const QString &name) const;
    // Closes a registered cursor; one that a rollback has dropped already is no error.
    void closeCursor(const QString &name);
    // A unidirectional read outside any transaction declares its cursor in a transaction of the server that stays
    // open while its rows are fetched: a cursor declared outside has its whole result written out on the server at
    // once. Anything else sent on the connection, and the event loop's next turn, commit that transaction; the cursor
    // then keeps the rows not yet fetched, as one declared outside does (OraSessionReader.cpp).
    // Begins the server's transaction when the statement would run outside one; true then.
    bool beginReader(const OraPreparedStatement &statement);
    // After beginReader, the cursor declared and its first rows fetched: the transaction stays open for the cursor's
    // further fetches. Once they are exhausted, the cursor is closed and the transaction committed.
    void holdReader(const QString &cursor, bool exhausted);
    // After beginReader, the open failed: the transaction is rolled back and the cursor goes with it.
    void abandonReader(const QString &cursor);
    // The next rows of a registered cursor, at most `rows`: fewer while a read streams, so that the server fetches
    // the rows after them meanwhile.
    OraFetched fetchCursor(const QString &cursor, int rows);

    void ensureTransaction();
    // The server connection for a library of its own that writes in this session's transaction (the document
    // library): the transaction is begun first, as before any write of the session.
    pg_conn *writingConnection();

    // Catalogue look-ups the components need to describe result columns, cached for the server connection.
    using TableColumn = OraSessionCatalog::TableColumn;
    QString typeName(unsigned typeOid);
    TableColumn tableColumn(unsigned tableOid, int column, unsigned resultType = 0, const QString &resultName = {});
    // The results described from them, by shape (OraCursor).
    OraResultDescriptions &resultDescriptions();
    // The upper-cased column names of a table named plainly (optionally with its schema); empty when there is none.
    // Forgotten with the rest of the catalogue after the session's own DDL.
    QSet<QString> tableColumnNames(const QString &tableName);
    // The table a name refers to on the search path: its oid (0 when there is none) and its name as PostgreSQL
    // quotes it, safe to put into SQL.
    unsigned tableOid(const QString &tableName, QString *quotedName = nullptr);
    // Forgets the table found for the name: another session's DDL may have put a new one in its place.
    void forgetTable(const QString &tableName);

private:
    // Hands the server connection to this layer's components (OraSession_p.h).
    friend struct OraSessionAccess;

    OraResult run(const OraPreparedStatement &statement, const TParams *params);
    bool mayWrite(const OraPreparedStatement &statement);
    OraResult runDdl(const OraPreparedStatement &statement, const TParams *params);
    OraResult send(const OraPreparedStatement &statement, const TParams *params, bool textTyped);
    // Inside a transaction: the statement under a savepoint of its own, in one round trip (OraSavepointSend.cpp).
    OraResult sendUnderSavepoint(const OraPreparedStatement &statement, const TParams *params, bool textTyped);
    // The result of the statement when it is the next one sent ahead (OraSavepointSend.cpp).
    std::optional<OraResult> takeSentAhead(const OraPreparedStatement &statement);
    // Undoes and forgets the writes sent ahead and not taken, before anything else goes to the server.
    void dropSentAhead() const;
    // Reads what is left of the writes sent ahead, leaves pipeline mode, undoes back to the savepoint named (none:
    // nothing) and releases the savepoints of all of them.
    void endSentAhead(const QByteArray &undoFrom) const;
    void checkCommand(const OraResult &result);
    // The server connection for anything this layer sends, after the hook that waits for it (setBeforeNextStatement).
    PGconn *connection() const;
    void announceStatement() const;
    // Ends the transaction kept open for a cursor's read: committed with the cursor keeping its rows left, or with the
    // cursor closed first, or rolled back with the cursor. Raises nothing: an error is the cursor's, for its next
    // fetch.
    enum class ReaderEnd { Keep, Close, Drop };
    void endReader(ReaderEnd end) const;
    void endReaderAtLastRow();
    // A batch the reader's fetch answered (`asked` rows asked for, at most `rows` wanted): a failed one ends the read
    // and raises its error; the last one ends the read, any other has the next batch asked for at once.
    OraFetched readerBatch(const OraResult &r, int asked, int rows);
    void checkResult(const OraResult &result, const OraPreparedStatement &statement);
    void detach();
    OraSessionCore &core() const;

    std::shared_ptr<OraSessionCore> m_core;
    bool m_shared = false;
    QSet<QString> m_cursors;
};
