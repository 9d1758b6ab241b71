#include "lib/cache/CachedDataSets.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

TovkCachedDataSetItem::TovkCachedDataSetItem()
    : CacheDataSource(std::make_unique<TovkDatasource>())
{
}

TovkCachedDataSetItem::~TovkCachedDataSetItem() = default;

int TovkCachedDataSetItem::LoadDataSet(TovkCustomConnection *Connection, const QString &BaseSQL, const QString &Where)
{
    CacheDataSource->setConnection(Connection);
    CacheDataSource->SetDataMode(dm_Default);
    return data_request(Connection, CacheDataSource.get(), BaseSQL + CRLF + Where,
        QStringLiteral("CacheMan - LoadDataSet"), QString(), true);
}
