#include "plugins/vorlin/vorlinSeams.h"

#include "plugins/vorlin/DmsDocument.h"
#include "plugins/vorlin/StoredReportPdf.h"
#include "plugins/vorlin/WizardStandIn.h"

#include <utility>

namespace vorlin {

namespace {

// The installed hook of a kind; the four kinds have different signatures, so each type names one hook.
template <typename Hook> Hook &installed()
{
    static Hook hook;
    return hook;
}

} // namespace

WizardHook setWizardHook(WizardHook Hook)
{
    return std::exchange(installed<WizardHook>(), std::move(Hook));
}

bool showWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID)
{
    return installed<WizardHook>() ? installed<WizardHook>()(Connection, D_BTS_ID)
                                   : wizardStandIn(Connection, D_BTS_ID);
}

NumberFormatHook setNumberFormatHook(NumberFormatHook Hook)
{
    return std::exchange(installed<NumberFormatHook>(), std::move(Hook));
}

QString nextFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)
{
    Defined = false;
    return installed<NumberFormatHook>() ? installed<NumberFormatHook>()(Connection, Kind, SKZ, Defined) : QString();
}

ReportPrintHook setReportPrintHook(ReportPrintHook Hook)
{
    return std::exchange(installed<ReportPrintHook>(), std::move(Hook));
}

void printReport(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File)
{
    if (installed<ReportPrintHook>())
        installed<ReportPrintHook>()(Connection, ReportSID, File);
    else
        printStoredReportPdf(Connection, ReportSID, File);
}

DocumentHook setDocumentHook(DocumentHook Hook)
{
    return std::exchange(installed<DocumentHook>(), std::move(Hook));
}

QString addDocument(const NoticeDocument &Document)
{
    if (installed<DocumentHook>())
        return installed<DocumentHook>()(Document);
    return addNoticeDocumentToDms(
        Document.Connection, Document.D0101_ID, Document.ReportSID, Document.Title, Document.File, Document.UsecaseID);
}

} // namespace vorlin
