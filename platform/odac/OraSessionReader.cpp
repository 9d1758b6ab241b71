// A cursor declared WITH HOLD outside a transaction block has its whole result computed and stored on the server
// before its first row comes back. Declared in a transaction of its own, it streams; only the rows still unread
// when something else needs the connection are stored then, at the commit, and the cursor goes on from there.
#include "platform/odac/OraError.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"

#include <QCoreApplication>

#include <libpq-fe.h>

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

OraResult TOraSession::fetchCursor(const QString &cursor, int rows)
{
    checkCursor(cursor);
    const QByteArray sql = "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + cursor.toUtf8();
    auto &c = core();
    // A failing batch (a division by zero in a later row) must not take the caller's transaction with it; a read
    // that keeps the server's transaction open for itself loses only its own.
    if (c.readerCursor != cursor || c.beforeNextStatement)
        return commandUnderSavepoint(sql);
    const OraResult r(PQexec(c.conn, sql.constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        endReader(ReaderEnd::Drop);
        checkCommand(r);
    }
    if (r.rowCount() < rows)
        endReaderAtLastRow();
    return r;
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
    // The rows left failed as the server stored them (a division by zero further on): the error is the read's.
    if (end == ReaderEnd::Keep && PQresultStatus(r.get()) == PGRES_FATAL_ERROR)
        c.cursorErrors.insert_or_assign(cursor, oraErrorFromResult(r.get()));
}
