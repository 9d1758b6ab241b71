/*
 * Shows a stored report embedded in a window, for a notice found in the demo data. The notice's id
 * is passed through the global parameter GloMain_ID, so it is set before the report is created and
 * restored on leaving.
 */
#include "apps/screens/ScreensReport.h"

#include "apps/screens/ScreenShot.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/ovkReportEmbedded.h"

#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString NoticeReportSID = QStringLiteral("18942001");

// The use case of an open demo notice, which the notice report shows.
QString demoUsecase()
{
    const auto work = newThrowAwayDataSource(GetDefaultConnection(), QStringLiteral("p0"), true);
    // The lowest id is taken, so the same data gives the same notice; without a hit the result is
    // an empty string.
    return data_request_found(work.get(),
               QStringLiteral("SELECT uc.id FROM ein_d_usecase uc WHERE uc.deleted = 0 "
                              "AND uc.usecase IN ('ANMELD_BTR', 'ANMELD_BS') ORDER BY uc.id LIMIT 1"),
               QStringLiteral("Demo-Gewerbemeldung"), true)
        ? work->asString(QStringLiteral("id"))
        : QString();
}

} // namespace

void screenReportPreview(ScreenShot &Shot)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Gewerbemeldung"));
    form.resize(900, 1000);
    auto *panel = new QWidget(&form);
    (new QVBoxLayout(&form))->addWidget(panel);
    const QString before = gloText(QStringLiteral("GloMain_ID"));
    // Set up before the parameter changes, so the old value returns on every way out.
    const auto restore = qScopeGuard([&before] { setGloText(QStringLiteral("GloMain_ID"), before); });
    setGloText(QStringLiteral("GloMain_ID"), demoUsecase());
    {
        TovkReport_embedded report(&form, GetDefaultConnection(), panel, NoticeReportSID);
        // If the report cannot be initialised, no picture is taken.
        if (report.ReportInit(true)) {
            report.ShowToolbar(true);
            report.SetZoomMode(1);
            form.show();
            report.Print();
            Shot.take(&form);
        }
    }
}
