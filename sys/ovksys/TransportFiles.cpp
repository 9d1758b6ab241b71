/*
 * Imports transport files, choosing the way by the file's extension. TransportImportFile sends a
 * zip archive to importArchive, which unpacks it through UnzipToTempDir and passes each transport
 * file found to importOne; a trs batch goes to transportBatchCheck, trsx is refused, and any other
 * extension is treated as a single transport file. Failures come back as negative codes, with an
 * entry in the run log if there is one. The import error entries take their detail from the global
 * text GloError, so it is read right after the failed import.
 */
#include "sys/ovksys/TransportFiles.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/ovkProtokoll.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportImport.h"
#include "platform/core/LineBreak.h"
#include "platform/win/winTempFiles.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Prot may be null; the caller then learns of the failure from the return code alone.
void logError(TovkProtokoll *Prot, const QString &Code, const QString &Text, const QString &Info1,
    const QString &Info2 = QString())
{
    if (Prot)
        Prot->LogError(Code, Text, Info1, Info2);
}

// The files of the unpacked archive that match Mask, in its folders as well, ordered by their path in it.
QStringList unpackedFiles(const QString &Dir, const QString &Mask)
{
    QStringList files;
    QDirIterator it(Dir, { Mask }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order, so sorting makes the import order repeatable.
    // Names compare character by character without case: "a10.trp" comes before "A2.trp", so
    // numbered files need leading zeros to run in numeric order.
    std::sort(files.begin(), files.end(),
        [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return files;
}

bool importOne(TovkCustomConnection *Connection, TovkProtokoll *Prot, const QString &FileName, int ImportMode)
{
    return TransportImport(Connection, Prot, FileName, ImportMode, nullptr, true, nullptr, false, false, QString());
}

int importArchive(TovkCustomConnection *Connection, TovkProtokoll *Prot, const QString &ZipFile, int ImportMode)
{
    const QString base = privateTempFolder();
    // The folder and its contents are removed when dir goes out of scope, on every return below;
    // the unpacked files must not be used after that.
    QTemporaryDir dir(base + QStringLiteral("/trpzipXXXXXX"));
    // An empty base would put the template directly under the root directory, so it is refused
    // even if that folder could be made.
    if (base.isEmpty() || !dir.isValid()) {
        logError(Prot, QStringLiteral("TRANSIMP_TEMPDIR"),
            QStringLiteral("TransportImport: Temp-Verzeichnis kann nicht angelegt werden"), dir.path());
        return -12;
    }
    if (!UnzipToTempDir(ZipFile, dir.path(), QStringLiteral("*.trp"))) {
        logError(
            Prot, QStringLiteral("TRANSIMP_UNZIP"), QStringLiteral("Fehler beim Entpacken der ZIP-Datei"), ZipFile);
        return -12;
    }
    // An archive holding only md5 files passes the unpacking step, gives this loop nothing to do
    // and ends with 0.
    for (const QString &file : unpackedFiles(dir.path(), QStringLiteral("*.trp"))) {
        // The first failure ends the import: later files are not tried, and nothing here takes
        // back the earlier ones. The entry names the archive, not the file inside it.
        if (!importOne(Connection, Prot, file, ImportMode)) {
            logError(Prot, QStringLiteral("TRANSIMP_ERR"), QStringLiteral("Fehler beim TransportImoprt"), ZipFile,
                gloText(QStringLiteral("GloError")));
            return -25;
        }
    }
    return 0;
}

} // namespace

bool UnzipToTempDir(const QString &ZipFile, const QString &Dir, const QString &Mask)
{
    if (!QFileInfo::exists(ZipFile))
        return false;
    const QString failed
        = QStringLiteral("Beim Entpacken von ") + ZipFile + QStringLiteral(" traten Fehler auf.") + CRLF;
    const ZipOutcome outcome = zipExtractAll(ZipFile, Dir);
    // An archive that opens without error but has no entries gets its own message, since
    // outcome.error would have nothing to tell.
    if (outcome.error.isEmpty() && outcome.entries == 0) {
        ShowError(failed + QStringLiteral("(Die Archivdatei ist leer)"));
        return false;
    }
    QStringList extracted;
    // After an extraction error the list stays empty, so the test below catches both that case and
    // an archive without a matching file.
    if (outcome.error.isEmpty())
        extracted = unpackedFiles(Dir, Mask) + unpackedFiles(Dir, QStringLiteral("*.md5"));
    if (extracted.isEmpty()) {
        ShowError(failed + u'(' + outcome.error + u')');
        return false;
    }
    return true;
}

int TransportImportFile(
    TovkCustomConnection *Connection, TovkProtokoll *Protokoll, const QString &FileName, bool bFlag, int ImportMode)
{
    Q_UNUSED(bFlag);
    if (!QFileInfo::exists(FileName)) {
        logError(Protokoll, QStringLiteral("TRANSIMP_FILE_NEXIST"),
            QStringLiteral("TransportImport-Datei existiert nicht"), FileName);
        return -11;
    }
    // Trimming and lower case serve only the choice of the way: "A.ZIP " counts as zip, while
    // FileName itself is passed on unchanged.
    const QString extension = QFileInfo(FileName.trimmed()).suffix().toLower();
    if (extension == QLatin1String("zip"))
        return importArchive(Connection, Protokoll, FileName, ImportMode);
    if (extension == QLatin1String("trs")) {
        if (transportBatchCheck(nullptr, Connection, Protokoll, nullptr, FileName, true, false, false, false, false,
                false, 3, false, QString()))
            return 0;
        logError(Protokoll, QStringLiteral("TRANSIMP_TRS_ERR"),
            QStringLiteral("Fehler beim TransportImport der Stapeldatei"), FileName);
        return -22;
    }
    if (extension == QLatin1String("trsx")) {
        logError(Protokoll, QStringLiteral("TRANSIMP_TRSX"),
            QStringLiteral("TransportImport: TRSX-Stapeldateien werden nicht unterstützt"), FileName);
        return -23;
    }
    if (importOne(Connection, Protokoll, FileName, ImportMode))
        return 0;
    logError(Protokoll, QStringLiteral("TRANSIMP_ERR"), QStringLiteral("Fehler beim TransportImoprt"), FileName,
        gloText(QStringLiteral("GloError")));
    return -25;
}
