#pragma once

#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraRowWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TOraSession;

// A write statement of the session, prepared on the server under `name`.
struct OraPreparedWrite {
    OraWritePlan plan;
    QByteArray name;
};

// One row's write waiting to be sent: a prepared statement of the session with its values.
struct OraQueuedWrite {
    int change = 0; // the change record it writes
    QByteArray statement;
    QString sql; // as sent, for the server's error
    QString shown; // for the error report
    OraBinding values;
    bool mustTouchRow = false;
    bool savepointHeld = false; // its savepoint is open already
};

// What came back for the writes sent: the rows that touched no row although they had to, and the first write the
// server refused, with its error (its savepoint rolled back; the writes after it were not done).
struct OraPipelineOutcome {
    QList<int> missed;
    int failed = -1;
    std::optional<EOraError> error;
    // The failed write's statement binds a value of a type its column no longer has: prepared before another
    // session's DDL changed the column.
    bool preparedBeforeDdl = false;
};

// Sends row writes in libpq's pipeline mode, each between its savepoint and the savepoint's release, and one sync
// after them: a single round trip for many rows, each of which can still fail alone. Writes are handed to libpq as
// they are added (it sends them in pieces of 64 kB); no other statement may run on the connection until finish.
// The transaction must be open.
//
// Without a savepoint per write, one savepoint holds all writes up to the sync: the server's work per row is then
// that of the write alone, and a refused write undoes every write sent with it (the caller sends them again).
class OraWritePipeline {
public:
    explicit OraWritePipeline(TOraSession &session, bool savepointPerWrite = true);

    // The savepoint each row runs under.
    static QByteArray savepoint();
    bool isOpen() const { return m_open; }
    void add(const OraQueuedWrite &write);
    // Waits for the writes added, writes[from..]; positions in the outcome are indexes into `writes`. A lost
    // connection raises ORA-03113.
    OraPipelineOutcome finish(const std::vector<OraQueuedWrite> &writes, size_t from);
    // Adds writes[from..] and finishes.
    OraPipelineOutcome send(const std::vector<OraQueuedWrite> &writes, size_t from);

private:
    TOraSession &m_session;
    QByteArray m_begin; // prepared statements of the savepoint's commands
    QByteArray m_release;
    bool m_perWrite = true;
    bool m_open = false;
};
