#pragma once

// The framework's data source, as far as the data requests need it: the default mode with a client data set bound
// to a connection, the statement preparation hook, open, counting and suspended scrolling. The filter
// stack, the direct modes and the record helpers build on this class.

#include "lib/data/ovkDirectDataset.h" // TovkDataMode
#include "platform/dataset/DataSource.h"

#include <QPointer>
#include <QString>

class TovkClientDataSet;
class TovkCustomConnection;

class TovkDatasource : public TDataSource {
    Q_OBJECT
public:
    explicit TovkDatasource(QObject *Owner = nullptr);
    ~TovkDatasource() override;

    // The connection; a client data set takes it as its remote server, its Unicode switch and, when given, the
    // provider name.
    void setConnection(TovkCustomConnection *Connection, const QString &Provider = QString());
    // The client data set's remote server, else the connection set.
    TovkCustomConnection *getConnection() const;

    TovkDataMode DataMode() const { return fDataMode; }
    // The default mode makes a client data set of the data source's own; the direct modes arrive with the direct
    // queries.
    void SetDataMode(TovkDataMode Value);

    // The client data set of the default mode, nullptr otherwise.
    TovkClientDataSet *clientDataSet() const;

    // The filters and SQL parameters of the data source put into a statement; here the statement as it is.
    virtual QString PrepareInternSQL(const QString &MainSQLString);
    // 0 without data set or when opened.
    int open();
    // -1 while closed.
    int recordcount() const;
    // A pending edit is posted first.
    int changeCount();
    void detachscroll();
    void attachscroll();

    // Nesting of BeginRaiseFilterException: while above 0, failed requests raise.
    int iRaiseFilterException = 0;

private:
    TovkDataMode fDataMode = dm_Default;
    QPointer<TovkCustomConnection> FConnection;
    bool fOwnsDataset = false;
};
