#pragma once

// A laid-out report written as a PDF file, without any dialog.

#include <QString>

struct ReportDocument;

// True when the file was written whole. It is written beside the target and replaces it only then: a failed write
// leaves an older file of the name as it was and nothing behind.
bool writeReportPdf(const ReportDocument &Document, const QString &FileName);
