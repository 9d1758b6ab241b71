#include "apps/screens/ScreensVorlin.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/FormSettings.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/Tfrm_Vorlin.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include <QPushButton>

namespace {

// The demo notice the wizard shows: an open notice of an establishment, one with duplicate candidates first.
QString demoNotice()
{
    TovkCustomConnection *connection = GetDefaultConnection();
    const auto work = newThrowAwayDataSource(connection, QStringLiteral("p0"), true);
    if (data_request(connection, work.get(),
            QStringLiteral("SELECT uc.d_bts_id FROM ein_d_usecase uc WHERE uc.deleted = 0 "
                           "AND uc.usecase IN ('ANMELD_BTR', 'ANMELD_BS') ORDER BY (SELECT count(*) FROM "
                           "ein_d_usecase d WHERE d.d_bts_id = uc.d_bts_id AND d.usecase LIKE 'DUBLETTE%') DESC, "
                           "uc.d_bts_id LIMIT 1"),
            QStringLiteral("Demo-Gewerbemeldung"), {}, true)
        != 0)
        return QString();
    work->first();
    return work->eof() ? QString() : work->asString(QStringLiteral("d_bts_id"));
}

// The wizard for the demo notice, moved forward Steps times (pages the notice does not need are passed over).
void screenWizardPage(ScreenShot &Shot, int Steps)
{
    Tfrm_Vorlin form;
    formSetConnection(&form, GetDefaultConnection());
    form.ShowBTR(demoNotice());
    for (int i = 0; i < Steps && form.currentPage() != WizardPage::tsZusammenfassung; ++i)
        form.btnAhead1->click();
    Shot.take(&form);
}

} // namespace

void screenDistrictDialog(ScreenShot &Shot)
{
    Tfrm_vorlin_ueb_bezirk dialog;
    formSetConnection(&dialog, GetDefaultConnection());
    dialog.Init(3);
    Shot.take(&dialog);
}

void screenWizardStart(ScreenShot &Shot)
{
    screenWizardPage(Shot, 0);
}
void screenWizardSecond(ScreenShot &Shot)
{
    screenWizardPage(Shot, 1);
}
void screenWizardThird(ScreenShot &Shot)
{
    screenWizardPage(Shot, 2);
}
void screenWizardSummary(ScreenShot &Shot)
{
    screenWizardPage(Shot, 3);
}
