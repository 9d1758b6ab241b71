#include "plugins/vorlin/DistrictChoice.h"

#include "lib/controls/FormSettings.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/ovkIOService.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"
#include "plugins/vorlin/VorlinFormChoices.h"

#include <utility>

namespace {

DistrictChooser &installed()
{
    static DistrictChooser chooser;
    return chooser;
}

// The district dialog, modally; no district chosen is -1. Unattended nobody can answer a window: the run goes on
// with the dialog's defaults, no district and the document-management choice as the dialog offers it, where the
// installation's setting overrides the user's stored one.
DistrictChoice showDistrictDialog(TovkCustomConnection *Connection, int Count)
{
    if (IOServiceUnattended()) {
        storeDocumentChoice(documentChoiceBox(loadDocumentChoice()).checked);
        return {};
    }
    Tfrm_vorlin_ueb_bezirk dialog;
    formSetConnection(&dialog, Connection);
    dialog.Init(Count);
    const bool accepted = dialog.ShowModal() == mrOk;
    return { accepted, dialog.a0150_sid > 0 ? dialog.a0150_sid : -1 };
}

} // namespace

DistrictChooser installDistrictChooser(DistrictChooser Chooser)
{
    return std::exchange(installed(), std::move(Chooser));
}

DistrictChoice chooseDistrict(TovkCustomConnection *Connection, int Count)
{
    return installed() ? installed()(Connection, Count) : showDistrictDialog(Connection, Count);
}
