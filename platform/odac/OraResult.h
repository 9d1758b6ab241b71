#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// libpq's result, opaque outside this layer's sources.
struct pg_result;

// Owns one libpq result.
class OraResult {
public:
    OraResult() = default;
    explicit OraResult(pg_result *result);

    pg_result *get() const { return m_result.get(); }
    bool isNull() const { return !m_result; }
    int rowCount() const;
    int columnCount() const;
    bool isNullAt(int row, int column) const;
    QByteArray rawValue(int row, int column) const;
    QString textValue(int row, int column) const;
    QString columnName(int column) const;
    // Rows inserted, updated, deleted or fetched, as the server's command tag counts them.
    qint64 rowsAffected() const;

private:
    std::shared_ptr<pg_result> m_result;
};
