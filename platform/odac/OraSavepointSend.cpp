// A statement inside a transaction runs under a savepoint of its own, so that its failure spoils nothing else.
// The savepoint, the statement and the release go to the server as one pipeline: one round trip instead of three,
// which is most of the time a script of many small statements takes. A caller that knows the writes that follow
// sends them ahead, many to one round trip: as one query string, which the server takes in for far less than the
// same commands one message each.
#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"
#include "platform/odac/OraStatement.h"

#include "platform/core/Exception.h"

#include <libpq-fe.h>

namespace {

[[noreturn]] void connectionLost(PGconn *conn)
{
    throw oraConnectionLost(conn);
}

void sendCommand(PGconn *conn, const QByteArray &sql)
{
    if (!PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        connectionLost(conn);
}

// The result of the next command of the pipeline, with the empty result that ends it read too.
OraResult nextResult(PGconn *conn)
{
    OraResult r(PQgetResult(conn));
    if (r.isNull() || PQstatus(conn) != CONNECTION_OK)
        connectionLost(conn);
    PQclear(PQgetResult(conn));
    return r;
}

bool ran(const OraResult &r)
{
    const ExecStatusType status = PQresultStatus(r.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Reads the results left of a query string; false when the connection went meanwhile.
bool readToEnd(PGconn *conn)
{
    for (;;) {
        const OraResult r(PQgetResult(conn));
        if (r.isNull())
            return PQstatus(conn) == CONNECTION_OK;
    }
}

// The result of the next command of a query string.
OraResult nextInText(PGconn *conn)
{
    OraResult r(PQgetResult(conn));
    if (r.isNull() || PQstatus(conn) != CONNECTION_OK)
        connectionLost(conn);
    return r;
}

// Whether the text, put between others in one query string, is still read as this one statement: no statement
// separator, comment, dollar quote, backslash or NUL outside or inside its literals, every quote closed. Any other
// goes as a message of its own.
bool standsAlone(const QString &sql)
{
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == u'\\' || ch == u'$' || ch.isNull())
            return false;
        // A doubled quote closes the literal and opens it again.
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (ch == u'\'' || ch == u'"')
            quote = ch;
        else if (ch == u';' || (ch == u'-' && next == u'-') || (ch == u'/' && next == u'*'))
            return false;
    }
    return quote.isNull();
}

// The server names a place in the text only for errors found before the statement ran (its parsing and analysis).
bool hasTextPosition(const OraResult &r)
{
    return PQresultErrorField(r.get(), PG_DIAG_STATEMENT_POSITION) != nullptr;
}

// Bounds of one sending ahead: the results and texts of a round trip stay well within the socket buffers, and the
// nested savepoints hold no more locks (one per writing subtransaction, in the server's shared lock table) than the
// server's default budget of one transaction (64: the writes and the savepoint around them).
constexpr size_t maxSentAhead = 63;
constexpr qsizetype maxSentAheadText = 64 * 1024;

bool startsWithWord(const QString &sql, QLatin1StringView word)
{
    return sql.startsWith(word, Qt::CaseInsensitive)
        && (sql.size() == word.size() || !(sql.at(word.size()).isLetterOrNumber() || sql.at(word.size()) == u'_'));
}

// A write that changes rows only, never the session: nothing that follows it needs to wait for its answer.
bool isPlainWrite(const OraPreparedStatement &statement)
{
    if (statement.kind != OraStatementKind::Plain || statement.isSelect || !statement.paramNames.isEmpty())
        return false;
    for (const char *word : { "insert", "update", "delete", "merge" })
        if (startsWithWord(statement.sent, QLatin1StringView(word)))
            return true;
    return false;
}

// COPY cannot run in a pipeline.
bool isCopy(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("COPY"), Qt::CaseInsensitive);
}

} // namespace

OraResult TOraSession::sendUnderSavepoint(const OraPreparedStatement &statement, const TParams *params, bool textTyped)
{
    if (isCopy(statement.sent)) {
        OraResult r;
        underSavepoint([&] {
            r = send(statement, params, textTyped);
            checkResult(r, statement);
        });
        return r;
    }
    PGconn *conn = connection();
    const QByteArray savepoint = uniqueName("ovk_sp").toUtf8();
    const QByteArray sql = statement.sent.toUtf8();
    const OraBinding binding(statement.paramNames, params, textTyped);
    if (!PQenterPipelineMode(conn))
        connectionLost(conn);
    sendCommand(conn, "SAVEPOINT " + savepoint);
    if (!PQsendQueryParams(conn, sql.constData(), binding.count(), binding.types(), binding.values(), binding.lengths(),
            binding.formats(), 0))
        connectionLost(conn);
    sendCommand(conn, "RELEASE SAVEPOINT " + savepoint);
    if (!PQpipelineSync(conn))
        connectionLost(conn);
    const OraResult begun = nextResult(conn);
    OraResult r = nextResult(conn);
    const OraResult released = nextResult(conn);
    const OraResult sync(PQgetResult(conn));
    if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(conn))
        connectionLost(conn);
    // A savepoint command fails only when something is badly wrong.
    if (!ran(begun))
        checkCommand(begun);
    if (ran(r) && !ran(released))
        checkCommand(released);
    // The failed statement's savepoint is still there (its release was skipped): undo back to it, and the
    // transaction goes on. A text the server found nothing to run in has had its savepoint released.
    if (!ran(r) && !ran(released))
        endSavepoint(savepoint, true);
    return r;
}

int TOraSession::sendAhead(const QStringList &sqls)
{
    auto &c = core();
    if (!Connected() || c.transaction == OraSessionCore::Transaction::None || !c.sentAhead.empty())
        return 0;
    PGconn *conn = connection();
    std::deque<OraSessionCore::SentAhead> batch;
    qsizetype text = 0;
    for (const QString &sql : sqls) {
        if (batch.size() == maxSentAhead || text > maxSentAheadText)
            break;
        OraPreparedStatement statement;
        try {
            statement = c.catalog.translate(conn, sql);
        } catch (const Exception &) {
            // A refused form is reported when the statement runs.
            break;
        }
        if (!isPlainWrite(statement) || !standsAlone(statement.sent))
            break;
        text += statement.sent.size();
        batch.push_back({ sql, std::move(statement), QByteArray() });
    }
    // One alone gains nothing.
    if (batch.size() < 2)
        return 0;
    // The server parses a query string whole before it runs any of it, and a string it refuses spoils the
    // transaction: a savepoint of their own around them all comes first.
    const QByteArray outer = uniqueName("ovk_sp").toUtf8();
    const OraResult begun(PQexec(conn, QByteArray("SAVEPOINT " + outer).constData()));
    if (!ran(begun) && PQstatus(conn) != CONNECTION_OK) {
        c.lossUnreported = true;
        return 0;
    }
    if (!ran(begun))
        checkCommand(begun);
    QByteArray sql;
    sql.reserve(text * 3 + 64 * int(batch.size()));
    for (auto &ahead : batch) {
        ahead.savepoint = uniqueName("ovk_sp").toUtf8();
        sql += "SAVEPOINT " + ahead.savepoint + ';' + ahead.statement.sent.toUtf8() + ';';
    }
    batch.front().first = true;
    if (!PQsendQuery(conn, sql.constData()))
        connectionLost(conn);
    c.sentAheadOuter = outer;
    c.sentAhead = std::move(batch);
    return int(c.sentAhead.size());
}

std::optional<OraResult> TOraSession::takeSentAhead(const OraPreparedStatement &statement)
{
    auto &c = core();
    if (c.sentAhead.empty() || c.sentAhead.front().statement.sent != statement.sent)
        return std::nullopt;
    const bool first = c.sentAhead.front().first;
    const QByteArray savepoint = std::move(c.sentAhead.front().savepoint);
    c.sentAhead.pop_front();
    OraResult begun;
    OraResult r;
    try {
        begun = nextInText(c.conn);
        if (ran(begun))
            r = nextInText(c.conn);
    } catch (...) {
        c.sentAhead.clear();
        throw;
    }
    if (ran(begun) && ran(r)) {
        if (c.sentAhead.empty())
            endSentAhead(QByteArray());
        return r;
    }
    if (!ran(begun)) {
        // The first answer refused: the string as a whole (nothing of it ran). Undone, and each goes alone.
        if (first) {
            endSentAhead(c.sentAheadOuter);
            return std::nullopt;
        }
        // Otherwise a savepoint command failed, which happens only when something is badly wrong.
        c.sentAhead.clear();
        readToEnd(c.conn);
        checkCommand(begun);
    }
    // As for a statement sent alone: undone back to its savepoint, and the transaction goes on.
    endSentAhead(savepoint);
    // An error with a place was found before the statement did anything: run alone, the place is in its own text.
    if (hasTextPosition(r))
        return std::nullopt;
    return r;
}

void TOraSession::dropSentAhead() const
{
    const auto &ahead = core().sentAhead;
    if (ahead.empty())
        return;
    // None taken: the string may have been refused whole, and then no savepoint of its own is there.
    endSentAhead(ahead.front().first ? core().sentAheadOuter : ahead.front().savepoint);
}

void TOraSession::endSentAhead(const QByteArray &undoFrom) const
{
    auto &c = core();
    // A copy first: the name may be one of those cleared here.
    const QByteArray undo = undoFrom;
    const QByteArray outer = std::move(c.sentAheadOuter);
    c.sentAhead.clear();
    PGconn *conn = c.conn;
    // A lost connection has taken the transaction with it.
    if (!readToEnd(conn))
        return;
    const auto run = [&](const QByteArray &sql) {
        const OraResult r(PQexec(conn, sql.constData()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQstatus(conn) == CONNECTION_OK)
            throw oraErrorFromResult(r.get());
    };
    if (!undo.isEmpty())
        run("ROLLBACK TO SAVEPOINT " + undo);
    run("RELEASE SAVEPOINT " + outer);
}
