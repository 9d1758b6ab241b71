#pragma once

// The places where the processing meets other parts of the plug-in and the framework: the import wizard, the
// number formats of the masked edit, and the report runner with the document library. Each is a hook with a
// default; a test or a later unit installs its own and gets the previous one back.

#include <QString>

#include <functional>

class TovkCustomConnection;

namespace vorlin {

// The import wizard shown modally for the staged establishment D_BTS_ID; true when the user confirmed.
// Default: the stand-in of WizardStandIn.h.
using WizardHook = std::function<bool(TovkCustomConnection *Connection, const QString &D_BTS_ID)>;
WizardHook setWizardHook(WizardHook Hook);
bool showWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID);

// The next number of the number format of Kind and SKZ, with the community macros D0101_GKZ5, D0101_GKZ45 and
// D0101_KFZ set; Defined false when no format is defined. Default: the format on a mask edit (MaskNumberFormats.h).
using NumberFormatHook
    = std::function<QString(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)>;
NumberFormatHook setNumberFormatHook(NumberFormatHook Hook);
QString nextFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined);

// Runs the stored report ReportSID on an invisible form and prints it into File as a PDF; the report's data sets
// find the notice by the global parameter GloMain_ID. Default: the stored report's runner (StoredReportPdf.h).
using ReportPrintHook
    = std::function<void(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File)>;
ReportPrintHook setReportPrintHook(ReportPrintHook Hook);
void printReport(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File);

// The notice's report as a document of the register establishment D0101_ID (the document library's add_D0303);
// the new document's id, empty when none was added. Default: the document library (DmsDocument.h).
struct NoticeDocument {
    TovkCustomConnection *Connection = nullptr;
    QString D0101_ID;
    QString ReportSID;
    QString Title;
    QString File;
    QString UsecaseID;
};
using DocumentHook = std::function<QString(const NoticeDocument &Document)>;
DocumentHook setDocumentHook(DocumentHook Hook);
QString addDocument(const NoticeDocument &Document);

} // namespace vorlin
