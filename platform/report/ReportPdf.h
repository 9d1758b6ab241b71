#pragma once

// A laid-out report written as a PDF file, without any dialog.

#include <QString>

struct ReportDocument;

// True when the file was written whole; a failed write leaves no file behind.
bool writeReportPdf(const ReportDocument &Document, const QString &FileName);
