#include "platform/odac/OraTranslationCache.h"

namespace {

// Costs in UTF-16 units of text: a translation keeps the caller's text, the sent text and an int per sent unit.
constexpr qsizetype maxCost = 2 * 1024 * 1024;
constexpr qsizetype entryOverhead = 64;

} // namespace

OraTranslationCache::OraTranslationCache()
    : m_statements(maxCost)
    , m_mayWrite(maxCost)
{
}

std::optional<OraPreparedStatement> OraTranslationCache::find(const QString &sql) const
{
    if (const OraPreparedStatement *statement = m_statements.object(sql))
        return *statement;
    return std::nullopt;
}

void OraTranslationCache::insert(const QString &sql, const OraPreparedStatement &statement)
{
    // A text too large for the cache is simply not kept (QCache drops it).
    m_statements.insert(
        sql, new OraPreparedStatement(statement), entryOverhead + sql.size() + 3 * statement.sent.size());
}

std::optional<bool> OraTranslationCache::mayWrite(const QString &sent) const
{
    if (const bool *writes = m_mayWrite.object(sent))
        return *writes;
    return std::nullopt;
}

void OraTranslationCache::insertMayWrite(const QString &sent, bool mayWrite)
{
    m_mayWrite.insert(sent, new bool(mayWrite), entryOverhead + sent.size());
}

void OraTranslationCache::clear()
{
    m_statements.clear();
    m_mayWrite.clear();
}
