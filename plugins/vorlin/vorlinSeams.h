#pragma once

// The places where the processing meets parts of the plug-in that are not built here: the import wizard, the
// number formats of the masked edit and the report runner with the document library. Each is a hook with a
// default; a test or a later unit installs its own and gets the previous one back.

#include <QString>

#include <functional>

class TovkCustomConnection;

namespace vorlin {

// The import wizard shown modally for the staged establishment D_BTS_ID; true when the user confirmed.
// Default: confirmed, the package's own proposals stand.
using WizardHook = std::function<bool(TovkCustomConnection *Connection, const QString &D_BTS_ID)>;
WizardHook setWizardHook(WizardHook Hook);
bool showWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID);

// The next number of the number format of Kind and SKZ, with the community macros D0101_GKZ5, D0101_GKZ45 and
// D0101_KFZ set; Defined false when no format is defined. Default: no format defined.
using NumberFormatHook
    = std::function<QString(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)>;
NumberFormatHook setNumberFormatHook(NumberFormatHook Hook);
QString nextFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined);

// Prints the stored report for the notice into File (a PDF) and files it with the document library; the new
// document's id, empty when nothing was filed. Default: nothing filed.
struct ReportFiling {
    TovkCustomConnection *Connection = nullptr;
    QString D0101_ID;
    QString UsecaseID;
    QString Title;
    QString File;
};
using ReportHook = std::function<QString(const ReportFiling &Filing)>;
ReportHook setReportHook(ReportHook Hook);
QString fileReport(const ReportFiling &Filing);

} // namespace vorlin
