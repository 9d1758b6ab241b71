// A statement inside a transaction runs under a savepoint of its own, so that its failure spoils nothing else.
// The savepoint, the statement and the release go to the server as one pipeline: one round trip instead of three,
// which is most of the time a script of many small statements takes.
#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"
#include "platform/odac/OraStatement.h"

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
    // The failed statement's savepoint is still there: undo back to it, and the transaction goes on.
    if (!ran(r))
        endSavepoint(savepoint, true);
    return r;
}
