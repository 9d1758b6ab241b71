#pragma once

// A lookup cache for tests that lends data sets read by the data requests, as the cache does: one data set per
// statement, read on first use and read again when its base statement is reloaded. Installed while it lives.

#include "lib/cache/ValueLookups.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

#include <map>
#include <memory>

class LendingLookupCache {
public:
    explicit LendingLookupCache(TovkCustomConnection *Connection)
        : m_connection(Connection)
    {
        ValueLookups lookups;
        lookups.attachCachedDataSet = [this](TovkDatasource *DataSource, const QString &BaseSQL, const QString &Where) {
            auto &holder = m_cached[BaseSQL + CRLF + Where];
            if (!holder) {
                holder = std::make_unique<TovkDatasource>();
                holder->setConnection(m_connection, QStringLiteral("p0"));
                holder->SetDataMode(dm_Default);
                if (const int code
                    = data_request(m_connection, holder.get(), BaseSQL + CRLF + Where, QString(), QString(), true))
                    return code;
            }
            DataSource->setDataset(holder.get());
            return 0;
        };
        lookups.detachCachedDataSet = [](TovkDatasource *DataSource) { DataSource->resetDataset(); };
        lookups.reloadCachedDataSet = [this](const QString &BaseSQL) {
            for (auto &[key, holder] : m_cached) {
                if (key.startsWith(BaseSQL))
                    data_request(m_connection, holder.get(), key, QString(), QString(), true);
            }
        };
        installValueLookups(lookups);
    }
    ~LendingLookupCache() { installValueLookups({}); }
    LendingLookupCache(const LendingLookupCache &) = delete;
    LendingLookupCache &operator=(const LendingLookupCache &) = delete;

private:
    TovkCustomConnection *m_connection;
    std::map<QString, std::unique_ptr<TovkDatasource>> m_cached;
};
