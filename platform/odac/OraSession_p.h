#pragma once

// The server connection behind a session, for the components of this layer only: libpq stays out of the headers
// that the layers above include.

#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"

#include <libpq-fe.h>

#include <QSet>

#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct OraSessionAccess {
    static PGconn *handle(const TOraSession &session);
};

// The server connection and its transaction, shared by every session that works on it.
class OraSessionCore {
public:
    enum class Transaction { None, Implicit, Explicit };

    ~OraSessionCore()
    {
        if (conn)
            PQfinish(conn);
    }

    PGconn *conn = nullptr;
    Transaction transaction = Transaction::None;
    OraSessionCatalog catalog;
    QString serverVersion;
    bool localSocket = false; // a Unix-domain socket: its buffer is small and a round trip costs next to nothing
    // The log-on the server connection was opened with, for a second connection of the same user (ConnectLike).
    QString logOnServer;
    QString logOnUser;
    QString logOnPassword;
    int nameCounter = 0;
    int transactionSerial = 0; // transactions begun on the connection
    std::function<void()> beforeNextStatement;
    std::vector<std::pair<const void *, std::function<void()>>> afterCommit;
    // Cursors declared inside the open transaction, and those its rollback dropped.
    QSet<QString> cursorsOfTransaction;
    QSet<QString> droppedCursors;
    // The cursor whose read keeps the server's transaction open while no transaction of the session is
    // (OraSessionReader.cpp); empty when none does.
    QString readerCursor;
    // The errors of cursors whose rows left failed when their read's transaction was committed, for their next fetch.
    std::map<QString, EOraError> cursorErrors;
    // The reader's next batch, asked for as soon as the batch before came so that the server fetches it while the
    // caller reads that one (OraSessionReader.cpp). In flight, its answer is the next thing read from the connection;
    // kept when the reader let go of the connection and its transaction committed.
    struct FetchAhead {
        QString cursor; // empty: none
        int rows = 0; // asked for: fewer are the cursor's last
        OraResult kept; // the answer, once read; none while it is in flight
        bool inFlight() const { return !cursor.isEmpty() && kept.isNull(); }
    };
    FetchAhead fetchAhead;
    // Writes sent ahead of their execution, in order, each under a savepoint nested in the one before, as one query
    // string (OraSavepointSend.cpp); its results are still to be read while any is left.
    struct SentAhead {
        QString sql; // the caller's text
        OraPreparedStatement statement;
        QByteArray savepoint;
        bool first = false; // the first of the string
    };
    std::deque<SentAhead> sentAhead;
    QByteArray sentAheadOuter; // the savepoint around them all: releasing it releases the others
    // The connection went while writes were about to be sent ahead: the statement that runs next reports the loss,
    // as it would have found it itself.
    bool lossUnreported = false;

    // The transaction has ended; its cursors survive a commit and go with a rollback.
    void endTransaction(bool committed)
    {
        transaction = Transaction::None;
        if (!committed)
            droppedCursors.unite(cursorsOfTransaction);
        cursorsOfTransaction.clear();
    }
};
