#include "apps/screens/ScreensVorlin.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/FormSettings.h"
#include "lib/data/ovkDBConnect.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

void screenDistrictDialog(ScreenShot &Shot)
{
    Tfrm_vorlin_ueb_bezirk dialog;
    formSetConnection(&dialog, GetDefaultConnection());
    dialog.Init(3);
    Shot.take(&dialog);
}
