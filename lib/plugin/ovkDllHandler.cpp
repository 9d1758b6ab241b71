#include "lib/plugin/ovkDllHandler.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/dialogs/ReconcileDlg.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/CacheHooks.h"
#include "lib/macros/MacroHooks.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/runlog/SqlStatistics.h"
#include "platform/core/Exception.h"

#include <memory>

namespace {

// Steps that end a call, as far as its objects exist; nothing of the call stays behind.
struct CallTeardown {
    std::unique_ptr<TovkDllModule> module;

    ~CallTeardown()
    {
        try {
            callFreeMatchDialog();
        } catch (...) {
            // The teardown goes on: a failed release must not leave the call's globals set.
        }
        module.reset();
        SetDefaultConnection(nullptr);
        SetGlobalCacheControl(nullptr);
        GlobalContext.reset();
        ClearIOService();
    }
};

void installHostService(IInterface *AIntf)
{
    const InterfacePtr<IovkDllCallbackIO> io = queryInterface<IovkDllCallbackIO>(AIntf);
    if (!io)
        return;
    InterfacePtr<IovkIOService> service;
    io->GetIOService(service);
    if (service)
        SetIOService(service.get());
}

// The message is copied: a text of the library's own literals would vanish with the library, while the host may
// keep what it is shown.
void showOnHost(IInterface *AIntf, const QString &AText)
{
    const QString AMessage(AText.constData(), AText.size());
    InterfacePtr<IovkIOService> service;
    if (const InterfacePtr<IovkDllCallbackIO> io = queryInterface<IovkDllCallbackIO>(AIntf))
        io->GetIOService(service);
    if (service)
        service->Error(AMessage, QString(), QStringLiteral("Execute"), nullptr, false);
    else
        WriteLogLine(AMessage, QStringLiteral("ERROR"));
}

} // namespace

TovkDllHandler::TovkDllHandler()
{
    installMacroHooks();
    installSqlStatistics();
    installLookupCacheHooks();
    installReconcileDialog();
}

bool TovkDllHandler::Execute(TovkDllModuleClass AModuleType, IInterface *AIntf, const char16_t *AParams)
{
    const InterfacePtr<IovkDllCallback> callback = interfaceCast<IovkDllCallback>(AIntf);
    // One application object serves the whole process, so the host's windows own the plug-in's already; the
    // call only takes the host's answer as the protocol asks.
    callback->GetApplication();
    CallTeardown teardown;
    installHostService(AIntf);
    GlobalContext = std::make_unique<TovkContext>(AIntf);
    teardown.module.reset(AModuleType());
    SetDefaultConnection(teardown.module->Connection());
    return teardown.module->Execute(QString::fromUtf16(AParams));
}

bool ExecutePlugIn(
    TovkDllHandler &AHandler, TovkDllModuleClass AModuleType, IInterface *AIntf, const char16_t *AParams) noexcept
{
    try {
        try {
            return AHandler.Execute(AModuleType, AIntf, AParams);
        } catch (const Exception &E) {
            showOnHost(AIntf, E.message());
        } catch (const std::exception &E) {
            showOnHost(AIntf, QString::fromLocal8Bit(E.what()));
        }
    } catch (...) {
        // Nothing more can be told; the answer false says it failed.
    }
    return false;
}
