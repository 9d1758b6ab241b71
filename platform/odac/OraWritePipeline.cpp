#include "platform/odac/OraWritePipeline.h"

#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

namespace {

// The connection answers no more: the server has dropped it, and its transaction with it.
[[noreturn]] void connectionLost(PGconn *conn)
{
    throw oraConnectionLost(conn);
}

void sendPrepared(PGconn *conn, const QByteArray &statement)
{
    if (!PQsendQueryPrepared(conn, statement.constData(), 0, nullptr, nullptr, nullptr, 0))
        connectionLost(conn);
}

// Three answers a row: each owned alone, without the shared result of the other statements.
struct ClearResult {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Answer = std::unique_ptr<PGresult, ClearResult>;

// The result of the next command sent; the empty result that ends it is read too.
Answer nextResult(PGconn *conn)
{
    Answer r(PQgetResult(conn));
    if (!r || PQstatus(conn) != CONNECTION_OK)
        connectionLost(conn);
    if (PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC)
        PQclear(PQgetResult(conn));
    return r;
}

// A prepared statement keeps the types its parameters were given; a column of another type refuses them ("column is
// of type integer but expression is of type character varying"), which a statement prepared now never meets.
bool typedBeforeDdl(const Answer &r)
{
    const char *state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return state && std::strcmp(state, "42804") == 0;
}

bool touchedNoRow(const Answer &r)
{
    const char *tuples = PQcmdTuples(r.get());
    return *tuples == '\0' || std::strcmp(tuples, "0") == 0;
}

enum class Outcome { Ran, Skipped, Failed };

// Skipped: the server passed the command over after an earlier error.
Outcome outcomeOf(PGconn *conn, const Answer &r)
{
    switch (PQresultStatus(r.get())) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
        return Outcome::Ran;
    case PGRES_PIPELINE_ABORTED:
        return Outcome::Skipped;
    default:
        if (PQstatus(conn) != CONNECTION_OK)
            connectionLost(conn);
        return Outcome::Failed;
    }
}

} // namespace

OraWritePipeline::OraWritePipeline(TOraSession &session, bool savepointPerWrite)
    : m_session(session)
    , m_begin(session.preparedWrite(QString::fromLatin1("SAVEPOINT " + savepoint())))
    , m_release(session.preparedWrite(QString::fromLatin1("RELEASE SAVEPOINT " + savepoint())))
    , m_perWrite(savepointPerWrite)
{
}

QByteArray OraWritePipeline::savepoint()
{
    return QByteArrayLiteral("ovk_row");
}

void OraWritePipeline::add(const OraQueuedWrite &w)
{
    PGconn *conn = OraSessionAccess::handle(m_session);
    if (!m_open) {
        if (!m_session.Connected() || !PQenterPipelineMode(conn))
            connectionLost(conn);
        m_open = true;
        if (!m_perWrite)
            sendPrepared(conn, m_begin);
    }
    if (m_perWrite && !w.savepointHeld)
        sendPrepared(conn, m_begin);
    if (!PQsendQueryPrepared(conn, w.statement.constData(), w.values.count(), w.values.values(), w.values.lengths(),
            w.values.formats(), 0))
        connectionLost(conn);
    if (m_perWrite)
        sendPrepared(conn, m_release);
}

OraPipelineOutcome OraWritePipeline::send(const std::vector<OraQueuedWrite> &writes, size_t from)
{
    for (size_t i = from; i < writes.size(); ++i)
        add(writes[i]);
    return finish(writes, from);
}

OraPipelineOutcome OraWritePipeline::finish(const std::vector<OraQueuedWrite> &writes, size_t from)
{
    OraPipelineOutcome outcome;
    if (!m_open)
        return outcome;
    PGconn *conn = OraSessionAccess::handle(m_session);
    if (!m_perWrite)
        sendPrepared(conn, m_release);
    if (!PQpipelineSync(conn))
        connectionLost(conn);
    // A savepoint command fails only when something is badly wrong: the apply cannot go on, but the answers are
    // read first, so that the connection leaves pipeline mode.
    std::optional<EOraError> broken;
    const auto savepointCommand = [&] {
        const Answer r = nextResult(conn);
        if (outcomeOf(conn, r) == Outcome::Failed && !broken)
            broken = oraErrorFromResult(r.get());
    };
    if (!m_perWrite)
        savepointCommand();
    for (size_t i = from; i < writes.size(); ++i) {
        const OraQueuedWrite &w = writes[i];
        if (m_perWrite && !w.savepointHeld)
            savepointCommand();
        const Answer r = nextResult(conn);
        const Outcome written = outcomeOf(conn, r);
        if (written == Outcome::Failed && outcome.failed < 0 && !broken) {
            outcome.failed = int(i);
            outcome.error = oraErrorFromResult(r.get(), w.sql);
            outcome.preparedBeforeDdl = typedBeforeDdl(r);
        } else if (written == Outcome::Ran && w.mustTouchRow && touchedNoRow(r)) {
            outcome.missed << int(i);
        }
        if (m_perWrite)
            savepointCommand();
    }
    if (!m_perWrite)
        savepointCommand();
    if (PQresultStatus(nextResult(conn).get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(conn))
        connectionLost(conn);
    m_open = false;
    if (broken)
        throw *broken;
    // The failed write's own savepoint (or that of all writes) is still there: undo back to it, and the transaction
    // goes on.
    if (outcome.failed >= 0)
        m_session.endSavepoint(savepoint(), true);
    return outcome;
}
