/*
 * Picks one closing step for a written export file, testing the flags in the order open, mail,
 * zip, tell; the first that fits ends the call.
 */
#include "lib/files/ExportFinish.h"

#include "lib/files/DocumentTypes.h"
#include "lib/files/MailFiles.h"
#include "lib/files/ZipFiles.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"

namespace {

QString createdText(const QString &fileName)
{
    return QStringLiteral("Die Datei ") + fileName + QStringLiteral(" wurde erstellt.");
}

} // namespace

bool finishExportFile(const QString &FileName, bool bOpen, bool bZip, bool bMail, bool bTell)
{
    if (!(bTell ? CheckFileExists(FileName) : FileExists(FileName)))
        return false;
    // Opening wins over bZip and bMail. A refused file type is reported but still counts as
    // success, since the export itself exists.
    if (bOpen) {
        if (isOpenableDocument(FileName))
            ShellOpen(FileName);
        else
            ShowError(notADocumentText(FileName));
        return true;
    }
    if (bZip && bMail) {
        return SendFileAsEMail(
            FileName, createdText(FileName), bTell, true, QString(), QString(), QString(), QString(), QString(), true);
    }
    if (bZip) {
        QString archiveName = FileName;
        // zipFiles puts the archive's name into archiveName, so the message names the file that is
        // left.
        const bool zipped = zipFiles(archiveName, false, true, true, true, false, QString());
        if (zipped && bTell)
            ShowInfo(createdText(archiveName));
        return zipped;
    }
    if (bTell)
        ShowInfo(createdText(FileName));
    return true;
}
