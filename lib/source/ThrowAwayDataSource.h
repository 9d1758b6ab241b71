#pragma once

// A throw-away data source: a data source named "dsDsInit" with its own client data set "cdsDsInit" bound to a
// provider of a connection, made for one request and freed together with its data set.

#include <QString>

#include <memory>

class TovkClientDataSet;
class TovkCustomConnection;
class TovkDatasource;

// The pair, owned by the caller; StandardFiltersOff disables the data source's standard-field switches.
std::unique_ptr<TovkDatasource> newThrowAwayDataSource(TovkCustomConnection *Connection,
    const QString &ProviderName = QStringLiteral("p0"), bool StandardFiltersOff = false);

// Always true; DataSource receives the pair, to be given back with DsFree.
bool DsInit(TovkCustomConnection *Connection, TovkDatasource *&DataSource,
    const QString &ProviderName = QStringLiteral("p0"), bool StandardFiltersOff = false);
// Frees the data source with its client data set and clears the variable; nothing for an empty one.
void DsFree(TovkDatasource *&DataSource);
// The same pair without names on the provider "p0".
void create_cds_pair(TovkCustomConnection *Connection, TovkDatasource *&DataSource, TovkClientDataSet *&ClientDataSet);
