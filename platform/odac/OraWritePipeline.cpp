#include "platform/odac/OraWritePipeline.h"

#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"

#include <libpq-fe.h>

namespace {

// The connection answers no more: the server has dropped it, and its transaction with it.
[[noreturn]] void connectionLost(PGconn *conn)
{
    throw oraConnectionLost(conn);
}

void sendCommand(PGconn *conn, const QByteArray &sql)
{
    if (!PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        connectionLost(conn);
}

// The result of the next command sent; the empty result that ends it is read too.
OraResult nextResult(PGconn *conn)
{
    OraResult r(PQgetResult(conn));
    if (r.isNull() || PQstatus(conn) != CONNECTION_OK)
        connectionLost(conn);
    if (PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC)
        PQclear(PQgetResult(conn));
    return r;
}

// True when the command ran; false when the server skipped it after an earlier error.
bool ran(PGconn *conn, const OraResult &r)
{
    switch (PQresultStatus(r.get())) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
        return true;
    case PGRES_PIPELINE_ABORTED:
        return false;
    default:
        if (PQstatus(conn) != CONNECTION_OK)
            connectionLost(conn);
        // A savepoint command fails only when something is badly wrong; the apply cannot go on.
        throw oraErrorFromResult(r.get());
    }
}

} // namespace

OraWritePipeline::OraWritePipeline(TOraSession &session, const QByteArray &savepoint)
    : m_session(session)
    , m_begin("SAVEPOINT " + savepoint)
    , m_release("RELEASE SAVEPOINT " + savepoint)
    , m_savepoint(savepoint)
{
}

OraPipelineOutcome OraWritePipeline::send(const std::vector<OraQueuedWrite> &writes, size_t from)
{
    PGconn *conn = OraSessionAccess::handle(m_session);
    if (!m_session.Connected() || !PQenterPipelineMode(conn))
        connectionLost(conn);
    for (size_t i = from; i < writes.size(); ++i) {
        const OraQueuedWrite &w = writes[i];
        if (!w.savepointHeld)
            sendCommand(conn, m_begin);
        if (!PQsendQueryPrepared(conn, w.statement.constData(), w.values.count(), w.values.values(), w.values.lengths(),
                w.values.formats(), 0))
            connectionLost(conn);
        sendCommand(conn, m_release);
    }
    if (!PQpipelineSync(conn))
        connectionLost(conn);

    OraPipelineOutcome outcome;
    for (size_t i = from; i < writes.size(); ++i) {
        const OraQueuedWrite &w = writes[i];
        if (!w.savepointHeld)
            ran(conn, nextResult(conn));
        const OraResult r = nextResult(conn);
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_FATAL_ERROR && outcome.failed < 0) {
            if (PQstatus(conn) != CONNECTION_OK)
                connectionLost(conn);
            outcome.failed = int(i);
            outcome.error = oraErrorFromResult(r.get(), w.sql);
        } else if (ran(conn, r) && w.mustTouchRow && r.rowsAffected() == 0) {
            outcome.missed << int(i);
        }
        ran(conn, nextResult(conn));
    }
    if (PQresultStatus(nextResult(conn).get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(conn))
        connectionLost(conn);
    // The failed write's own savepoint is still there: undo back to it, and the transaction goes on.
    if (outcome.failed >= 0)
        m_session.endSavepoint(m_savepoint, true);
    return outcome;
}
