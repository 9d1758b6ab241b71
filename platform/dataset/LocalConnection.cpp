/*
 * Keeps a list of registered providers and forwards the three server calls of client data sets to
 * the one with the requested name. Each call resolves the name anew through GetProvider, so a
 * provider has to be registered before the call, and an unknown name ends in EDatabaseError.
 */
#include "platform/dataset/LocalConnection.h"

#include "platform/dataset/DataSetProvider.h"

TLocalConnection::TLocalConnection(QObject *Owner)
    : QObject(Owner)
{
}

TLocalConnection::~TLocalConnection() = default;

TDataSetProvider *TLocalConnection::FindProvider(const QString &ProviderName) const
{
    // A QPointer turns null when its provider is destroyed, hence the test before Name() is read.
    // Among equal names the first registered wins.
    for (const QPointer<TDataSetProvider> &provider : m_providers)
        if (provider && provider->Name().compare(ProviderName, Qt::CaseInsensitive) == 0)
            return provider;
    return nullptr;
}

TDataSetProvider *TLocalConnection::GetProvider(const QString &ProviderName) const
{
    TDataSetProvider *provider = FindProvider(ProviderName);
    if (!provider)
        throw EDatabaseError(QStringLiteral("Provider not exported: %1").arg(ProviderName));
    return provider;
}

int TLocalConnection::ProviderCount() const
{
    return int(m_providers.size());
}

TDataSetProvider *TLocalConnection::ProviderAt(int Index) const
{
    // Can be nullptr for a destroyed provider; Index must lie between 0 and ProviderCount() - 1.
    return m_providers.at(Index);
}

void TLocalConnection::RegisterProvider(TDataSetProvider *Provider)
{
    if (Provider && !m_providers.contains(Provider))
        m_providers.append(Provider);
}

void TLocalConnection::UnRegisterProvider(TDataSetProvider *Provider)
{
    m_providers.removeAll(Provider);
}

TDataPacket TLocalConnection::AS_GetRecords(const QString &ProviderName, const QString &CommandText, TParams &Params)
{
    return GetProvider(ProviderName)->GetRecords(CommandText, Params);
}

QVariant TLocalConnection::AS_DataRequest(const QString &ProviderName, const QVariant &Data)
{
    return GetProvider(ProviderName)->DataRequest(Data);
}

TApplyResult TLocalConnection::AS_ApplyUpdates(const QString &ProviderName, const TDeltaPacket &Delta, int MaxErrors)
{
    return GetProvider(ProviderName)->ApplyUpdates(Delta, MaxErrors);
}
