#pragma once

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/Params.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class TDataSetProvider;

// The application server a client data set talks to: three calls, in process, no data packets on the wire.
class TAppServer {
public:
    virtual ~TAppServer() = default;
    virtual TDataPacket AS_GetRecords(const QString &ProviderName, const QString &CommandText, TParams &Params) = 0;
    virtual QVariant AS_DataRequest(const QString &ProviderName, const QVariant &Data) = 0;
    virtual TApplyResult AS_ApplyUpdates(const QString &ProviderName, const TDeltaPacket &Delta, int MaxErrors) = 0;
};

// The connection whose providers serve client data sets in the same process (their RemoteServer).
// Providers it owns register themselves; they are found by Name without regard to case.
class TLocalConnection : public QObject, public TAppServer {
    Q_OBJECT
public:
    explicit TLocalConnection(QObject *Owner = nullptr);
    ~TLocalConnection() override;

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    QString Name() const { return objectName(); }
    void setName(const QString &Name) { setObjectName(Name); }
    QObject *Owner() const { return parent(); }

    // Raises EDatabaseError "Provider not exported: X" for an unknown name.
    TDataSetProvider *GetProvider(const QString &ProviderName) const;
    TDataSetProvider *Providers(const QString &ProviderName) const { return GetProvider(ProviderName); }
    // nullptr for an unknown name.
    TDataSetProvider *FindProvider(const QString &ProviderName) const;
    int ProviderCount() const;
    TDataSetProvider *ProviderAt(int Index) const;
    // Done by providers owned by the connection; others may register as well.
    void RegisterProvider(TDataSetProvider *Provider);
    void UnRegisterProvider(TDataSetProvider *Provider);

    TAppServer *AppServer() { return this; }

    TDataPacket AS_GetRecords(const QString &ProviderName, const QString &CommandText, TParams &Params) override;
    QVariant AS_DataRequest(const QString &ProviderName, const QVariant &Data) override;
    TApplyResult AS_ApplyUpdates(const QString &ProviderName, const TDeltaPacket &Delta, int MaxErrors) override;

private:
    QList<QPointer<TDataSetProvider>> m_providers;
};
