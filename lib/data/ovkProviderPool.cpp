/*
 * Moves providers between a released and a requested list, so that a new one is made only when
 * none is free.
 */
#include "lib/data/ovkProviderPool.h"

#include "platform/dataset/DataSetProvider.h"

TDataSetProvider *ProviderPool::request(const Factory &Create)
{
    TDataSetProvider *provider = nullptr;
    if (slReleasedProviders.isEmpty()) {
        // Counted up before use, so the first provider is named "s1".
        ++iNewProviderIdx;
        provider = Create(QStringLiteral("s") + QString::number(iNewProviderIdx));
    } else {
        provider = slReleasedProviders.takeLast();
    }
    slRequestedProviders.append(provider);
    return provider;
}

bool ProviderPool::release(const QString &Name)
{
    for (int i = 0; i < slRequestedProviders.size(); ++i) {
        if (slRequestedProviders.at(i)->Name().compare(Name, Qt::CaseInsensitive) == 0) {
            slReleasedProviders.append(slRequestedProviders.takeAt(i));
            return true;
        }
    }
    return false;
}
