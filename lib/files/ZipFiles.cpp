/*
 * Packs files into zip archives and unpacks them, turning the zip component's outcome into
 * messages, log entries and a true or false. The packing functions differ in how they choose the
 * files and the archive's name and then meet in packFiles. Unpacking to a single target file first
 * looks at the entry names and then either moves the file as it is or goes through unzipArchive in
 * a folder of its own. Where a file name is passed by reference, it changes only after success.
 */
#include "lib/files/ZipFiles.h"

#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/Directories.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/LineBreak.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>

namespace {

const QString LogCode = QStringLiteral("ZIP");

void logWarn(const QString &message, const QString &info1, const QString &info2 = QString())
{
    if (GlobalContext)
        GlobalContext->LogWarn(LogCode, message, info1, info2);
}

void logError(const QString &message, const QString &info1, const QString &info2 = QString())
{
    if (GlobalContext)
        GlobalContext->LogError(LogCode, message, info1, info2);
}

// A message-only progress level while in scope.
class ProgressScope {
public:
    // Without show the pointer stays null and close does nothing, so callers need no test of their
    // own.
    ProgressScope(bool show, const QString &caption, const QString &message)
        : m_dialog(show ? progressStartSimple(nullptr, caption, message, false) : nullptr)
    {
    }
    // Closes the window on early returns and on exceptions too. Copying is ruled out below because
    // two scopes would then close the same window.
    ~ProgressScope() { close(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void close()
    {
        if (m_dialog)
            m_dialog->close();
        // Clearing the pointer makes a second close harmless: packFiles closes early, and the
        // destructor calls close again.
        m_dialog = nullptr;
    }

private:
    TfrmProgressDlg *m_dialog;
};

void report(const TZipMessageEvent &onMessage, const QString &error)
{
    // Calling an empty std::function throws, and the handler is empty by default in the public
    // functions.
    if (onMessage && !error.isEmpty())
        onMessage(error);
}

// My File.txt in its folder: My_File_txt.zip.
QString archiveNameFor(const QString &fileName)
{
    QString name = GetFileName(fileName);
    // The dots are replaced before .zip is appended, otherwise its own dot would be turned into
    // "_" as well. Different files can share an archive name: a.b.txt and a_b.txt both give
    // a_b_txt.zip.
    name.replace(u'.', u'_');
    name += QStringLiteral(".zip");
    name.replace(u' ', u'_');
    return GetFileDir(fileName) + name;
}

QStringList matchingFiles(const QString &fileMask)
{
    const QString dir = GetFileDir(fileMask);
    QStringList names;
    ListFiles(GetFileName(fileMask), dir, names);
    QStringList files;
    // The listing is joined with the folder here because packFiles needs names it can open.
    for (const QString &name : names)
        files.append(dir + name);
    return files;
}

void ensureArchiveFolder(const QString &archiveName)
{
    const QString folder = GetFileDir(archiveName);
    // A failure is only logged; packing goes on, and its outcome decides what the caller gets.
    if (!folder.isEmpty() && !EnsureDirectory(folder, false, true))
        logWarn(QStringLiteral("zipFiles: makeDir failed"), LastWinErrorText(), folder);
}

// A new folder below the user's private temporary folder; empty when none can be made.
QString newPrivateFolder(const QString &prefix)
{
    const QString base = GetTempDir();
    if (base.isEmpty())
        return QString();
    // mkdtemp needs the six X at the end and overwrites them in place, hence the writable byte
    // array. It creates the folder with access for the owner only, and the slash added below lets
    // callers append a file name directly.
    QByteArray name = QFile::encodeName(base + prefix + QStringLiteral("-XXXXXX"));
    return mkdtemp(name.data()) ? QFile::decodeName(name) + u'/' : QString();
}

// Packs exactly the files given (their names are never patterns) into the archive, with the side file of a single
// file when bWithMd5 and one exists.
bool packFiles(QStringList files, const QString &archiveName, bool bShowMsg, bool bProgress, bool bWithMd5,
    bool bEncrypt, const QString &password, const TZipMessageEvent &onMessage)
{
    ProgressScope progress(
        bProgress, QStringLiteral("Datei komprimieren"), QStringLiteral("nach ") + archiveName + QStringLiteral("..."));
    ensureArchiveFolder(archiveName);
    // The side file joins the list and so counts in the check below: one file with its side file
    // needs a count of 2. With several files no side file is added here.
    if (bWithMd5 && files.size() == 1 && FileExists(md5FileName(files.first())))
        files.append(md5FileName(files.first()));
    const ZipOutcome outcome = zipAddFiles(archiveName, files, bEncrypt ? password : QString());
    // Closed by hand so that the window is gone before a message appears.
    progress.close();
    report(onMessage, outcome.error);
    // A count below the number of files is a failure even without an error text, for example 2 of
    // 3.
    if (!outcome.error.isEmpty() || outcome.count != files.size()) {
        ShowError(QStringLiteral("Beim Packen von ") + archiveName + QStringLiteral(" traten Fehler auf.") + CRLF + u'('
            + outcome.error + u')');
        logError(
            QStringLiteral("Beim Packen von ") + archiveName + QStringLiteral(" traten Fehler auf"), outcome.error);
        return false;
    }
    if (bShowMsg)
        ShowInfo(QStringLiteral("Es wurden ") + QString::number(outcome.count) + u'/' + QString::number(files.size())
            + QStringLiteral(" Dateien an das Archive ") + archiveName + QStringLiteral(" angehängt."));
    return true;
}

// True tells the caller to stop. The log entry is written in either case, the message only with
// bShowMsg.
bool isMissingAndReported(const QString &fileName, bool bShowMsg)
{
    if (FileExists(fileName))
        return false;
    if (bShowMsg)
        ShowInfo(QStringLiteral("Es wurde keine Datei gefunden: ") + fileName);
    logWarn(QStringLiteral("zipFiles: Es wurde keine Datei gefunden"), fileName);
    return true;
}

} // namespace

bool zipFiles(QString &FileName, bool bShowMsg, bool bDeleteSource, bool bProgress, bool bWithMd5, bool bEncrypt,
    const QString &Password, const TZipMessageEvent &OnMessage)
{
    if (isMissingAndReported(FileName, bShowMsg))
        return false;
    const QString archiveName = archiveNameFor(FileName);
    if (!packFiles({ FileName }, archiveName, bShowMsg, bProgress, bWithMd5, bEncrypt, Password, OnMessage))
        return false;
    // The source is deleted only once packFiles has reported full success.
    if (bDeleteSource) {
        // A source that cannot be deleted is logged but does not turn the result to false, because
        // the archive is complete.
        if (!FileDelete(FileName))
            logError(QStringLiteral("Fehler beim Loeschen der Datei"), LastWinErrorText(), FileName);
        // The result is ignored, as the file may have no side file.
        if (bWithMd5)
            FileDelete(md5FileName(FileName));
    }
    // Assigned last, since the deletions above still need the source's name.
    FileName = archiveName;
    return true;
}

bool zipFiles(const QString &FileMask, const QString &ArchiveName, bool bShowMsg, bool bProgress, bool bWithMd5,
    bool bEncrypt, const QString &Password, const TZipMessageEvent &OnMessage)
{
    const QStringList files = matchingFiles(FileMask);
    // A mask that matches nothing counts as a failure, and no archive is begun.
    if (files.isEmpty()) {
        if (bShowMsg)
            ShowInfo(QStringLiteral("Es wurden keine Dateien gefunden: ") + FileMask);
        logWarn(QStringLiteral("zipFiles: keine Dateien gefunden"), FileMask, ArchiveName);
        return false;
    }
    return packFiles(files, ArchiveName, bShowMsg, bProgress, bWithMd5, bEncrypt, Password, OnMessage);
}

bool zipFileToPrivateFolder(QString &FileName, const TZipMessageEvent &OnMessage)
{
    if (isMissingAndReported(FileName, false))
        return false;
    const QString folder = newPrivateFolder(QStringLiteral("zip"));
    if (folder.isEmpty())
        return false;
    // Only the name part is kept and its folder replaced: for "My File.txt" the archive is
    // My_File_txt.zip in the new folder.
    const QString archiveName = folder + GetFileName(archiveNameFor(FileName));
    if (!packFiles({ FileName }, archiveName, false, false, false, false, QString(), OnMessage)) {
        // On failure the folder goes together with whatever was written to it, because the caller
        // never learns its name. On success FileName is the only trace of it.
        QDir(folder).removeRecursively();
        return false;
    }
    FileName = archiveName;
    return true;
}

bool unzipArchive(const QString &DestDir, const QString &ArchiveName, bool bShowMsg, bool bProgress,
    const QString &Password, const TZipMessageEvent &OnMessage)
{
    if (!FileExists(ArchiveName)) {
        if (bShowMsg)
            ShowInfo(QStringLiteral("Es wurde kein Archiv gefunden: ") + ArchiveName);
        return false;
    }
    ProgressScope progress(bProgress, QStringLiteral("Datei dekomprimieren"),
        QStringLiteral("von ") + ArchiveName + QStringLiteral("..."));
    const ZipOutcome outcome = zipExtractAll(ArchiveName, DestDir, Password);
    report(OnMessage, outcome.error);
    const QString failed
        = QStringLiteral("Beim Entpacken von ") + ArchiveName + QStringLiteral(" traten Fehler auf.") + CRLF;
    // An archive without entries has no error text, so it gets a text of its own. If only some
    // entries came out, say 3 of 5, neither warning is shown: the handler gets any error, the
    // summary reads 3/5 and the result is true.
    if (outcome.entries == 0 && outcome.error.isEmpty())
        IntWarning(failed + QStringLiteral("(Die Archivdatei ist leer)"));
    else if (outcome.count == 0 || outcome.aborted)
        IntWarning(failed + u'(' + outcome.error + u')');
    progress.close();
    if (bShowMsg)
        ShowInfo(QStringLiteral("Es wurden ") + QString::number(outcome.count) + u'/' + QString::number(outcome.entries)
            + QStringLiteral(" Dateien aus dem Archive ") + ArchiveName + QStringLiteral(" entpackt."));
    // An archive that was stopped for its size is not unpacked, whatever came out before.
    return outcome.count > 0 && !outcome.aborted;
}

bool unzipFile(const QString &TargetFile, const QString &ArchiveName, bool bShowMsg, bool bProgress,
    const TZipMessageEvent &OnMessage)
{
    QStringList names;
    QString error;
    // A failure does not end the function: a file that cannot be read as an archive goes on to the
    // plain move below.
    if (!zipEntryNames(ArchiveName, names, error)) {
        report(OnMessage, error);
        IntWarning(QStringLiteral("unzipFile: Fehler beim Ermitteln des Dateinamens: ") + error);
    }
    // Only an archive of one file is a packed file; a document that is itself an archive of several parts (an
    // office file) is the file as it was stored.
    const QString name = names.size() == 1 ? GetFileName(names.first()) : QString();
    // Here the file ArchiveName is itself moved away, whereas after unpacking an entry it stays
    // where it was.
    if (name.isEmpty())
        return FileMove(ArchiveName, TargetFile);
    // A folder of its own, so that nothing planted in a shared folder can take the entry's place.
    const QString folder = newPrivateFolder(QStringLiteral("unzip"));
    if (folder.isEmpty())
        return false;
    // The order counts: each step runs only if the one before succeeded, so TargetFile is not
    // touched unless the entry was unpacked and is found under its name.
    const bool moved = unzipArchive(folder, ArchiveName, bShowMsg, bProgress, QString(), OnMessage)
        && FileExists(folder + name) && FileMove(folder + name, TargetFile);
    // The result is held in a variable so that the folder is removed after success and failure
    // alike.
    QDir(folder).removeRecursively();
    return moved;
}
