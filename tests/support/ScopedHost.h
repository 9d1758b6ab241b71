#pragma once

#include "host/ovkMemoryHost.h"

#include <memory>

class TovkContext;

// An in-memory host installed as the global context while the object lives; the context installed before it
// comes back afterwards. Set the host's parameters through it: the context reads them on every call.
class ScopedHost {
public:
    ScopedHost();
    ~ScopedHost();
    ScopedHost(const ScopedHost &) = delete;
    ScopedHost &operator=(const ScopedHost &) = delete;

    MemoryHost &host() const { return *m_host.get(); }
    MemoryHost *operator->() const { return m_host.get(); }

private:
    InterfacePtr<MemoryHost> m_host;
    std::unique_ptr<TovkContext> m_previous;
};
