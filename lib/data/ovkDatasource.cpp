/*
 * Ties a data source to a connection and, in the default data mode, to a client data set that uses
 * this connection as its remote server. The mode-dependent methods go through clientDataSet(),
 * which yields null outside the default mode; they then skip the work or fall back to the plain
 * data set. FConnection keeps the connection, so it can be set before SetDataMode makes the client
 * data set that needs it.
 */
#include "lib/data/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"

TovkDatasource::TovkDatasource(QObject *Owner)
    : TDataSource(Owner)
{
}

TovkDatasource::~TovkDatasource()
{
    if (fOwnsDataset)
        delete DataSet();
}

void TovkDatasource::setConnection(TovkCustomConnection *Connection, const QString &Provider)
{
    FConnection = Connection;
    TovkClientDataSet *cds = clientDataSet();
    if (!cds)
        return;
    cds->setRemoteServer(Connection);
    // A null connection, or one without ini settings, switches Unicode off.
    cds->bIsUnicode = Connection && Connection->Ini() && Connection->Ini()->bOraUseUnicode;
    if (!Provider.trimmed().isEmpty())
        cds->setProviderName(Provider);
}

TovkCustomConnection *TovkDatasource::getConnection() const
{
    if (TovkClientDataSet *cds = clientDataSet())
        if (auto *server = qobject_cast<TovkCustomConnection *>(cds->RemoteServer()))
            return server;
    return FConnection;
}

void TovkDatasource::SetDataMode(TovkDataMode Value)
{
    if (Value == fDataMode && DataSet())
        return;
    fDataMode = Value;
    TDataSet *old = DataSet();
    // Detached before the delete, so that the data source never points to a freed data set.
    setDataSet(nullptr);
    delete old;
    fOwnsDataset = true;
    // The direct queries make the data set of the other modes.
    if (Value != dm_Default)
        return;
    auto *cds = new TovkClientDataSet(Owner());
    setDataSet(cds);
    if (FConnection)
        cds->setRemoteServer(FConnection);
}

TovkClientDataSet *TovkDatasource::clientDataSet() const
{
    return fDataMode == dm_Default ? qobject_cast<TovkClientDataSet *>(DataSet()) : nullptr;
}

QString TovkDatasource::PrepareInternSQL(const QString &MainSQLString)
{
    return MainSQLString;
}

int TovkDatasource::open()
{
    if (DataSet())
        DataSet()->Open();
    return 0;
}

int TovkDatasource::recordcount() const
{
    return DataSet() && DataSet()->Active() ? DataSet()->RecordCount() : -1;
}

int TovkDatasource::changeCount()
{
    // Without a client data set there is no change log to count: an open edit or insert gives 1,
    // everything else 0.
    TovkClientDataSet *cds = clientDataSet();
    if (!cds)
        return DataSet()
                && (DataSet()->State() == TDataSetState::dsEdit || DataSet()->State() == TDataSetState::dsInsert)
            ? 1
            : 0;
    if (cds->State() == TDataSetState::dsEdit || cds->State() == TDataSetState::dsInsert)
        cds->Post();
    return cds->ChangeCount();
}

void TovkDatasource::detachscroll()
{
    if (TovkClientDataSet *cds = clientDataSet())
        cds->detachscroll();
}

void TovkDatasource::attachscroll()
{
    if (TovkClientDataSet *cds = clientDataSet())
        cds->attachscroll();
}
