#pragma once

#include "platform/core/Exception.h"

#include <QStringList>

#include "platform/odac/PgHandles.h"

// A database error with its Oracle number (0 when none) and the 0-based offset of the error in the
// caller's SQL text (-1 when unknown). The message is "ORA-nnnnn: text" LF [further lines LF].
class EOraError : public Exception {
public:
    EOraError(int errorCode, const QString &message, int errorOffset = -1);
    QString className() const override { return QStringLiteral("EOraError"); }
    bool inheritsFrom(const QString &name) const override
    {
        return name == QLatin1String("EOraError") || Exception::inheritsFrom(name);
    }
    int ErrorCode() const { return m_code; }
    int ErrorOffset() const { return m_offset; }
    void setErrorOffset(int offset) { m_offset = offset; }

private:
    int m_code;
    int m_offset;
};

// "ORA-nnnnn: text" LF and each further non-empty line with its LF.
QString oraMessage(int code, const QString &text, const QStringList &moreLines = {});
// The rows a statement changed when it broke a foreign key (SQLSTATE 23503): referencing rows whose parent is
// missing (ORA-02291) or referenced rows that still have children (ORA-02292).
enum class ForeignKeySide { Referencing, Referenced };
// The side a statement changed, from its own kind: INSERT and COPY write referencing rows, DELETE referenced
// ones; UPDATE and MERGE write referencing rows when their target is the referencing table (the table the
// server names in the error). Any other statement (a block, a function call, the check at COMMIT) counts as
// the referencing side.
ForeignKeySide foreignKeySide(const QString &sentSql, const QString &referencingTable);
// The Oracle number for a SQLSTATE.
int oraCodeForSqlState(const QByteArray &sqlState, ForeignKeySide side = ForeignKeySide::Referencing);
// Builds the error of a failed result, message in the Oracle layout; sentSql is the statement that failed, as
// sent (empty when unknown). Its ErrorOffset is still the 1-based position in the sent text (or -1); the caller
// maps it to its own text.
EOraError oraErrorFromResult(const PGresult *result, const QString &sentSql = QString());
// Builds the error of a failed log-on from the connection's state: the server asked for a password (ORA-01017),
// the connection string or the host name could not be resolved (ORA-12154), no server could be reached
// (ORA-12541), or the server refused the log-on for another reason (ORA-12560).
EOraError oraErrorFromLogOn(const PGconn *conn);
// The error of a statement whose connection the server has dropped (ORA-03113), with libpq's message.
EOraError oraConnectionLost(const PGconn *conn);
// The error of a statement on a session that is not logged on, or has gone (ORA-03114).
EOraError oraNotConnected();
