/*
 * Prints a stored report to a file: initialising, printing and the file check run in that order,
 * and the first failure ends it.
 */
#include "plugins/vorlin/StoredReportPdf.h"

#include "plugins/vorlin/ovkReportEmbedded.h"

#include <QFile>
#include <QWidget>

bool printStoredReportPdf(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    TovkReport_embedded report(&form, Connection, panel, ReportSID);
    return report.ReportInit(false) && report.PrintToPdf(File) && QFile::exists(File);
}
