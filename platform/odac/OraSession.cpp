/*
 * Runs translated statements over one libpq connection whose state lives in a core that several
 * sessions can share, transaction included. A statement passes from prepare, which has the
 * catalogue translate it, to execute, which sends it by kind to commit, rollback, DDL or the
 * ordinary path. Code that needs the wire takes the handle from connection(), which first ends a
 * running reader, drops writes sent ahead and runs a waiting hook; their order against other steps
 * matters for that reason. Failures inside a transaction are undone back to a savepoint, so that
 * earlier work survives them.
 */
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"

#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"
#include "platform/win/winSystem.h"
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QHash>
#include <QRegularExpression>

#include <utility>

namespace {

// Asks the system for the address family of libpq's own socket; if that query fails, the
// connection counts as not local.
bool isLocalSocket(PGconn *conn)
{
    sockaddr_storage address {};
    socklen_t size = sizeof address;
    return getsockname(PQsocket(conn), reinterpret_cast<sockaddr *>(&address), &size) == 0
        && address.ss_family == AF_UNIX;
}

// PostgreSQL's "could not determine data type of parameter".
constexpr char indeterminateType[] = "42P18";

// The alias as a libpq connection string.
QString conninfoForAlias(const QString &alias)
{
    const QString a = alias.trimmed();
    // A text with "=" is taken as a finished connection string. An empty one stays empty and
    // leaves the choice to libpq's defaults.
    if (a.isEmpty() || a.contains(QLatin1Char('=')))
        return a;
    // "db1:5433/sales" gives host='db1' dbname='sales' port='5433'; "db1/sales" matches too, with
    // an empty second capture and so no port.
    static const QRegularExpression hostDb(QStringLiteral("^([^/:\\s]+)(?::(\\d+))?/([^/\\s]+)$"));
    const auto m = hostDb.match(a);
    if (m.hasMatch()) {
        QString info = QStringLiteral("host='%1' dbname='%2'").arg(m.captured(1), m.captured(3));
        if (!m.captured(2).isEmpty())
            info += QStringLiteral(" port='%1'").arg(m.captured(2));
        return info;
    }
    // What has neither form names an entry of libpq's service file; a quote in it is escaped so
    // that it does not end the value early.
    return QStringLiteral("service='%1'").arg(QString(a).replace(QLatin1Char('\''), QLatin1String("\\'")));
}

OraResult exec(PGconn *conn, const QByteArray &sql)
{
    return OraResult(PQexec(conn, sql.constData()));
}

// A missing result counts as a fatal error, so callers need no null test of their own. COPY_IN
// counts as success: the server has accepted the command and waits for data.
bool succeeded(const OraResult &r)
{
    const auto status = r.isNull() ? PGRES_FATAL_ERROR : PQresultStatus(r.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
}

// Empty when there is no result or the result carries no code, so comparing it with a known state
// simply fails.
QByteArray sqlState(const OraResult &r)
{
    const char *state = r.isNull() ? nullptr : PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return state ? QByteArray(state) : QByteArray();
}

// Keeps sourcePos in step with the longer text, one entry per character, so that an error place
// still maps back to the source. The prefix "SELECT count(*) FROM (" puts 22 entries of 0 in
// front; the suffix ")" adds two entries of sourceLength, for the line break and the bracket.
OraPreparedStatement wrapped(const OraPreparedStatement &statement, const QString &prefix, const QString &suffix)
{
    // The suffix starts on a line of its own: a statement may end in a "--" comment.
    const QString tail = suffix.isEmpty() ? suffix : QLatin1Char('\n') + suffix;
    OraPreparedStatement w = statement;
    w.sent = prefix + statement.sent + tail;
    w.sourcePos.insert(w.sourcePos.begin(), size_t(prefix.size()), 0);
    w.sourcePos.insert(w.sourcePos.end(), size_t(tail.size()), statement.sourceLength);
    return w;
}

} // namespace

TOraSession::TOraSession(QObject *owner)
    : QObject(owner)
    , m_core(std::make_shared<OraSessionCore>())
{
    // Every date read from the server becomes a local date-time.
    cacheLocalTimeZone();
}

// Disconnect commits, so destroying a connected session that owns its connection keeps its pending
// work. An exception must not leave a destructor.
TOraSession::~TOraSession()
{
    try {
        Disconnect();
    } catch (const std::exception &) {
        // A failing log-off while being destroyed has nobody left to tell.
    }
}

OraSessionCore &TOraSession::core() const
{
    return *m_core;
}

// Gives out the raw handle with no answers left waiting on it. Unlike connection(), it does not
// run the hook set for the next statement.
PGconn *OraSessionAccess::handle(const TOraSession &session)
{
    session.endReader(TOraSession::ReaderEnd::Keep);
    session.dropSentAhead();
    return session.m_core->conn;
}

void TOraSession::Connect()
{
    if (Connected())
        return;
    // The core belongs to the session it was taken from; logging on here would replace that
    // session's connection under it.
    if (m_shared)
        throw EOraError(0, QStringLiteral("Die geteilte Verbindung ist nicht geöffnet."));
    // A connection the server dropped is freed before the new log-on.
    if (core().conn) {
        PQfinish(core().conn);
        core().conn = nullptr;
    }
    const QByteArray info = conninfoForAlias(Server).toUtf8();
    const QByteArray user = Username.trimmed().toUtf8();
    const QByteArray password = Password.toUtf8();
    const char *keywords[] = { "dbname", "user", "password", "application_name", nullptr };
    // libpq skips null values, so an empty name or password leaves the one in the connection
    // string, or libpq's default, in force. The final 1 makes it expand "dbname" as a connection
    // string; keywords after it override what that string says.
    const char *values[] = { info.constData(), user.isEmpty() ? nullptr : user.constData(),
        password.isEmpty() ? nullptr : password.constData(), "tavek", nullptr };
    PGconn *conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The error is built before PQfinish, which frees the connection and its message.
        const EOraError error = oraErrorFromLogOn(conn);
        PQfinish(conn);
        throw error;
    }
    PQsetClientEncoding(conn, "UTF8");
    // Without a processor of its own libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    // Values go into statement texts with their quotes doubled, nothing else: a backslash in a literal must stand for
    // itself whatever the database or the role sets, or a value ending in one would run its rest as SQL. Doubles are
    // read from their texts: those must have the digits that give each number back. Field types follow from the type
    // names the catalogue writes: those must come unquoted.
    const OraResult settings = exec(conn,
        "SELECT set_config('DateStyle', 'ISO, DMY', false), "
        "set_config('search_path', '\"$user\", public, oracle, pg_catalog', false), "
        "set_config('orafce.timezone', current_setting('TimeZone'), false), "
        "set_config('idle_in_transaction_session_timeout', '0', false), "
        "set_config('orafce.varchar2_null_safe_concat', 'on', false), "
        "set_config('standard_conforming_strings', 'on', false), "
        "set_config('extra_float_digits', '1', false), "
        "set_config('quote_all_identifiers', 'off', false), "
        "split_part(current_setting('server_version'), ' ', 1)");
    // The new handle is not in the core yet, so a failure here closes it and leaves the session
    // unconnected.
    if (!succeeded(settings)) {
        const EOraError error = oraErrorFromResult(settings.get());
        PQfinish(conn);
        throw error;
    }
    auto &c = core();
    c.conn = conn;
    // The core may have served an earlier connection that was lost. Its transaction, cursors,
    // pending answers and cached statements mean nothing to the new server session and are reset
    // before the catalogue loads.
    c.transaction = OraSessionCore::Transaction::None;
    c.sentAhead.clear();
    c.readerCursor.clear();
    c.fetchAhead = OraSessionCore::FetchAhead();
    c.cursorErrors.clear();
    c.lossUnreported = false;
    c.serverVersion = settings.textValue(0, settings.columnCount() - 1); // the version comes last
    c.localSocket = isLocalSocket(conn);
    // The values that really logged on are kept apart from the public fields, which a caller may
    // change afterwards; ConnectLike reads these.
    c.logOnServer = Server;
    c.logOnUser = Username;
    c.logOnPassword = Password;
    c.catalog.drop();
    c.catalog.forgetServerStatements();
    c.catalog.load(conn);
}

// Closes the connection even when the closing commit fails: the error is kept, the state is
// cleared, and only then is it thrown. A shared session just detaches and commits nothing.
void TOraSession::Disconnect()
{
    if (m_shared) {
        detach();
        return;
    }
    auto &c = core();
    if (!c.conn)
        return;
    // Ending an Oracle session commits its work; so does this.
    std::unique_ptr<EOraError> failure;
    try {
        Commit();
    } catch (const EOraError &e) {
        failure = std::make_unique<EOraError>(e);
    }
    endReader(ReaderEnd::Close);
    PQfinish(c.conn);
    c.conn = nullptr;
    c.sentAhead.clear();
    c.fetchAhead = OraSessionCore::FetchAhead();
    c.endTransaction(false);
    m_cursors.clear();
    if (failure)
        throw *failure;
}

void TOraSession::detach()
{
    // A shared session leaves the transaction to its owner: it only closes what it opened itself.
    const QSet<QString> cursors = m_cursors;
    // The loop runs over a copy because closeCursor removes the name from m_cursors.
    for (const QString &cursor : cursors)
        closeCursor(cursor);
    // An empty core of its own replaces the shared one, so this session can log on by itself
    // again.
    m_core = std::make_shared<OraSessionCore>();
    m_shared = false;
}

// PQstatus tells what libpq has noticed so far, without asking the server: a link that broke
// silently still counts as connected until a command fails on it.
bool TOraSession::Connected() const
{
    return m_core->conn && PQstatus(m_core->conn) == CONNECTION_OK;
}

QString TOraSession::ServerVersion() const
{
    return m_core->serverVersion;
}

QString TOraSession::ServerName() const
{
    const PGconn *conn = m_core->conn;
    if (!conn)
        return QString();
    const QString host = QString::fromUtf8(PQhost(conn));
    const QString port = QString::fromUtf8(PQport(conn));
    // The default port is left out: "db1" for port 5432, but "db1:5433" for another.
    return port.isEmpty() || port == u"5432" ? host : host + u':' + port;
}

QString TOraSession::DatabaseName() const
{
    return m_core->conn ? QString::fromUtf8(PQdb(m_core->conn)) : QString();
}

int TOraSession::backendPid() const
{
    return m_core->conn ? PQbackendPID(m_core->conn) : 0;
}

QString TOraSession::ClientLibraryName()
{
    return QStringLiteral("libpq.so.5");
}

QString TOraSession::ClientVersion()
{
    // libpq packs its version into one number: 160004 gives 160004 / 10000 = 16 and 160004 % 10000
    // = 4, so "16.4".
    const int version = PQlibVersion();
    return QStringLiteral("%1.%2").arg(version / 10000).arg(version % 10000);
}

// Opens a separate connection with the source's log-on, unlike AssignConnect, which shares the
// existing one. The session's own connection is given up first, and its pending work is committed
// if it was not shared.
void TOraSession::ConnectLike(const TOraSession &source)
{
    if (m_shared)
        detach();
    else
        Disconnect();
    const OraSessionCore &logOn = source.core();
    Server = logOn.logOnServer;
    Username = logOn.logOnUser;
    Password = logOn.logOnPassword;
    Options = source.Options;
    ClobAsWideMemo = source.ClobAsWideMemo;
    Connect();
}

// From here on both sessions hold the same core and so the same transaction, listeners and name
// counter. A connection of its own is closed, with its commit, before the core is replaced;
// Options are copied once and do not follow later changes.
void TOraSession::AssignConnect(TOraSession *source)
{
    if (m_shared || m_core->conn)
        Disconnect();
    m_core = source->m_core;
    m_shared = true;
    Options = source->Options;
}

void TOraSession::ensureTransaction()
{
    auto &c = core();
    if (c.transaction != OraSessionCore::Transaction::None)
        return;
    if (!Connected())
        throw oraNotConnected();
    // What waits for the connection goes first: it may have begun the transaction itself (a provider's handler).
    PGconn *conn = connection();
    if (c.transaction != OraSessionCore::Transaction::None)
        return;
    // A refused BEGIN throws here, before the state changes, so the session does not believe
    // itself in a transaction.
    checkCommand(exec(conn, "BEGIN"));
    c.transaction = OraSessionCore::Transaction::Implicit;
    // Gives this transaction a number different from the previous one, by which
    // transactionSerial() tells them apart.
    ++c.transactionSerial;
}

// A transaction already begun implicitly is turned into an explicit one without a second BEGIN, so
// work pending in it belongs to the explicit one.
void TOraSession::StartTransaction()
{
    ensureTransaction();
    core().transaction = OraSessionCore::Transaction::Explicit;
}

// A transaction that a write opened implicitly does not count here, although Commit and Rollback
// end it as well.
bool TOraSession::InTransaction() const
{
    return m_core->transaction == OraSessionCore::Transaction::Explicit;
}

void TOraSession::Commit()
{
    auto &c = core();
    if (c.transaction == OraSessionCore::Transaction::None)
        return;
    // The server has rolled back what was pending when the connection went.
    if (!Connected()) {
        c.endTransaction(false);
        throw oraNotConnected();
    }
    // connection() may run a waiting hook, whose rows still go into this transaction. The server
    // answers COMMIT of a failed transaction without an error but with the tag ROLLBACK, so
    // success alone does not prove that the work was kept.
    const OraResult r = exec(connection(), "COMMIT");
    // A deferred constraint fails at commit; the transaction is gone then.
    const bool rolledBack = succeeded(r) && QByteArray(PQcmdStatus(r.get())) == "ROLLBACK";
    // The state is closed before anything is thrown: whatever the outcome, no transaction is open,
    // and the next write must begin a new one.
    c.endTransaction(succeeded(r) && !rolledBack);
    // The connection went before the answer came: no refusal of the server's.
    if (!succeeded(r) && PQstatus(c.conn) != CONNECTION_OK)
        throw oraConnectionLost(c.conn);
    if (!succeeded(r) || rolledBack) {
        // With the tag ROLLBACK the server gives no error of its own, so the cause stays empty.
        const QString cause = succeeded(r) ? QString() : oraErrorFromResult(r.get()).message().trimmed();
        throw EOraError(2091, oraMessage(2091, QStringLiteral("transaction rolled back"), { cause }));
    }
    // A copy: a listener may remove itself.
    const auto listeners = c.afterCommit;
    // Reached only after a real commit; a failure has thrown above. An exception from one listener
    // leaves the rest uncalled and passes to the caller of Commit.
    for (const auto &listener : listeners)
        listener.second();
}

// An owner has one listener: registering again replaces the earlier one and moves it to the end of
// the order. The list is in the shared core, so a commit through another session on the same
// connection calls it too.
void TOraSession::addAfterCommit(const void *owner, std::function<void()> listener)
{
    removeAfterCommit(owner);
    core().afterCommit.emplace_back(owner, std::move(listener));
}

void TOraSession::removeAfterCommit(const void *owner)
{
    auto &listeners = core().afterCommit;
    std::erase_if(listeners, [owner](const auto &listener) { return listener.first == owner; });
}

void TOraSession::Rollback()
{
    auto &c = core();
    if (c.transaction == OraSessionCore::Transaction::None)
        return;
    // Without a connection the server has rolled back already.
    if (!Connected()) {
        c.endTransaction(false);
        return;
    }
    // What waits for the connection (a provider's queued rows) goes first, into the transaction that ends here.
    PGconn *conn = connection();
    // The state is closed before ROLLBACK is sent, so an error from that command does not leave
    // the session counting as in a transaction.
    c.endTransaction(false);
    checkCommand(exec(conn, "ROLLBACK"));
}

// Without a connection the text is still translated, just without the catalogue, so that parameter
// names can be had before log-on.
OraPreparedStatement TOraSession::prepare(const QString &sql) const
{
    if (!Connected())
        return prepareOraStatement(sql, {});
    // The next write sent ahead is prepared already; asking the catalogue would end the sending ahead.
    const auto &ahead = core().sentAhead;
    if (!ahead.empty() && ahead.front().sql == sql)
        return ahead.front().statement;
    return core().catalog.translate(connection(), sql);
}

OraResult TOraSession::execute(const QString &sql, const TParams *params)
{
    return execute(prepare(sql), params);
}

OraResult TOraSession::execute(const OraPreparedStatement &statement, const TParams *params)
{
    // sendAhead may find the connection gone and return 0 without an error. The first statement
    // after it reports the loss; the exchange clears the mark, and later ones report that the
    // session is not connected.
    if (!Connected())
        throw std::exchange(core().lossUnreported, false) ? oraConnectionLost(core().conn) : oraNotConnected();
    switch (statement.kind) {
    case OraStatementKind::Commit:
        Commit();
        return {};
    case OraStatementKind::Rollback:
        Rollback();
        return {};
    // Nothing goes to the server, and the caller gets an empty result.
    case OraStatementKind::NoOp:
        return {};
    case OraStatementKind::Ddl:
        return runDdl(statement, params);
    default:
        return run(statement, params);
    }
}

OraResult TOraSession::executeWrapped(
    const OraPreparedStatement &statement, const QString &prefix, const QString &suffix, const TParams *params)
{
    return execute(wrapped(statement, prefix, suffix), params);
}

bool TOraSession::mayWrite(const OraPreparedStatement &statement)
{
    return core().catalog.mayWrite(connection(), statement);
}

// Runs a statement that is neither transaction control nor DDL, opening a transaction if it may
// write, and retries it once with text parameters when the server cannot tell their type.
OraResult TOraSession::run(const OraPreparedStatement &statement, const TParams *params)
{
    // Must come first: mayWrite and ensureTransaction take the handle through connection(), which
    // would drop the answers still waiting for the writes sent ahead.
    if (std::optional<OraResult> ahead = takeSentAhead(statement)) {
        checkResult(*ahead, statement);
        return *std::move(ahead);
    }
    // A read outside a transaction runs on its own and leaves no locks behind.
    if (mayWrite(statement))
        ensureTransaction();
    // Declared outside the lambda so that the handler below can still read the state code after
    // checkResult has thrown.
    OraResult r;
    const auto attempt = [&](bool textTyped) {
        // Without a transaction the server undoes a failed statement by itself; inside one the
        // savepoint does it, which also leaves the transaction fit for the second attempt.
        if (core().transaction == OraSessionCore::Transaction::None) {
            r = send(statement, params, textTyped);
        } else {
            r = sendUnderSavepoint(statement, params, textTyped);
        }
        checkResult(r, statement);
    };
    try {
        attempt(false);
    } catch (const EOraError &) {
        // Untyped parameters the server cannot place (": x IS NULL") are texts.
        if (sqlState(r) != indeterminateType)
            throw;
        // The type error arises while the server analyses the text, before the statement does
        // anything, so sending it again repeats no work.
        attempt(true);
    }
    return r;
}

OraResult TOraSession::runDdl(const OraPreparedStatement &statement, const TParams *params)
{
    // As on Oracle: pending work is committed first, and the DDL is its own transaction.
    Commit();
    // No savepoint is needed for the second try: the commit above has ended the transaction, and a
    // refused statement leaves nothing behind.
    OraResult r = send(statement, params, false);
    if (sqlState(r) == indeterminateType)
        r = send(statement, params, true);
    // What the catalogue cached may have changed; a failed statement drops it all, as nothing is known of it.
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        core().catalog.afterDdl(statement.sent);
    else
        core().catalog.drop();
    // Checked last, because an error thrown earlier would skip the catalogue update and leave
    // outdated entries in use.
    checkResult(r, statement);
    return r;
}

OraResult TOraSession::send(const OraPreparedStatement &statement, const TParams *params, bool textTyped)
{
    // libpq receives bare pointers into this text and the binding, so both must live until the
    // call returns. The closing 0 asks for results in text form.
    const QByteArray sql = statement.sent.toUtf8();
    const OraBinding binding(statement.paramNames, params, textTyped);
    return OraResult(PQexecParams(connection(), sql.constData(), binding.count(), binding.types(), binding.values(),
        binding.lengths(), binding.formats(), 0));
}

// Const, yet not free of effects: it can end a reader, undo writes sent ahead and run statements
// of the hook. Code that must not disturb waiting answers reads core().conn directly.
PGconn *TOraSession::connection() const
{
    announceStatement();
    return core().conn;
}

pg_conn *TOraSession::writingConnection()
{
    ensureTransaction();
    return connection();
}

void TOraSession::announceStatement() const
{
    endReader(ReaderEnd::Keep);
    dropSentAhead();
    if (!core().beforeNextStatement)
        return;
    // The hook is taken out and its place cleared before it runs, since it may send statements
    // that come back here; left in place, it would call itself without end. It runs once per
    // setting.
    const std::function<void()> hook = std::move(core().beforeNextStatement);
    core().beforeNextStatement = nullptr;
    hook();
}

// There is one place for a hook on the connection: a new one replaces another still waiting, and
// an empty one cancels it.
void TOraSession::setBeforeNextStatement(std::function<void()> hook)
{
    core().beforeNextStatement = std::move(hook);
}

// 0 stands for no open transaction. A caller that keeps the number can tell later whether it is
// still in the same transaction.
int TOraSession::transactionSerial() const
{
    return core().transaction == OraSessionCore::Transaction::None ? 0 : core().transactionSerial;
}

// Returns the server-side name of a prepared text, preparing it on first use. A known text costs
// no round trip and leaves the connection's waiting answers alone.
QByteArray TOraSession::preparedWrite(const QString &sql)
{
    auto &c = core();
    QByteArray name = c.catalog.preparedWrite(sql);
    if (!name.isEmpty())
        return name;
    if (!Connected())
        throw oraNotConnected();
    // Prepared before DDL: the text is prepared anew in the old statement's place, or a long session piles them up.
    const QByteArray stale = c.catalog.stalePreparedWrite(sql);
    name = stale.isEmpty() ? uniqueName("ovk_w").toUtf8() : stale;
    // A statement the server refuses must not spoil an open transaction.
    try {
        underSavepoint([&] {
            if (!stale.isEmpty())
                command("DEALLOCATE " + stale);
            // No parameter types are given, so the server infers them from the text.
            const OraResult r(PQprepare(connection(), name.constData(), sql.toUtf8().constData(), 0, nullptr));
            if (succeeded(r))
                return;
            if (PQstatus(c.conn) != CONNECTION_OK)
                throw oraConnectionLost(c.conn);
            throw oraErrorFromResult(r.get(), sql);
        });
    } catch (const EOraError &) {
        // DEALLOCATE may have run already, and undoing the savepoint does not bring a prepared
        // statement back, so the old name must not be handed out again.
        c.catalog.removePreparedWrite(sql);
        throw;
    }
    c.catalog.addPreparedWrite(sql, name);
    return name;
}

void TOraSession::forgetPreparedWrites()
{
    core().catalog.forgetPreparedWrites();
}

void TOraSession::checkResult(const OraResult &r, const OraPreparedStatement &statement)
{
    if (succeeded(r))
        return;
    PGconn *conn = core().conn;
    // Looked at before the error itself: when the connection is gone, the result holds no refusal
    // from the server that could be placed in the text.
    if (PQstatus(conn) != CONNECTION_OK)
        throw oraConnectionLost(conn);
    EOraError error = oraErrorFromResult(r.get(), statement.sent);
    // The server counts its position in the translated text; sourceOffset turns it into the place
    // in the text the caller wrote.
    error.setErrorOffset(statement.sourceOffset(error.ErrorOffset()));
    throw error;
}

OraResult TOraSession::command(const QByteArray &sql)
{
    OraResult r = exec(connection(), sql);
    checkCommand(r);
    return r;
}

// For commands built by the session itself: unlike checkResult, it has no source text to map an
// error position to.
void TOraSession::checkCommand(const OraResult &r)
{
    if (succeeded(r))
        return;
    if (PQstatus(core().conn) != CONNECTION_OK)
        throw EOraError(3113, oraMessage(3113, QStringLiteral("end-of-file on communication channel")));
    throw oraErrorFromResult(r.get());
}

OraResult TOraSession::commandUnderSavepoint(const QByteArray &sql)
{
    if (core().transaction == OraSessionCore::Transaction::None)
        return command(sql);
    OraPreparedStatement statement;
    statement.sent = QString::fromUtf8(sql);
    // A failed command has already been undone back to its savepoint when this returns, but it is
    // not thrown there; checkCommand does that.
    const OraResult r = sendUnderSavepoint(statement, nullptr, false);
    checkCommand(r);
    return r;
}

// Runs the work so that its failure undoes just what it did. Any exception, not only a database
// error, leads to the undo and is then passed on. It does not begin a transaction, while
// beginSavepoint does.
void TOraSession::underSavepoint(const std::function<void()> &work)
{
    // Outside a transaction a failure has nothing to spoil.
    if (core().transaction == OraSessionCore::Transaction::None) {
        work();
        return;
    }
    const QByteArray savepoint = beginSavepoint();
    try {
        work();
    } catch (...) {
        endSavepoint(savepoint, true);
        throw;
    }
    endSavepoint(savepoint, false);
}

QByteArray TOraSession::beginSavepoint()
{
    ensureTransaction();
    const QByteArray savepoint = uniqueName("ovk_sp").toUtf8();
    command("SAVEPOINT " + savepoint);
    return savepoint;
}

// Sends the savepoint and the first command in one round trip, for example "BEGIN; SAVEPOINT
// ovk_sp7; " followed by the command. On success the savepoint stays open, and the caller must
// finish it with endSavepoint.
QByteArray TOraSession::beginSavepointWith(const QByteArray &sql)
{
    if (!Connected())
        throw oraNotConnected();
    auto &c = core();
    PGconn *conn = connection();
    // Read after connection(), whose hook may have begun a transaction; an earlier answer could
    // send a second BEGIN.
    const bool begins = c.transaction == OraSessionCore::Transaction::None;
    const QByteArray savepoint = uniqueName("ovk_sp").toUtf8();
    const OraResult r
        = exec(conn, (begins ? QByteArray("BEGIN; SAVEPOINT ") : QByteArray("SAVEPOINT ")) + savepoint + "; " + sql);
    // The transaction is open once BEGIN ran, whatever came after it.
    const PGTransactionStatusType status = PQtransactionStatus(conn);
    // Both an open and a failed transaction count as begun, since each has to be ended later. Idle
    // means that BEGIN did not take effect, unknown that the connection is bad.
    if (begins && status != PQTRANS_IDLE && status != PQTRANS_UNKNOWN) {
        c.transaction = OraSessionCore::Transaction::Implicit;
        ++c.transactionSerial;
    }
    if (!succeeded(r)) {
        endSavepoint(savepoint, true);
        checkCommand(r);
    }
    return savepoint;
}

void TOraSession::endSavepoint(const QByteArray &savepoint, bool undo)
{
    // A lost connection has taken the transaction with it.
    if (!Connected())
        return;
    // Rolling back to a savepoint leaves the savepoint itself in place, so the release below
    // follows in both cases; otherwise they would pile up in a long transaction.
    if (undo)
        command("ROLLBACK TO SAVEPOINT " + savepoint);
    command("RELEASE SAVEPOINT " + savepoint);
}

// The counter is in the shared core, so sessions on one connection do not give out the same name:
// with the counter at 41, "ovk_sp" becomes "ovk_sp42".
QString TOraSession::uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QString::number(++core().nameCounter);
}

void TOraSession::registerCursor(const QString &name)
{
    // Kept twice: per session, so that detach closes just what this session opened, and per
    // transaction if one is open, in the shared core.
    m_cursors.insert(name);
    if (core().transaction != OraSessionCore::Transaction::None)
        core().cursorsOfTransaction.insert(name);
}

void TOraSession::checkCursor(const QString &name) const
{
    auto &c = core();
    if (const auto failed = c.cursorErrors.find(name); failed != c.cursorErrors.end()) {
        // Copied before the entry is erased, which would destroy it. A stored error is thone once;
        // the next check goes on to the test for dropped cursors.
        const EOraError error = failed->second;
        c.cursorErrors.erase(failed);
        throw error;
    }
    if (c.droppedCursors.contains(name))
        throw EOraError(1002, oraMessage(1002, QStringLiteral("fetch out of sequence")));
}

void TOraSession::closeCursor(const QString &name)
{
    m_cursors.remove(name);
    core().cursorsOfTransaction.remove(name);
    core().cursorErrors.erase(name);
    // While a fetch is still in flight its record must stay, as the answer has yet to be read.
    if (core().fetchAhead.cursor == name && !core().fetchAhead.inFlight())
        core().fetchAhead = OraSessionCore::FetchAhead();
    if (core().readerCursor == name) {
        endReader(ReaderEnd::Close);
        core().droppedCursors.remove(name);
        return;
    }
    // A cursor marked as dropped no longer exists on the server, and removing the mark is all
    // there is to do; without a connection there is nothing to close either.
    if (core().droppedCursors.remove(name) || !Connected())
        return;
    try {
        // The savepoint keeps a refused CLOSE from spoiling the open transaction, which is why the
        // error can be ignored.
        underSavepoint([&] { command("CLOSE " + name.toUtf8()); });
    } catch (const EOraError &) {
        // A rollback has dropped it already.
    }
}

// The handle is fetched before the catalogue is asked, so even a name it knows ends a running
// reader and runs the waiting hook.
QString TOraSession::typeName(unsigned typeOid)
{
    return core().catalog.typeName(connection(), typeOid);
}

TOraSession::TableColumn TOraSession::tableColumn(
    unsigned tableOid, int column, unsigned resultType, const QString &resultName)
{
    return core().catalog.tableColumn(connection(), tableOid, column, resultType, resultName);
}

OraResultDescriptions &TOraSession::resultDescriptions()
{
    return core().catalog.descriptions();
}

QSet<QString> TOraSession::tableColumnNames(const QString &tableName)
{
    return core().catalog.columnNames(connection(), tableName);
}

// Returns 0 for a name that denotes no table and then empties quotedName. A table found before is
// answered from the catalogue without touching the connection.
unsigned TOraSession::tableOid(const QString &tableName, QString *quotedName)
{
    if (const auto known = core().catalog.foundTable(tableName)) {
        if (quotedName)
            *quotedName = known->quotedName;
        return known->oid;
    }
    OraResult r;
    try {
        // to_regclass gives null for a missing table but raises an error for a malformed name; the
        // savepoint keeps that error from spoiling the transaction.
        underSavepoint([&] {
            r = oraCatalogQuery(connection(), "SELECT CAST(to_regclass($1) AS oid), CAST(to_regclass($1) AS text)",
                { tableName.toUtf8() });
            checkCommand(r);
        });
    } catch (const EOraError &) {
        // A name the server cannot even parse ("a b", "a.b.c.d") names no table.
        if (!Connected())
            throw;
        r = OraResult();
    }
    const bool found = r.rowCount() == 1 && !r.isNullAt(0, 0);
    if (quotedName)
        *quotedName = found ? r.textValue(0, 1) : QString();
    // A miss is not remembered, so a table created later is found by the next call.
    if (!found)
        return 0;
    const unsigned oid = r.textValue(0, 0).toUInt();
    core().catalog.rememberTable(tableName, { oid, r.textValue(0, 1) });
    return oid;
}

void TOraSession::forgetTable(const QString &tableName)
{
    core().catalog.forgetTable(tableName);
}
