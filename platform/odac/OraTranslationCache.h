#pragma once

#include "platform/odac/OraStatement.h"

#include <QCache>
#include <QString>

#include <optional>

// The translations of SQL texts a connection has run, by the exact text, and whether each translated text may
// write. A translation holds for one state of the catalogue's names: whoever loads or drops them clears this.
// Bounded by the size of the texts, the least recently used going first.
class OraTranslationCache {
public:
    OraTranslationCache();

    std::optional<OraPreparedStatement> find(const QString &sql) const;
    void insert(const QString &sql, const OraPreparedStatement &statement);
    std::optional<bool> mayWrite(const QString &sent) const;
    void insertMayWrite(const QString &sent, bool mayWrite);
    void clear();

private:
    QCache<QString, OraPreparedStatement> m_statements;
    QCache<QString, bool> m_mayWrite;
};
