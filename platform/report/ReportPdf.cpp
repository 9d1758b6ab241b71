#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDocument.h"
#include "platform/win/winReplaceFile.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int PdfResolution = 300;

} // namespace

bool writeReportPdf(const ReportDocument &Document, const QString &FileName)
{
    return replaceFileByWriter(FileName, [&Document](const QString &temp) {
        bool written = false;
        {
            QPdfWriter writer(temp);
            writer.setResolution(PdfResolution);
            writer.setPageLayout(QPageLayout(QPageSize(Document.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
                QMarginsF(), QPageLayout::Millimeter));
            QPainter painter;
            written = paintReportPages(painter, writer, Document);
        }
        // QPdfWriter reports no write error of its own: a file that stayed empty was not written.
        return written && QFileInfo(temp).size() > 0 ? QString() : QStringLiteral("PDF nicht geschrieben");
    }).ok();
}
