/*
 * Opens or prints a document for the user, either through the Word and Excel functions or through
 * the desktop's shell. The entry function sets the file attribute, refuses disallowed types and
 * then picks the route from a setting and the extension. Asking first and the waiting notice are
 * handled here for the shell route, while the office functions get the wait flag as an argument.
 */
#include "lib/files/OpenExportedFile.h"

#include "lib/data/GloParams.h"
#include "lib/files/DocumentTypes.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkOffice.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"

namespace {

QString waitNotice(const QString &fileName, bool readOnly)
{
    if (readOnly) {
        return QStringLiteral("Das Dokument ") + fileName + QStringLiteral(" wurde zur Ansicht geöffnet. ") + CRLF
            + CRLF + QStringLiteral("Wenn Sie fertig sind, betätigen Sie bitte <OK>. ")
            + QStringLiteral("Das Dokument wird in diesem Format NICHT automatisch geschlossen.");
    }
    return QStringLiteral("Das Dokument ") + fileName + QStringLiteral(" wurde zum Bearbeiten geöffnet. ") + CRLF + CRLF
        + QStringLiteral("Wenn Sie die Bearbeitung beendet haben, betätigen Sie bitte <OK>. ")
        + QStringLiteral("Das Dokument wird in diesem Format NICHT automatisch gespeichert und geschlossen.");
}

bool openThroughShell(const QString &fileName, bool readOnly, bool ask, bool print, bool wait)
{
    // The question comes before the start, so a No leaves nothing running and returns the same
    // false as a failed start.
    if (ask
        && !AskYesNo(QStringLiteral("Wollen Sie das Dokument ") + fileName + QStringLiteral(" jetzt ")
            + (print ? QStringLiteral("drucken") : QStringLiteral("öffnen")) + QStringLiteral("?")))
        return false;
    if (ShellExecuteProcess(fileName, print ? QStringLiteral("print") : QString(), QString(), SW_SHOWNORMAL) < 0)
        return false;
    // The shell route has no other sign that the user is done, so the OK on this notice is what
    // lets the caller go on.
    if (wait)
        ShowInfo(waitNotice(fileName, readOnly));
    return true;
}

} // namespace

bool openExportedFile(const QString &FileName, bool bReadOnly, bool bAsk, bool bPrint, const QString &Printer,
    int Copies, bool QuitApp, bool bWait)
{
    try {
        // This comes before the type check, so a file that is refused below has already been made
        // read-only.
        if (bReadOnly)
            FileSetReadOnly(FileName);
        if (!isOpenableDocument(FileName)) {
            ShowError(notADocumentText(FileName));
            return false;
        }
        const QString ext = GetFileExtNoDot(FileName);
        // With any other value, Word and Excel files take the shell route as well.
        if (gloInt(QStringLiteral("WordApplication")) == 1) {
            if (IsWordFileExt(ext) || ext.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0) {
                return WordOpenDocument(
                    FileName, Printer, bPrint, !bPrint, Copies, bWait, bReadOnly, false, QuitApp, false, false, true);
            }
            if (IsExcelFileExt(ext)) {
                return ExcelOpenWorkbook(
                    FileName, Printer, bPrint, !bPrint, Copies, bWait, bReadOnly, false, QuitApp, false, false, true);
            }
        }
        return openThroughShell(FileName, bReadOnly, bAsk, bPrint, bWait);
    } catch (const Exception &e) {
        ShowExceptionAtMakerSite(e);
        return false;
    }
}
