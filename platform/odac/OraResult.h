#pragma once

#include <QByteArray>
#include <QString>

#include <libpq-fe.h>

#include <memory>

// Owns one libpq result.
class OraResult {
public:
    OraResult() = default;
    explicit OraResult(PGresult *result)
        : m_result(result, &PQclear)
    {
    }

    PGresult *get() const { return m_result.get(); }
    bool isNull() const { return !m_result; }
    int rowCount() const { return m_result ? PQntuples(m_result.get()) : 0; }
    int columnCount() const { return m_result ? PQnfields(m_result.get()) : 0; }
    bool isNullAt(int row, int column) const { return PQgetisnull(m_result.get(), row, column) != 0; }
    QByteArray rawValue(int row, int column) const
    {
        return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
    }
    QString textValue(int row, int column) const
    {
        return QString::fromUtf8(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
    }
    QString columnName(int column) const { return QString::fromUtf8(PQfname(m_result.get(), column)); }
    // Rows inserted, updated, deleted or fetched, as the server's command tag counts them.
    qint64 rowsAffected() const
    {
        const char *tuples = m_result ? PQcmdTuples(m_result.get()) : "";
        return *tuples ? QByteArray(tuples).toLongLong() : 0;
    }

private:
    std::shared_ptr<PGresult> m_result;
};
