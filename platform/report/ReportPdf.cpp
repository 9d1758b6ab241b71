#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDocument.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int PdfResolution = 300;

bool paintAll(const ReportDocument &Document, QPdfWriter &Writer)
{
    QPainter painter;
    if (!painter.begin(&Writer))
        return false;
    for (int i = 0; i < Document.pages.size(); ++i) {
        if (i > 0 && !Writer.newPage())
            return false;
        paintReportPage(painter, Document, i);
    }
    return painter.end();
}

} // namespace

bool writeReportPdf(const ReportDocument &Document, const QString &FileName)
{
    bool written = false;
    {
        QPdfWriter writer(FileName);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(Document.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(), QPageLayout::Millimeter));
        written = paintAll(Document, writer);
    }
    if (!written)
        QFile::remove(FileName);
    return written && QFile::exists(FileName);
}
