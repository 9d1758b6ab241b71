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

ReportPrintHook &reportPrintHook()
{
    static ReportPrintHook hook;
    return hook;
}

DocumentHook &documentHook()
{
    static DocumentHook hook;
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

ReportPrintHook setReportPrintHook(ReportPrintHook Hook)
{
    return std::exchange(reportPrintHook(), std::move(Hook));
}

void printReport(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File)
{
    if (reportPrintHook())
        reportPrintHook()(Connection, ReportSID, File);
}

DocumentHook setDocumentHook(DocumentHook Hook)
{
    return std::exchange(documentHook(), std::move(Hook));
}

QString addDocument(const NoticeDocument &Document)
{
    return documentHook() ? documentHook()(Document) : QString();
}

} // namespace vorlin
