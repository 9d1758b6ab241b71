/*
 * Reads cells, names and counts out of a libpq result, which copies share and the last one frees
 * with PQclear. A NULL cell reads as empty, so isNullAt is needed to tell it from an empty text.
 */
#include "platform/odac/OraResult.h"

#include <libpq-fe.h>

OraResult::OraResult(pg_result *result)
    : m_result(result, &PQclear)
{
}

int OraResult::rowCount() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

int OraResult::columnCount() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

bool OraResult::isNullAt(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

QByteArray OraResult::rawValue(int row, int column) const
{
    return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

QString OraResult::textValue(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

QString OraResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result.get(), column));
}

qint64 OraResult::rowsAffected() const
{
    const char *tuples = m_result ? PQcmdTuples(m_result.get()) : "";
    // The count is an empty text for commands without one, such as CREATE TABLE.
    return *tuples ? QByteArray(tuples).toLongLong() : 0;
}
