#include "lib/runlog/BlobExport.h"

#include "lib/files/MailFiles.h"
#include "lib/files/OpenExportedFile.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/BlobFiles.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/DataSet.h"

#include <QCoreApplication>
#include <QFile>

namespace {

TField *fieldOf(TovkDatasource *dataSource, const QString &name)
{
    TDataSet *dataSet = dataSource ? dataSource->DataSet() : nullptr;
    return dataSet && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
}

bool blobEmpty(TovkDatasource *dataSource, const QString &name)
{
    const auto *blob = qobject_cast<TBlobField *>(fieldOf(dataSource, name));
    return !blob || blob->BlobSize() == 0;
}

// The target of bBuildName: Dir (else FileName's folder, else the temporary folder) + FileName's name made valid,
// with Ext unless the name brings its own; a new temporary file where no name is left. Empty without a folder.
QString buildTarget(const QString &dir, const QString &fileName, QString ext)
{
    QString name = GetFileName(fileName);
    QString folder = IsEmptyText(dir) ? GetFileDir(fileName) : dir;
    if (!GetFileExtNoDot(name).isEmpty()) {
        ext = GetFileExtNoDot(name);
        name = RemoveFileExt(name);
    }
    if (IsEmptyText(folder))
        folder = GetTempDir();
    // No folder at all (the private temporary one refused): a bare name would stand for one in the working folder.
    if (IsEmptyText(folder))
        return QString();
    if (!IsEmptyText(name))
        strValidFileChars(name, true, false, true);
    QString target = IsEmptyText(name) ? GetTempFile(folder) : IncludeBackslash(folder) + name;
    if (!IsEmptyText(ext)) {
        const QString reserved = target;
        ChangeFileExtTo(target, ext);
        // A new temporary file keeps its reservation under the new name.
        if (IsEmptyText(name))
            FileMove(reserved, target);
    }
    return target;
}

// The blob into ResultFile; false (with the message) when an old file stays in the way or the blob cannot be
// written. Exported tells whether a file with content is there.
bool writeBlobFile(
    TovkDatasource *dataSource, const QString &fieldName, const QString &resultFile, bool overwrite, bool &exported)
{
    FileDelete(resultFile);
    const HourglassScope hourglass;
    if (!overwrite && FileExists(resultFile)) {
        exported = true;
        return true;
    }
    if (FileDelete(resultFile) && zblobSaveToFile(dataSource, fieldName, resultFile, {})) {
        exported = FileExists(resultFile) && FileSizeOf(resultFile) != 0;
        return true;
    }
    ShowError(QStringLiteral("Das Dokument kann nicht geöffnet werden, da die Datei ") + resultFile
        + QStringLiteral(" bereits existiert und nicht gelöscht werden kann."));
    return false;
}

void mailFile(const QString &fileName)
{
    SendFileAsEMail(fileName, QString(), false, false, QString(), QString(), QString(), QString(), QString(), true);
}

// The edited file into the blob (text columns take its text), then the data source's changes applied with bApply.
bool storeEditedFile(
    TovkDatasource *dataSource, const QString &fieldName, const QString &fileName, bool zip, bool apply)
{
    TField *field = fieldOf(dataSource, fieldName);
    if (qobject_cast<TMemoField *>(field)) {
        QString text;
        if (!readTextColumnFile(fileName, text) || text.isEmpty())
            return false;
        dataSource->DataSet()->Edit();
        field->setAsString(text);
    } else if (!zblobLoadFromFile(dataSource, fieldName, fileName, zip, {})) {
        return false;
    }
    return !apply || apply_updates_ds(dataSource->getConnection(), dataSource, true) == 0;
}

// Stores the edited file back unless the user declines; the file goes only once it is stored or declined.
bool saveBack(
    TovkDatasource *dataSource, const QString &fieldName, const QString &fileName, bool zip, bool apply, bool askSave)
{
    const HourglassScope hourglass;
    if (!askSave || AskYesNo(QStringLiteral("Wollen Sie die geänderte Datei speichern?"))) {
        if (!storeEditedFile(dataSource, fieldName, fileName, zip, apply)) {
            ShowError(QStringLiteral("Die geänderte Datei ") + fileName
                + QStringLiteral(" konnte nicht gespeichert werden und bleibt erhalten."));
            return false;
        }
    }
    FileDelete(fileName);
    return true;
}

void saveInProgress(const TProgressStepEvent &onProgressStep)
{
    TProgress progress;
    progress.setShowCancelButton(false);
    progress.InitOpenEnd(QCoreApplication::applicationName(), QStringLiteral("Datei speichern..."), onProgressStep);
    progress.Run();
}

} // namespace

bool execBlob2File(TovkDatasource *DataSource, const QString &FieldName, const QString &Ext, QString &ResultFile,
    const QString &Dir, const QString &FileName, bool bOpen, bool bReadOnly, bool bMail, bool bExport,
    bool bOnlyIfMissing, bool bZipOnSave, bool bOverwrite, bool bCheckExt, bool bApply, bool bAskSave, bool bPrint,
    const QString &Printer, int Copies, bool bAsk, bool QuitApp, bool bWait, const TProgressStepEvent &OnProgressStep,
    bool bBuildName)
{
    if (!DataSource)
        return false;
    const QString incoming = ResultFile;
    StopwatchStart();
    bool exportWanted = bExport;
    bool result = false;
    if (blobEmpty(DataSource, FieldName)) {
        if (!(FileExists(ResultFile) && bOpen && exportWanted))
            return false;
        result = true;
    } else {
        if (bCheckExt && Ext.size() > 4) {
            ShowError(QStringLiteral("Ungültige Datei-Erweiterung: ") + Ext);
            return false;
        }
        if (bOnlyIfMissing)
            exportWanted = exportWanted && (!FileExists(ResultFile) || FileSizeOf(ResultFile) <= 0);
        if (exportWanted) {
            if (!fieldOf(DataSource, FieldName))
                return false;
            if (bBuildName)
                ResultFile = buildTarget(Dir, FileName, Ext);
            if (bBuildName && ResultFile.isEmpty()) {
                ShowError(QStringLiteral("Fehler beim Erzeugen der Temporär-Datei ") + FileName);
                return false;
            }
            if (!writeBlobFile(DataSource, FieldName, ResultFile, bOverwrite, result))
                return false;
        } else {
            result = true;
        }
        if (!result && FileExists(incoming))
            ResultFile = incoming;
    }

    writeBlobProtocol(DataSource, FieldName, QStringLiteral("EXEC_BLOB2FILE"),
        QStringLiteral("Datei exportiert ") + blobReference(DataSource, FieldName) + QStringLiteral(" nach ")
            + ResultFile,
        ResultFile);
    if (!CheckFileExists(ResultFile))
        return result;
    if (bReadOnly)
        FileSetReadOnly(ResultFile);

    if (!bOpen && !bPrint) {
        if (bMail)
            mailFile(ResultFile);
        return result;
    }
    result = openExportedFile(ResultFile, bReadOnly, bAsk, bPrint, Printer, Copies, QuitApp, bWait);
    if (!result)
        return false;
    if (bMail)
        mailFile(ResultFile);
    // The file's own protection, not whether this user could still write it.
    if (!exportWanted || !(QFile::permissions(ResultFile) & QFile::WriteOwner))
        return result;
    if (OnProgressStep) {
        saveInProgress(OnProgressStep);
        return result;
    }
    return saveBack(DataSource, FieldName, ResultFile, bZipOnSave, bApply, bAskSave);
}
