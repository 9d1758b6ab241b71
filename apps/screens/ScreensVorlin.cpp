#include "apps/screens/ScreensVorlin.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/FormSettings.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchDlg.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "plugins/vorlin/CatalogueMatchDialog.h"
#include "plugins/vorlin/Tfrm_Vorlin.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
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

// The clerk's pick in the selection dialog that the next step opens, as a clerk makes it: the first row, and OK.
void pickFirstRowOfNextSelection()
{
    QTimer::singleShot(0, [] {
        TfrmMatchDlg *dialog = sharedMatchDialog();
        if (!dialog || !dialog->isVisible())
            return;
        dialog->dsMatch->first();
        dialog->btnOK->click();
    });
}

// The wizard for the demo notice, reached as a clerk goes there with the rights of the host's settings: on the
// business types page the first department is chosen, on the districts page its district through the selection
// dialog of the shipped definition. At the page (or at the summary, should the page not come) AtPage works on it.
void onWizardPage(WizardPage Page, const std::function<void(Tfrm_Vorlin &)> &AtPage)
{
    const CatalogueMatcher before = installCatalogueMatcher(matchCatalogueInDialog);
    // The shared selection dialog goes with the wizard, as at the end of a plug-in call, not after the application.
    const auto restore = qScopeGuard([&before] {
        FreeMatchDialog();
        installCatalogueMatcher(before);
    });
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
        if (form.currentPage() == WizardPage::tsUeberwachungsbezirk && Page != WizardPage::tsUeberwachungsbezirk) {
            pickFirstRowOfNextSelection();
            form.gridUBezirk->EditEntry();
        }
        if (form.currentPage() == Page || form.currentPage() == WizardPage::tsZusammenfassung)
            break;
        form.btnAhead1->click();
    }
    if (Page == WizardPage::tsUeberwachungsbezirk && form.currentPage() == Page) {
        pickFirstRowOfNextSelection();
        form.gridUBezirk->EditEntry();
    }
    AtPage(form);
}

void screenWizardPage(ScreenShot &Shot, WizardPage Page)
{
    onWizardPage(Page, [&Shot](Tfrm_Vorlin &Form) { Shot.take(&Form); });
}

// The selection dialog that the grid's edit command opens on the page, as the shipped definition shows it.
void screenWizardSelection(ScreenShot &Shot, WizardPage Page, TovkDBGrid *Tfrm_Vorlin::*Grid)
{
    onWizardPage(Page, [&Shot, Page, Grid](Tfrm_Vorlin &Form) {
        // A database without the demo notice has no such page: the window shows what it has instead.
        if (Form.currentPage() != Page)
            Shot.take(&Form);
        else
            Shot.takeModal([&Form, Grid] { (Form.*Grid)->EditEntry(); });
    });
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
void screenWizardBusinessTypeSelection(ScreenShot &Shot)
{
    screenWizardSelection(Shot, WizardPage::tsBA, &Tfrm_Vorlin::gridBA);
}
void screenWizardDistrictSelection(ScreenShot &Shot)
{
    screenWizardSelection(Shot, WizardPage::tsUeberwachungsbezirk, &Tfrm_Vorlin::gridUBezirk);
}
