#include "plugins/vorlin/vorlinSeams.h"

#include <utility>

namespace vorlin {

namespace {

WizardHook &wizardHook()
{
    static WizardHook hook;
    return hook;
}

NumberFormatHook &numberFormatHook()
{
    static NumberFormatHook hook;
    return hook;
}

ReportHook &reportHook()
{
    static ReportHook hook;
    return hook;
}

} // namespace

WizardHook setWizardHook(WizardHook Hook)
{
    return std::exchange(wizardHook(), std::move(Hook));
}

bool showWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID)
{
    return wizardHook() ? wizardHook()(Connection, D_BTS_ID) : true;
}

NumberFormatHook setNumberFormatHook(NumberFormatHook Hook)
{
    return std::exchange(numberFormatHook(), std::move(Hook));
}

QString nextFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)
{
    Defined = false;
    return numberFormatHook() ? numberFormatHook()(Connection, Kind, SKZ, Defined) : QString();
}

ReportHook setReportHook(ReportHook Hook)
{
    return std::exchange(reportHook(), std::move(Hook));
}

QString fileReport(const ReportFiling &Filing)
{
    return reportHook() ? reportHook()(Filing) : QString();
}

} // namespace vorlin
