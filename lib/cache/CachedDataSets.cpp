/*
 * Owns the data sets that data sources borrow. The borrowers are held by QPointer, so one may be
 * freed before the item. LoadDataSet has to succeed before lend is of use.
 */
#include "lib/cache/CachedDataSets.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

TovkCachedDataSetItem::TovkCachedDataSetItem()
    : CacheDataSource(std::make_unique<TovkDatasource>())
{
}

TovkCachedDataSetItem::~TovkCachedDataSetItem()
{
    // The body runs before the members are destroyed, so the shared data set still exists for the
    // comparison.
    for (TovkDatasource *borrower : std::as_const(m_borrowers)) {
        // A borrower that detached, or went on to another cached data set, is left alone.
        if (borrower && borrower->DataSet() && borrower->DataSet() == CacheDataSource->DataSet())
            borrower->resetDataset();
    }
}

void TovkCachedDataSetItem::lend(TovkDatasource *DataSource)
{
    // Borrowers freed meanwhile have become null and would otherwise pile up.
    m_borrowers.removeAll(nullptr);
    if (!m_borrowers.contains(DataSource))
        m_borrowers.append(DataSource);
    DataSource->setDataset(CacheDataSource.get());
}

int TovkCachedDataSetItem::LoadDataSet(TovkCustomConnection *Connection, const QString &BaseSQL, const QString &Where)
{
    CacheDataSource->setConnection(Connection);
    CacheDataSource->SetDataMode(dm_Default);
    return data_request(Connection, CacheDataSource.get(), BaseSQL + CRLF + Where,
        QStringLiteral("CacheMan - LoadDataSet"), QString(), true);
}
