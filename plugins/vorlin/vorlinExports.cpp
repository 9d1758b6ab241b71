// The exports of libvorlin.so besides CompileInfo and getCompVersion, which come with the data layer: the plug-in
// call Execute and the two calls the loader makes after loading and before unloading the library.

#include "lib/controls/ovkMemoDialog.h"
#include "lib/editors/ShowExportDialog.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "lib/filters/ovkFilterDialog.h"
#include "lib/plugin/ovkDllHandler.h"
#include "lib/selection/LoginDialogs.h"
#include "lib/selection/MatchDlg.h"
#include "plugins/vorlin/CatalogueMatchDialog.h"
#include "plugins/vorlin/Tfrm_Vorlin.h"
#include "plugins/vorlin/dmovkBTR.h"
#include "plugins/vorlin/vorlinSeams.h"

#define VORLIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TovkDllHandler &handler()
{
    static TovkDllHandler instance;
    return instance;
}

} // namespace

VORLIN_EXPORT bool Execute(IInterface *AIntf, const char16_t *AParams)
{
    // The library has its own copy of the framework: its text windows, editors and selection dialog are installed
    // here, once, and with them the wizard's window and its catalogue selections.
    static const bool dialogs = (installTextDialogs(), InstallExportDialog(), InstallMemoEditor(), installMatchDialog(),
        installFilterDialog(), installLoginDialogs(), installCatalogueMatcher(matchCatalogueInDialog),
        vorlin::setWizardHook(showVorlinWizard), true);
    Q_UNUSED(dialogs);
    return ExecutePlugIn(handler(), moduleClassOf<TdmovkBTR>(), AIntf, AParams);
}

// Nothing to set up or tear down: the widgets need no library-wide state.
VORLIN_EXPORT void dxInitialize() { }

VORLIN_EXPORT void dxFinalize() { }
