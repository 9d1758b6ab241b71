/*
 * Paints a laid-out report through QPdfWriter into the temporary file that replaceFileByWriter
 * names; the routine given to it answers with an empty string for success or else with the error's
 * text.
 */
#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDocument.h"
#include "platform/win/winReplaceFile.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int PdfResolution = 300;

} // namespace

bool writeReportPdf(const ReportDocument &Document, const QString &FileName)
{
    return replaceFileByWriter(FileName, [&Document](const QString &temp) {
        // QPdfWriter reports no write error of its own: it writes to a file of ours, whose error tells.
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly))
            return file.errorString();
        bool written = false;
        {
            // Painter and writer are gone before the file is checked, so that what they write at
            // their end is covered too.
            QPdfWriter writer(&file);
            writer.setResolution(PdfResolution);
            QPainter painter;
            written = paintReportPages(painter, writer, Document);
        }
        if (!file.flush() || file.error() != QFileDevice::NoError)
            return file.errorString();
        file.close();
        return written && file.size() > 0 ? QString() : QStringLiteral("PDF nicht geschrieben");
    }).ok();
}
