#include "apps/screens/ScreensVorlin.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/FormSettings.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "plugins/vorlin/Tfrm_Vorlin.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace {

// The first row of a query of the demo data; none when the query failed or found nothing.
std::unique_ptr<TovkDatasource> firstRow(TovkCustomConnection *Connection, const QString &SQL, const QString &Caption)
{
    auto work = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
    return data_request_found(work.get(), SQL, Caption, true) ? std::move(work) : nullptr;
}

// The demo notice of the import wizard (db/demo/wizard-notice.sql gives it all the wizard shows).
const QString DemoNotice = QStringLiteral("DB00000574");

// The confirmation shows the wizard after the package's duplicate search, which writes the notice's candidates;
// a database without the demo notice has none to search for.
void searchDuplicates()
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!firstRow(connection,
            QStringLiteral("SELECT 1 v FROM ein_d_protokoll WHERE deleted = 0 AND d_bts_id = ") + sqlQuoted(DemoNotice),
            QStringLiteral("Demo-Gewerbemeldung")))
        return;
    exec_statements(connection,
        QStringLiteral("BEGIN\r vorlin.dublettenBtr(tb_bez(t_bez(%1)));\rEND;").arg(sqlQuoted(DemoNotice)), false,
        false, false, false, false, false, true);
}

// The demo user may work in every department of the catalogue and in every district of the register, as the
// office's clerk does; the session keeps the rights.
void allowDemoUser()
{
    const auto row = firstRow(GetDefaultConnection(),
        QStringLiteral("SELECT (SELECT string_agg(fb, '' ORDER BY fb) FROM vis_a0101 "
                       "         WHERE skz = 6 AND deleted = 0 AND fb IS NOT NULL) fb, "
                       "       (SELECT string_agg(DISTINCT zb, ';') FROM vis_d0101 "
                       "         WHERE zb IS NOT NULL AND deleted = 0) zb FROM dual"),
        QStringLiteral("Demo-Benutzer"));
    if (!row)
        return;
    for (const TovkFBAccess access : { faQuery, faRead, faWrite })
        GlobalContext->SetFBByCode(flMenu, access, row->asString(QStringLiteral("fb")));
    for (const TovkZBAccess access : { zaQuery, zaRead, zaWrite })
        GlobalContext->SetZBByCode(zlUser, access, row->asString(QStringLiteral("zb")));
}

// The clerk's pick in the district selection: the first district of the catalogue.
CatalogueMatchResult firstDistrict(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request)
{
    if (Request.Code != QLatin1String("A0150"))
        return {};
    const auto row
        = firstRow(Connection, QStringLiteral("SELECT sid, bez FROM vis_a0150 WHERE deleted = 0 ORDER BY sid"),
            QStringLiteral("Demo-Überwachungsbezirk"));
    if (!row)
        return {};
    return { 0,
        { { QStringLiteral("SID"), row->asInteger(QStringLiteral("sid")) },
            { QStringLiteral("BEZ"), row->asString(QStringLiteral("bez")) } } };
}

// The wizard for the demo notice on Page, reached as a clerk goes there: on the business types page the first
// department is chosen, on the districts page its district.
void screenWizardPage(ScreenShot &Shot, WizardPage Page)
{
    allowDemoUser();
    const CatalogueMatcher before = installCatalogueMatcher(firstDistrict);
    const auto restore = qScopeGuard([&before] { installCatalogueMatcher(before); });
    Tfrm_Vorlin form;
    formSetConnection(&form, GetDefaultConnection());
    searchDuplicates();
    form.ShowBTR(DemoNotice);
    // Four pages at most: a page that does not come is not waited for.
    for (int step = 0; step < 4; ++step) {
        if (form.currentPage() == WizardPage::tsBA) {
            VorlinWizard &wizard = form.wizard();
            wizard.dsA0101_06->first();
            if (!wizard.dsA0101_06->eof() && wizard.dsA0101_06->asInteger(QStringLiteral("auswahl")) == 0)
                form.gridA0101_06->EditEntry();
        }
        if (form.currentPage() == WizardPage::tsUeberwachungsbezirk)
            form.gridUBezirk->EditEntry();
        if (form.currentPage() == Page || form.currentPage() == WizardPage::tsZusammenfassung)
            break;
        form.btnAhead1->click();
    }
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

void screenWizardDuplicates(ScreenShot &Shot)
{
    screenWizardPage(Shot, WizardPage::tsBtrDub);
}
void screenWizardBusinessTypes(ScreenShot &Shot)
{
    screenWizardPage(Shot, WizardPage::tsBA);
}
void screenWizardDistricts(ScreenShot &Shot)
{
    screenWizardPage(Shot, WizardPage::tsUeberwachungsbezirk);
}
void screenWizardSummary(ScreenShot &Shot)
{
    screenWizardPage(Shot, WizardPage::tsZusammenfassung);
}
