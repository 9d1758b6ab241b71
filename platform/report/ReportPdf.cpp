#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDocument.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int PdfResolution = 300;

} // namespace

bool writeReportPdf(const ReportDocument &Document, const QString &FileName)
{
    bool written = false;
    {
        QPdfWriter writer(FileName);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(Document.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(), QPageLayout::Millimeter));
        QPainter painter;
        written = paintReportPages(painter, writer, Document);
    }
    if (!written)
        QFile::remove(FileName);
    return written && QFile::exists(FileName);
}
