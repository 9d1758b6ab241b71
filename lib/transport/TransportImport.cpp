#include "lib/transport/TransportImport.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/ovkProtokoll.h"
#include "lib/transport/TrpFileImport.h"
#include "lib/transport/TrpLoaderImport.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"

#include <algorithm>

namespace {

const QString checkSql = QStringLiteral("SELECT * ") + CRLF + QStringLiteral("FROM VIS_D91 ") + CRLF
    + QStringLiteral("WHERE MLEVEL = 1") + CRLF + QStringLiteral("  AND CODE = 'TRANSIMP_OK' ") + CRLF
    + QStringLiteral("  AND INFO_1 = :FILE_BASE ") + CRLF + QStringLiteral("  AND INFO_4 = :FILE_MD5 ") + CRLF;

enum class Imported { No, Yes, Failed };

QString notDone(const QString &Reason)
{
    return QStringLiteral("Der Import konnte nicht durchgeführt werden.") + CRLF + u'(' + Reason + u')';
}

// Whether the run log holds a successful import of this file: same base name, same digest.
Imported alreadyImported(
    TovkCustomConnection *Connection, TovkProtokoll *Prot, const QString &FileName, const QString &MD5)
{
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    try {
        if (!odac || !odac->Session())
            throw Exception(QStringLiteral("Die Verbindung ist keine Oracle-Verbindung"));
        TParams params;
        params.CreateParam(TFieldType::ftString, QStringLiteral("FILE_BASE")).setValue(GetFileBaseName(FileName));
        params.CreateParam(TFieldType::ftString, QStringLiteral("FILE_MD5")).setValue(MD5);
        return odac->Session()->execute(checkSql, &params).rowCount() > 0 ? Imported::Yes : Imported::No;
    } catch (const Exception &E) {
        setGloText(QStringLiteral("GloError"), E.message());
        TransImpMessage(Prot, 4, QStringLiteral("TRANSIMP_DATAREQ"), QStringLiteral("Fehler beim data_request"),
            checkSql, E.message());
        return Imported::Failed;
    }
}

// A file that replaces rows (blocks of mode 4 or 5) is imported in one transaction: deleting a row's dependents
// must not stay without their new rows. None when the caller's transaction is open, for a preview and without an
// Oracle-access connection.
TOraSession *replacingFileSession(TovkCustomConnection *Connection, int ImportMode, const QList<int> &Modes)
{
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    TOraSession *session = odac ? odac->Session() : nullptr;
    if (!session || session->InTransaction() || ImportMode == -1)
        return nullptr;
    const bool replacing = ImportMode >= 0
        ? (ImportMode == 4 || ImportMode == 5)
        : std::any_of(Modes.begin(), Modes.end(), [](int M) { return M == 4 || M == 5; });
    return replacing ? session : nullptr;
}

// Commits the file's transaction after a clean import, otherwise rolls it back; a failed commit (a lost
// connection) is the import's error.
void endWholeFile(TOraSession &Session, QString &Error)
{
    // A cancel that let the import end quietly still leaves nothing of the file.
    if (Error.isEmpty() && gloBool(QStringLiteral("GloCancel")))
        Error = QStringLiteral("Abbruch durch Benutzer");
    try {
        if (Error.isEmpty())
            Session.Commit();
        else
            Session.Rollback();
    } catch (const Exception &E) {
        if (Error.isEmpty())
            Error = E.message();
    }
}

} // namespace

void TransImpMessage(TovkProtokoll *Prot, int Level, const QString &Code, const QString &Description,
    const QString &Info1, const QString &Info2, const QString &Info3, const QString &Info4)
{
    if (Prot) {
        Prot->Log(Level, Code, Description, Info1, Info2, Info3, Info4, 0, 0, 0, 0, QString(), QString(), QString(),
            QString());
        return;
    }
    QString text = Description;
    for (const QString &info : { Info1, Info2, Info3, Info4 }) {
        if (!info.trimmed().isEmpty())
            text += CRLF + info;
    }
    ShowError(text);
}

void LogTransImpOk(TovkProtokoll *Prot, const QString &FileName, const QString &MD5)
{
    if (!Prot)
        return;
    Prot->Log(1, QStringLiteral("TRANSIMP_OK"), QStringLiteral("TransportImport erfolgreich"),
        GetFileBaseName(FileName), QString(), QString(), MD5, 0, 0, 0, 0, QString(), QString(), QString(), QString());
    Prot->Save();
}

bool TransportImport(TovkCustomConnection *Connection, TovkProtokoll *Prot, const QString &FileName, int ImportMode,
    TovkDatasource *dsPreview, bool bProtokoll, QWidget *Owner, bool bIgnoreUpdDate, bool bNoSkipCheck,
    const QString &ProtFileName, bool bProgress)
{
    Q_UNUSED(Owner);
    setGloText(QStringLiteral("GloError"), QString());
    // The digest of the file itself; a side file that disagrees means a damaged file, never a reason to skip. A
    // file that cannot be read fails here like any other import.
    QString md5;
    QString damaged;
    try {
        if (CheckFileMd5(FileName))
            md5 = getFileMd5(FileName, true);
        else
            damaged = QStringLiteral("Die Datei ") + FileName + QStringLiteral(" ist beschädigt (MD5)");
    } catch (const Exception &E) {
        damaged = E.message();
    }
    if (!damaged.isEmpty()) {
        setGloText(QStringLiteral("GloError"), notDone(damaged));
        return false;
    }
    if (!bNoSkipCheck) {
        const Imported imported = alreadyImported(Connection, Prot, FileName, md5);
        if (imported == Imported::Failed)
            return false;
        if (imported == Imported::Yes) {
            TransImpMessage(Prot, 1, QStringLiteral("TRANSIMP_FILE_SKIPPED"),
                QStringLiteral("Die Datei wurde schon importiert"), FileName);
            setGloText(QStringLiteral("GloError"), QString());
            return true;
        }
    }
    const QString protFile = !bProtokoll ? QString()
        : !ProtFileName.isEmpty()        ? ProtFileName
                                         : ProtokollFileName(FileName, gloText(QStringLiteral("GloProtPath")), false);
    QString error;
    bool loaderUsed = false;
    TOraSession *wholeFile = nullptr;
    try {
        TovkTransImpHeader header;
        ReadTransportHeader(FileName, header);
        const QList<int> modes = ReadTransportBlockModes(FileName);
        // A block of another mode in the file would be merged insert-only by the loader.
        loaderUsed = ImportMode != -1 && CanUseLoaderImport(Connection, header) && AllLoaderModes(modes);
        wholeFile = !loaderUsed ? replacingFileSession(Connection, ImportMode, modes) : nullptr;
        if (wholeFile)
            wholeFile->StartTransaction();
        if (loaderUsed) {
            TovkTransportImport loader(Connection);
            loader.FileName = FileName;
            loader.sProtFileName = protFile;
            const int result = loader.Execute();
            if (result != 0)
                error = result == 99 ? QStringLiteral("Abbruch durch Benutzer") : loader.LastError;
        } else {
            TrpFileImport import(Connection, FileName);
            import.ImportMode = ImportMode;
            import.dsPreview = dsPreview;
            import.bIgnoreUpdDate = bIgnoreUpdDate;
            import.ProtFileName = protFile;
            import.bProgress = bProgress;
            error = import.Execute();
        }
    } catch (const Exception &E) {
        error = E.message();
    }
    if (wholeFile)
        endWholeFile(*wholeFile, error);
    if (!error.isEmpty()) {
        setGloText(QStringLiteral("GloError"), notDone(error));
        ShowInfo(gloText(QStringLiteral("GloError")));
        return false;
    }
    setGloText(QStringLiteral("GloError"), QString());
    // A preview saves nothing: the file stays to be imported.
    if (ImportMode != -1)
        LogTransImpOk(Prot, FileName, md5);
    return true;
}
