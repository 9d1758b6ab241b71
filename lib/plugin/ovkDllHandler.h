#pragma once

// The frame behind a plug-in library's export Execute: for one call it installs the host's user-interaction
// service, makes the global context over the host's interface, makes the library's module (which clones the
// host's connection), makes that connection the default one, runs the module with the parameter text and tears
// all of it down again, also when something raises. Between calls no global of the call is left.

#include "lib/foundation/InterfaceBase.h"
#include "lib/plugin/ovkDllModule.h"

class TovkDllHandler {
public:
    // One per library, from load to unload. Installs what the library's data layer needs of the units above it:
    // the macro expander, the statement statistics and the lookup cache.
    TovkDllHandler();

    // The call. A host without IovkDllCallback makes it raise EIntfCastError before anything changed; what the
    // module raises reaches the caller after the teardown.
    bool Execute(TovkDllModuleClass AModuleType, IInterface *AIntf, const char16_t *AParams);
};

// The body of a library's export Execute: no exception leaves it. A raised exception is shown through the host's
// user-interaction service (on the debug channel when it offers none) and the call answers false.
bool ExecutePlugIn(
    TovkDllHandler &AHandler, TovkDllModuleClass AModuleType, IInterface *AIntf, const char16_t *AParams) noexcept;
