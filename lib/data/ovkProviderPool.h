#pragma once

// The pooled providers of a connection ("s1", "s2", ...): a request hands out the provider released last, or a new
// one; a release takes it back. The pool only grows; the connection owns the providers.

#include <QList>
#include <QString>

#include <functional>

class TDataSetProvider;

class ProviderPool {
public:
    // Makes a provider under the given name.
    using Factory = std::function<TDataSetProvider *(const QString &Name)>;

    TDataSetProvider *request(const Factory &Create);
    // False when no requested provider has that name.
    bool release(const QString &Name);

private:
    QList<TDataSetProvider *> slRequestedProviders;
    QList<TDataSetProvider *> slReleasedProviders;
    int iNewProviderIdx = 0;
};
