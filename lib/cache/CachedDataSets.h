#pragma once

// The whole data sets of the lookup cache: per base SQL the data sets read with a where-clause, which data sources
// borrow instead of reading again.

#include <QList>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class TovkCustomConnection;
class TovkDatasource;

// One data set of a base SQL and a where-clause, on provider "p0". Freeing it sends the data sources that still
// borrow it back to their own data sets, so that none is left on a freed one.
class TovkCachedDataSetItem {
public:
    TovkCachedDataSetItem();
    ~TovkCachedDataSetItem();
    TovkCachedDataSetItem(const TovkCachedDataSetItem &) = delete;
    TovkCachedDataSetItem &operator=(const TovkCachedDataSetItem &) = delete;

    // Reads base SQL and where-clause; the data request's code.
    int LoadDataSet(TovkCustomConnection *Connection, const QString &BaseSQL, const QString &Where);

    // Switches DataSource onto the data set until it detaches (or the item is freed).
    void lend(TovkDatasource *DataSource);

    // The data source over the client data set CacheDataSet.
    std::unique_ptr<TovkDatasource> CacheDataSource;
    int Hits = 0;

private:
    QList<QPointer<TovkDatasource>> m_borrowers;
};

// The data sets of one base SQL, by where-clause (compared ignoring case).
class TovkCachedDataSetTableItem {
public:
    QString SQLBaseStatement;
    std::map<QString, std::unique_ptr<TovkCachedDataSetItem>> CachedDataSetWhereList;
    int Hits = 0;
};
