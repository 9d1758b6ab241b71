/*
 * Swaps a file for a copy in a temporary folder and later puts the worked-on copy back in its
 * place. The first function changes the caller's name to the copy's and hands out the original's;
 * the second needs exactly these two names. Both ask the same global switch, so it must not change
 * between the two calls.
 */
#include "lib/files/TempCopies.h"

#include "lib/data/GloParams.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/Directories.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "platform/core/LineBreak.h"
#include "platform/win/winTempFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString LogCode = QStringLiteral("FILE_ERR");

void logError(const QString &message, const QString &info1, const QString &info2, const QString &info3 = QString())
{
    // Without a global context the entry is dropped, and the caller still gets its false.
    if (GlobalContext)
        GlobalContext->LogError(LogCode, message, info1, info2, info3);
}

bool useTempCopies()
{
    return gloBool(QStringLiteral("GloFileIOUseTempPath"));
}

// GloTempPath, made private when it is created here; a folder that others may enter is not used.
QString copiesFolder()
{
    const QString configured = IncludeBackslash(gloText(QStringLiteral("GloTempPath")).trimmed());
    if (configured.isEmpty())
        return GetTempDir();
    if (!QFileInfo::exists(configured) && EnsureDirectory(configured, false, true))
        QFile::setPermissions(configured, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A folder that could not be created is returned too; copyIn then tries to create it again and
    // logs the failure with its reason.
    if (!QFileInfo::exists(configured) || isPrivateFolder(QFileInfo(configured).absoluteFilePath()))
        return configured;
    return GetTempDir();
}

bool copyIn(const QString &copy, const QString &original, bool mustExist)
{
    // The file already lies in the temporary folder, so it would be copied onto itself.
    if (copy == original && FileExists(copy))
        return true;
    const QString folder = GetFileDir(copy);
    if (!QFileInfo(folder).isDir() && !EnsureDirectory(folder, false, true)) {
        logError(QStringLiteral("copyFileToTempPathInit: Fehler beim Anlegen des Temp-Verzeichnisses"), folder,
            LastWinErrorText());
        return false;
    }
    // A missing original may be one that is still to be written: the caller gets the name to write
    // to, and no copy is made.
    if (!FileExists(original))
        return !mustExist;
    if (!FileCopy(original, copy)) {
        logError(QStringLiteral("copyFileToTempPathInit: Fehler beim Kopieren der Datei"), original, copy,
            LastWinErrorText());
        return false;
    }
    // The result is not checked, so a side file that cannot be copied does not make the whole call
    // fail.
    if (FileExists(md5FileName(original)))
        FileCopy(md5FileName(original), md5FileName(copy), false);
    return true;
}

} // namespace

bool copyFileToTempPathInit(QString &FileName, QString &OrigName, bool bCopy, bool bMustExist)
{
    if (!useTempCopies())
        return true;
    // Both names are changed before the copying starts, so after a failure the original's name is
    // found in OrigName and no longer in FileName.
    OrigName = FileName;
    const QString folder = copiesFolder();
    FileName = folder + GetFileName(FileName);
    // No folder for copies: the bare name would copy into, or delete from, the working folder, maybe the original's.
    if (folder.isEmpty())
        errno = ENOENT;
    else if (bCopy ? copyIn(FileName, OrigName, bMustExist) : FileDelete(FileName))
        return true;
    // Read before the calls below, which could change errno.
    const QString reason = LastWinErrorText();
    setGloText(QStringLiteral("GloError"),
        QStringLiteral("Fehler beim Erzeugen der Temporär-Datei ") + FileName + QStringLiteral(":") + CRLF + reason);
    logError(QStringLiteral("copyFileToTempPathInit: Fehler beim ")
            + (bCopy ? QStringLiteral("Kopieren") : QStringLiteral("Löschen")) + QStringLiteral(" der Datei"),
        OrigName, FileName, reason);
    return false;
}

bool copyFileFromTempPath(QString &TempFile, const QString &OrigName)
{
    if (TempFile == OrigName || !useTempCopies())
        return true;
    // The slow copying goes to a neighbour, report.doc.tmp for report.doc, so a copy that breaks
    // off leaves the original as it was. On failure TempFile still names the working copy.
    const QString transfer = OrigName + QStringLiteral(".tmp");
    if (!FileCopy(TempFile, transfer) || !FileMove(transfer, OrigName))
        return false;
    TempFile = OrigName;
    return true;
}
