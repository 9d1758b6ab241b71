#include "sys/ovksys/SysLibSession.h"

#include "sys/ovksys/ExportGuard.h"
#include "sys/ovksys/ovkSysDM.h"

#include <exception>

namespace {

constexpr int Disconnected = -1;

// A log file that cannot be written must not hide the reason from the caller.
void logConnectError(TdmovkSys &Module, const QString &LogFile, const QString &Reason) noexcept
{
    try {
        Module.LogConnectError(LogFile, Reason);
    } catch (...) {
        reportUnexpected("Connect: Protokoll");
    }
}

} // namespace

SysLibSession::SysLibSession() = default;

SysLibSession::~SysLibSession() = default;

int SysLibSession::Connect(const QString &ConnIniFile, const QString &ConnectParams, const QString &LogFile)
{
    // A session left from an earlier Connect would keep its connection and its open run log for good.
    Disconnect();
    m_module = std::make_unique<TdmovkSys>();
    try {
        m_state = m_module->Init(ConnIniFile, ConnectParams, LogFile);
        if (m_state == 0)
            m_module->OpenProtokoll();
    } catch (const std::exception &E) {
        // The refusal of the connection file is the administrator's to mend: its reason goes to the caller and
        // into the log file, not only to the debug channel.
        m_state = UnexpectedFailure;
        m_connectError = QString::fromUtf8(E.what());
        logConnectError(*m_module, LogFile, m_connectError);
    } catch (...) {
        reportUnexpected("Connect");
        m_state = UnexpectedFailure;
    }
    return m_state;
}

void SysLibSession::Disconnect()
{
    if (m_module) {
        m_module->CloseProtokoll();
        m_module->Done();
        m_module.reset();
    }
    m_state = Disconnected;
    m_connectError.clear();
}

TdmovkSys *SysLibSession::connected() const
{
    return m_state == 0 ? m_module.get() : nullptr;
}

int SysLibSession::withOwnModule(const QString &ConnIniFile, const std::function<int(TdmovkSys &)> &Work)
{
    TdmovkSys module;
    const int result = module.Init(ConnIniFile, QString(), QString());
    return result == 0 ? Work(module) : result;
}
