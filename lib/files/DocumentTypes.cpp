#include "lib/files/DocumentTypes.h"

#include "platform/win/winShell.h"

#include <QFileInfo>

namespace {

// Documents, pictures and archives; no scripts, programs, links or office files that carry macros.
const char *const DocumentExtensions[] = {
    "pdf", "txt", "csv", "log", "xml", "htm", "html", "rtf", "md5", "eml", // text and mail
    "doc", "docx", "odt", "xls", "xlsx", "ods", "ppt", "pptx", "odp", // office documents
    "jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", // pictures
    "zip", // archives
    "trp", // the transport files that a transport export writes
};

} // namespace

bool isOpenableDocument(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Execute bits alone do not refuse: every file on a Windows share shows them.
    if (!info.isFile() || info.isSymLink() || (info.isExecutable() && isProgramFile(fileName)))
        return false;
    const QString extension = info.suffix();
    for (const char *allowed : DocumentExtensions) {
        if (extension.compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString notADocumentText(const QString &fileName)
{
    return QStringLiteral("Die Datei ") + fileName + QStringLiteral(" ist kein Dokument und wird nicht geöffnet.");
}
