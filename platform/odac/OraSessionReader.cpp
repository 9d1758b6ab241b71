// A cursor declared WITH HOLD outside a transaction block has its whole result computed and stored on the server
// before its first row comes back. Declared in a transaction of its own, it streams; only the rows still unread
// when something else needs the connection are stored then, at the commit, and the cursor goes on from there.
// While it streams, each full batch has the next one asked for at once: the server fetches it while the caller
// reads the batch before, instead of each waiting for the other.
#include "platform/odac/OraError.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <utility>

bool TOraSession::beginReader(const OraPreparedStatement &statement)
{
    // A statement that may write begins the session's own transaction; what waits for the connection goes first.
    if (!Connected() || mayWrite(statement) || core().transaction != OraSessionCore::Transaction::None)
        return false;
    command("BEGIN");
    return true;
}

void TOraSession::holdReader(const QString &cursor, bool exhausted)
{
    // A statement that began the session's transaction after all has the server's transaction as its own.
    if (core().transaction != OraSessionCore::Transaction::None)
        return;
    core().readerCursor = cursor;
    if (exhausted) {
        endReaderAtLastRow();
        return;
    }
    // A read left half-done must not keep the transaction open while the program waits for its user.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            this,
            [this, cursor] {
                if (core().readerCursor == cursor)
                    endReader(ReaderEnd::Keep);
            },
            Qt::QueuedConnection);
}

void TOraSession::abandonReader(const QString &cursor)
{
    if (core().transaction != OraSessionCore::Transaction::None)
        return;
    core().readerCursor = cursor;
    endReader(ReaderEnd::Drop);
}

namespace {

QByteArray fetchStatement(const QString &cursor, int rows)
{
    return "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + cursor.toUtf8();
}

// The answer to the query in flight, with the empty result that ends it read too.
OraResult answerInFlight(PGconn *conn)
{
    OraResult r(PQgetResult(conn));
    while (PGresult *more = PQgetResult(conn))
        PQclear(more);
    return r;
}

// The rows to ask for ahead. An answer a local socket's buffer (about 200 KB) holds whole, the server writes while
// the caller is still reading; a bigger one only as fast as the caller takes it. So there the answer is sized by the
// one before (a result takes about twice its size on the wire in memory). Over the network the buffers grow with the
// stream and every round trip costs: the batch stays as asked.
int rowsAhead(const OraResult &answer, int rows, bool localSocket)
{
    constexpr size_t answerMemory = 256 * 1024;
    const size_t bytes = PQresultMemorySize(answer.get());
    if (!localSocket || bytes == 0)
        return rows;
    return int(std::clamp<size_t>(answerMemory * size_t(answer.rowCount()) / bytes, 1, size_t(rows)));
}

} // namespace

OraFetched TOraSession::fetchCursor(const QString &cursor, int rows)
{
    auto &c = core();
    if (c.fetchAhead.cursor == cursor) {
        auto ahead = std::exchange(c.fetchAhead, OraSessionCore::FetchAhead());
        if (!ahead.inFlight())
            return { ahead.kept, ahead.kept.rowCount() < ahead.rows };
        return readerBatch(answerInFlight(c.conn), ahead.rows, rows);
    }
    checkCursor(cursor);
    const QByteArray sql = fetchStatement(cursor, rows);
    // A failing batch (a division by zero in a later row) must not take the caller's transaction with it; a read
    // that keeps the server's transaction open for itself loses only its own.
    if (c.readerCursor != cursor || c.beforeNextStatement) {
        const OraResult r = commandUnderSavepoint(sql);
        return { r, r.rowCount() < rows };
    }
    return readerBatch(OraResult(PQexec(c.conn, sql.constData())), rows, rows);
}

OraFetched TOraSession::readerBatch(const OraResult &r, int asked, int rows)
{
    auto &c = core();
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        endReader(ReaderEnd::Drop);
        checkCommand(r);
    }
    if (r.rowCount() < asked) {
        endReaderAtLastRow();
        return { r, true };
    }
    // Not while something waits to go first on the connection (setBeforeNextStatement).
    const int next = rowsAhead(r, rows, c.localSocket);
    if (!c.beforeNextStatement && PQsendQuery(c.conn, fetchStatement(c.readerCursor, next).constData()))
        c.fetchAhead = { c.readerCursor, next, OraResult() };
    return { r, false };
}

void TOraSession::endReaderAtLastRow()
{
    // Closed with the commit, in one round trip: nothing is left to fetch, and fetching on is out of sequence.
    const QString cursor = core().readerCursor;
    endReader(ReaderEnd::Close);
    core().droppedCursors.insert(cursor);
}

void TOraSession::endReader(ReaderEnd end) const
{
    auto &c = core();
    if (c.readerCursor.isEmpty())
        return;
    const QString cursor = std::exchange(c.readerCursor, QString());
    const bool aheadInFlight = c.fetchAhead.inFlight();
    const int aheadRows = c.fetchAhead.rows;
    const OraResult ahead = aheadInFlight ? answerInFlight(c.conn) : OraResult();
    c.fetchAhead = OraSessionCore::FetchAhead();
    // A lost connection has ended the transaction; the cursor's next fetch finds the loss.
    if (!Connected())
        return;
    QByteArray sql = end == ReaderEnd::Drop ? "ROLLBACK" : "COMMIT";
    if (end == ReaderEnd::Close)
        sql = "CLOSE " + cursor.toUtf8() + ';' + sql;
    const OraResult r(PQexec(c.conn, sql.constData()));
    if (!Connected())
        return;
    const bool committed
        = PQresultStatus(r.get()) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(r.get()), "COMMIT") == 0;
    if (end == ReaderEnd::Drop || !committed) {
        if (PQtransactionStatus(c.conn) != PQTRANS_IDLE)
            PQclear(PQexec(c.conn, "ROLLBACK"));
        c.droppedCursors.insert(cursor);
    }
    if (end != ReaderEnd::Keep)
        return;
    // The batch fetched ahead, or the rows left as the server stored them, failed (a division by zero further on):
    // the error is the read's.
    if (aheadInFlight && PQresultStatus(ahead.get()) != PGRES_TUPLES_OK)
        c.cursorErrors.insert_or_assign(cursor, oraErrorFromResult(ahead.get()));
    else if (PQresultStatus(r.get()) == PGRES_FATAL_ERROR)
        c.cursorErrors.insert_or_assign(cursor, oraErrorFromResult(r.get()));
    else if (aheadInFlight && committed)
        c.fetchAhead = { cursor, aheadRows, ahead };
}
