#pragma once

#include "platform/core/Exception.h"

#include <QStringList>

#include <libpq-fe.h>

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
// The Oracle number for a SQLSTATE (with the result's detail text for 23503, to tell 2291 from 2292).
int oraCodeForSqlState(const QByteArray &sqlState, const QString &detail);
// Builds the error of a failed result, message in the Oracle layout. Its ErrorOffset is still the 1-based
// position in the sent text (or -1); the caller maps it to its own text.
EOraError oraErrorFromResult(const PGresult *result);
