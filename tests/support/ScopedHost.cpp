#include "tests/support/ScopedHost.h"

#include "lib/foundation/ovkContext.h"

ScopedHost::ScopedHost()
    : m_host(new MemoryHost)
    , m_previous(std::move(GlobalContext))
{
    GlobalContext = std::make_unique<TovkContext>(m_host->rootInterface());
}

ScopedHost::~ScopedHost()
{
    // The context holds no reference: it goes before the host does.
    GlobalContext = std::move(m_previous);
}
