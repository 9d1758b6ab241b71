#pragma once

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/LocalConnection.h"
#include "platform/dataset/Params.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TAppServer;
class TDataSetProvider;

// DataSet: the read-only view of the failing row (Name = the client data set's name); NewValue of its fields
// is writable for raCorrect. Action comes preset to raSkip.
// The :name placeholders of a command text, each once, in order of first occurrence; not inside quotes or
// comments, "::" is none; blanks may follow the colon.
QStringList commandParamNames(const QString &CommandText);

using TReconcileErrorEvent
    = std::function<void(TDataSet *DataSet, EReconcileError &E, TUpdateKind UpdateKind, TReconcileAction &Action)>;

// An in-memory data set fetched whole from a provider; posts and deletes go to a change log that ApplyUpdates
// sends back through the provider. Without provider, CreateDataSet makes an empty one from FieldDefs.
class TClientDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject *Owner = nullptr);
    ~TClientDataSet() override;

    // --- Binding: a connection and a provider name, or a provider directly.
    TLocalConnection *RemoteServer() const { return m_remoteServer; }
    // Drops the application server taken so far.
    void setRemoteServer(TLocalConnection *Server);
    QString ProviderName() const { return m_providerName; }
    // Drops the application server taken so far (when the name changes).
    void setProviderName(const QString &Name);
    // Binds to this provider at once (an in-process application server around it).
    void SetProvider(TDataSetProvider *Provider);
    // True once an application server is taken: after SetProvider, or after the first use of AppServer.
    bool HasAppServer() const;
    // The provider's or the remote server's application server; raises "Missing data provider or data packet"
    // without either.
    TAppServer *AppServer();

    // --- Requests
    // The provider's OnDataRequest answer.
    QVariant DataRequest(const QVariant &Data);
    QString CommandText() const { return m_commandText; }
    // A different text re-derives Params from its :name placeholders (first-occurrence order, each name once,
    // values of names that stay kept); the same text leaves Params alone.
    void setCommandText(const QString &Text);
    // Travel with every fetch; after the fetch, a data set without parameters takes the provider's.
    TParams Params;
    // Rows per fetch: always all (-1).
    int PacketRecords() const { return -1; }

    // --- Change log
    bool LogChanges() const { return true; }
    // Rows with a net pending change (a row inserted and deleted again counts none).
    int ChangeCount() const;
    // Every row back to its original; the log empty; the cursor stays on its row, or goes to the first row when the
    // revert drops it.
    void CancelUpdates();
    // Drops every row and the log; nothing goes to the provider.
    void EmptyDataSet();
    // Sends the change log to the provider; applied rows become unmodified, failed ones go to OnReconcileError.
    // Returns the number of changes that failed.
    int ApplyUpdates(int MaxErrors);
    TReconcileErrorEvent OnReconcileError;

protected:
    // The fetch from the provider (Count -1: all rows); RecsOut := the number of rows delivered.
    virtual TDataPacket DoGetRecords(int Count, int &RecsOut);

    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFields() override;

private:
    class ProviderAppServer;

    TDeltaPacket buildDelta(QList<quint64> &RecordIds) const;
    TPacketField packetFieldOf(int Column) const;
    void reconcile(const TDeltaPacket &Delta, const QList<quint64> &RecordIds, const TApplyResult &Result);
    TReconcileAction askReconcile(const TDeltaPacket &Delta, const TUpdateError &Error, QVariantList &Corrected);
    void dropAppServer();

    QPointer<TLocalConnection> m_remoteServer;
    QString m_providerName;
    bool m_remoteTaken = false; // AppServer came from the remote server
    std::unique_ptr<ProviderAppServer> m_providerServer; // after SetProvider
    QString m_commandText;
    TPacketFields m_packetFields; // as the provider described the columns at the last open
};
