#pragma once

// A stored report printed into a PDF file on an invisible form, as the import files its notice reports.

#include <QString>

class TovkCustomConnection;

// Runs the stored report ReportSID without preview into File; true when the file exists afterwards.
bool printStoredReportPdf(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File);
