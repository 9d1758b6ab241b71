/*
 * Builds a data source with its client data set for short-lived use and frees both again. newPair
 * does the wiring for both kinds of pair; the named kind then gets its filter switch and component
 * names. Callers hold the result as a unique_ptr or, through the reference parameters, as a raw
 * pointer they must free.
 */
#include "lib/source/ThrowAwayDataSource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ovkDatasource.h"

namespace {

std::unique_ptr<TovkDatasource> newPair(TovkCustomConnection *Connection, const QString &ProviderName)
{
    auto dataSource = std::make_unique<TovkDatasource>();
    dataSource->setConnection(Connection);
    // A new data source already stands in dm_Default; the call still makes a data set because none
    // is attached yet.
    dataSource->SetDataMode(dm_Default);
    // The client data set is made by the mode switch; the connection and the provider reach it only now.
    dataSource->setConnection(Connection, ProviderName);
    return dataSource;
}

} // namespace

std::unique_ptr<TovkDatasource> newThrowAwayDataSource(
    TovkCustomConnection *Connection, const QString &ProviderName, bool StandardFiltersOff)
{
    std::unique_ptr<TovkDatasource> dataSource = newPair(Connection, ProviderName);
    if (StandardFiltersOff)
        dataSource->ovkStandardFieldParams()->setEnabled(false);
    dataSource->setName(QStringLiteral("dsDsInit"));
    dataSource->clientDataSet()->setName(QStringLiteral("cdsDsInit"));
    return dataSource;
}

bool DsInit(
    TovkCustomConnection *Connection, TovkDatasource *&DataSource, const QString &ProviderName, bool StandardFiltersOff)
{
    DataSource = newThrowAwayDataSource(Connection, ProviderName, StandardFiltersOff).release();
    return true;
}

void DsFree(TovkDatasource *&DataSource)
{
    delete DataSource;
    DataSource = nullptr;
}

void create_cds_pair(TovkCustomConnection *Connection, TovkDatasource *&DataSource, TovkClientDataSet *&ClientDataSet)
{
    DataSource = newPair(Connection, QStringLiteral("p0")).release();
    // The client data set belongs to DataSource, so this pointer dangles once DataSource is
    // deleted.
    ClientDataSet = DataSource->clientDataSet();
}
