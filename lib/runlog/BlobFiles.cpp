/*
 * Moves files between the disk and a blob column of a data source's current row. file2Blob hands
 * over to file2BlobEx, which loads a temporary copy through zblobLoadFromFile, fills the side
 * columns and writes a protocol entry; zblobSaveToFile goes the other way through a temporary file
 * and unzipFile. The transfers put the data set into edit mode but do not post it, so storing the
 * row is left to the caller.
 */
#include "lib/runlog/BlobFiles.h"

#include "lib/files/TempCopies.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/DBProtocol.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/DataSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const QString Blob2FileCode = QStringLiteral("FILE2BLOB");

// A missing data source becomes a missing data set, so the lookups below need a single null test.
TDataSet *dataSetOf(TovkDatasource *dataSource)
{
    return dataSource ? dataSource->DataSet() : nullptr;
}

TField *fieldOf(TovkDatasource *dataSource, const QString &name)
{
    TDataSet *dataSet = dataSetOf(dataSource);
    // An empty column name counts as a column that does not exist; this lets a caller leave out a
    // side column.
    return dataSet && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
}

TBlobField *blobFieldOf(TovkDatasource *dataSource, const QString &name)
{
    // The cast gives null for a missing field and for a field of another class alike, so callers
    // cannot tell the two apart.
    return qobject_cast<TBlobField *>(fieldOf(dataSource, name));
}

void setTextIfPresent(TovkDatasource *dataSource, const QString &name, const QString &value)
{
    if (TField *field = fieldOf(dataSource, name)) {
        // Edit comes only after the field is found, so an absent side column leaves the data set's
        // state alone.
        dataSource->DataSet()->Edit();
        field->setAsString(value);
    }
}

void logWarn(const QString &message, const QString &info1 = QString())
{
    if (GlobalContext)
        GlobalContext->LogWarn(Blob2FileCode, message, info1);
}

void logError(const QString &code, const QString &message, const QString &info1, const QString &info2 = QString())
{
    if (GlobalContext)
        GlobalContext->LogError(code, message, info1, info2);
}

} // namespace

bool zblobSaveToFile(
    TovkDatasource *DataSource, const QString &FieldName, const QString &TargetFile, const TZipMessageEvent &OnMessage)
{
    TBlobField *blob = blobFieldOf(DataSource, FieldName);
    if (!blob)
        return false;
    DataSource->DataSet()->Edit();
    // The stored bytes go to a temporary file first because unzipFile reads from disk. TargetFile
    // is not touched until that step has worked.
    const QString stored = GetTempFile(GetTempDir());
    if (stored.isEmpty())
        return false;
    try {
        blob->SaveToFile(stored);
    } catch (const EFOpenError &) {
        FileDelete(stored);
        return false;
    }
    const bool unzipped = unzipFile(TargetFile, stored, false, false, OnMessage);
    if (unzipped)
        FileClearAttr(TargetFile);
    // The temporary file goes whether or not unpacking worked; the result was kept in a variable
    // before.
    FileDelete(stored);
    return unzipped;
}

bool zblobLoadFromFile(TovkDatasource *DataSource, const QString &FieldName, const QString &FileName, bool bZip,
    const TZipMessageEvent &OnMessage)
{
    TBlobField *blob = blobFieldOf(DataSource, FieldName);
    if (!blob)
        return false;
    // A separate variable, because zipping replaces the path with that of the archive. The
    // deletions below then hit the archive and not the caller's file.
    QString source = FileName;
    if (bZip && !zipFileToPrivateFolder(source, OnMessage))
        return false;
    bool loaded = true;
    try {
        DataSource->DataSet()->Edit();
        // A text column takes the file's text, not its bytes read as UTF-8.
        QString text;
        // Raw bytes are loaded for a plain blob, and also for a text column when bZip is set,
        // since an archive is no text. Just an uncompressed file for a text column is decoded
        // first.
        if (!qobject_cast<TMemoField *>(blob) || bZip)
            blob->LoadFromFile(source);
        else if (readTextColumnFile(source, text))
            blob->setAsString(text);
        else
            loaded = false;
    } catch (const EFOpenError &) {
        loaded = false;
    }
    if (bZip) {
        // A failed deletion is logged when the load worked, but it does not change the result: the
        // blob already holds the data.
        if (!FileDelete(source) && loaded)
            logError(QStringLiteral("FILE_ERR"), QStringLiteral("zblobLoadFromFile: Fehler beim Löschen der Datei"),
                FieldName, LastWinErrorText());
        // rmdir removes empty folders only, so a folder whose archive could not be deleted stays.
        QDir().rmdir(GetFileDir(source));
    }
    return loaded;
}

bool readTextColumnFile(const QString &FileName, QString &Text)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own, so without this test a broken read would pass as the
    // whole text. Text is unchanged on both failure paths.
    if (file.error() != QFileDevice::NoError)
        return false;
    // The bytes C3 A4 are valid UTF-8 and become one "ä"; a lone E4 before a plain letter is not,
    // so that file goes to TextFromFileBytes. A file with the mark goes there too, even if the
    // rest is valid UTF-8. An empty file counts as valid and gives an empty text.
    Text = !bytes.startsWith("\xEF\xBB\xBF") && bytes.isValidUtf8() ? QString::fromUtf8(bytes)
                                                                    : TextFromFileBytes(bytes);
    return true;
}

bool IsJpegExt(const QString &Ext)
{
    // The extension is expected without its dot: "JPG" matches, ".jpg" does not.
    return Ext.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0
        || Ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

bool file2Blob(TovkDatasource *DataSource, const QString &FieldName, const QString &FileName, bool bCompress)
{
    // The empty file type makes file2BlobEx take the type from the file's extension.
    return file2BlobEx(DataSource, FieldName, FileName, QString(), QStringLiteral("filename"),
        QStringLiteral("filetype"), bCompress, {});
}

bool file2BlobEx(TovkDatasource *DataSource, const QString &FieldName, QString FileName, QString FileType,
    const QString &NameField, const QString &TypeField, bool bCompress, const TZipMessageEvent &OnMessage)
{
    // Started before any work, so the time that writeBlobProtocol reads later covers copying,
    // packing and loading.
    StopwatchStart();
    TBlobField *blob = blobFieldOf(DataSource, FieldName);
    if (!blob) {
        logWarn(QStringLiteral("Feld '") + FieldName + QStringLiteral("' nicht in der Datenmenge gefunden"));
        return false;
    }
    // Emptying the column is a success of its own: it returns before the copy and writes no
    // protocol entry.
    if (IsEmptyText(FileName)) {
        DataSource->DataSet()->Edit();
        blob->Clear();
        setTextIfPresent(DataSource, TypeField, QString());
        setTextIfPresent(DataSource, NameField, QString());
        return true;
    }
    if (!FileExists(FileName)) {
        logWarn(QStringLiteral("Datei existiert nicht"), FileName);
        return false;
    }
    const HourglassScope hourglass;
    // Kept for the failure message, as FileName itself is handed to the copy call. The steps after
    // it work with FileName as that call leaves it.
    const QString original = FileName;
    QString unused;
    if (!copyFileToTempPathInit(FileName, unused, true, false)) {
        logError(Blob2FileCode, QStringLiteral("Fehler beim Kopieren der Datei in das Temp-Verzeichnis"), original);
        return false;
    }
    // The type must be settled before loading because it also decides on compression: "photo.jpg"
    // without a given type becomes "JPG", and bCompress is then switched off. A type given by the
    // caller is stored as it is, without upper-casing.
    if (IsEmptyText(FileType))
        FileType = strUpperSys(GetFileExtNoDot(FileName));
    setTextIfPresent(DataSource, TypeField, FileType);
    if (IsJpegExt(FileType))
        bCompress = false;
    if (!zblobLoadFromFile(DataSource, FieldName, FileName, bCompress, OnMessage)) {
        logError(Blob2FileCode, QStringLiteral("Fehler beim Speichern des BLOB"), FileName);
        return false;
    }
    setTextIfPresent(DataSource, NameField, FileName);
    // Written only after a successful load. writeBlobProtocol returns nothing, so a missing entry
    // does not turn the import into a failure.
    writeBlobProtocol(DataSource, FieldName, QStringLiteral("EXEC_FILE2BLOB"),
        QStringLiteral("Datei importiert ") + FileName + QStringLiteral(" nach ")
            + blobReference(DataSource, FieldName),
        FileName);
    return true;
}

QString blobReference(TovkDatasource *DataSource, const QString &FieldName)
{
    // Table "docs" and field "content" give "DOCS.content"; the field name keeps its case.
    return strUpperSys(DataSource->TableName()) + u'.' + FieldName;
}

QString blobRowKey(TovkDatasource *DataSource)
{
    // The first column that exists decides, even when its value is empty; "id" is not tried after
    // a "sid" was found.
    for (const char *name : { "sid", "id" }) {
        if (TField *key = fieldOf(DataSource, QLatin1String(name)))
            return key->AsString();
    }
    return QString();
}

void writeBlobProtocol(
    TovkDatasource *DataSource, const QString &FieldName, const QString &Code, const QString &Bez, const QString &File)
{
    const QString reference = blobReference(DataSource, FieldName);
    // The four info texts are the blob reference, the row key, the file and the elapsed time, with
    // all counts zero. The row key travels as the second info text, while the reference ID stays
    // empty.
    WriteDBProtocol(DataSource->getConnection(), 1, Code, Bez,
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), QString(), reference, 0,
        blobRowKey(DataSource), 0, File, 0, StopwatchText(false), 0, DataSource->TableName(), QString(),
        DataSource->ObjektCode());
}
