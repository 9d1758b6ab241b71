#pragma once

// Files in blob columns: a blob holds either a zip archive with the one file or the file's bytes; reading back
// handles both. A table may carry the columns "filetype" (the extension in upper case) and "filename", which are
// filled when present. Loads and exports are recorded in VIS_D91.

#include "lib/files/ZipFiles.h"

#include <QString>

class TovkDatasource;

// The blob of the current row as TargetFile (unpacked when it is an archive), its protection attributes cleared.
bool zblobSaveToFile(
    TovkDatasource *DataSource, const QString &FieldName, const QString &TargetFile, const TZipMessageEvent &OnMessage);
// The file into the blob of the current row; with bZip packed in a private temporary folder (an archive beside the
// file stays untouched) and the archive deleted afterwards.
bool zblobLoadFromFile(TovkDatasource *DataSource, const QString &FieldName, const QString &FileName, bool bZip,
    const TZipMessageEvent &OnMessage);
// The text of a file for a text column, which goes out as the UTF-8 of its text: UTF-8 where the bytes are that
// and carry no byte-order mark, else as FileReadText decodes them (the mark, else the ANSI code page of a Windows
// editor). False when the file cannot be read.
bool readTextColumnFile(const QString &FileName, QString &Text);
// "jpeg" and "jpg" in any case.
bool IsJpegExt(const QString &Ext);
// file2BlobEx with the columns "filename" and "filetype", the file's own type and no message handler.
bool file2Blob(TovkDatasource *DataSource, const QString &FieldName, const QString &FileName, bool bCompress);
// Loads the file (a blank name empties the blob and the side columns); pictures in JPEG are never compressed.
// Missing fields and files are logged ("FILE2BLOB") and answered with false.
bool file2BlobEx(TovkDatasource *DataSource, const QString &FieldName, QString FileName, QString FileType,
    const QString &NameField, const QString &TypeField, bool bCompress, const TZipMessageEvent &OnMessage);

// What the protocol entries of blob transfers name: the table's name in upper case + "." + FieldName, and the
// row's key (column "sid", else "id", else empty).
QString blobReference(TovkDatasource *DataSource, const QString &FieldName);
QString blobRowKey(TovkDatasource *DataSource);
// The entry "Datei <Verb> ..." of a transfer between the blob and File, timed since the stopwatch started.
void writeBlobProtocol(
    TovkDatasource *DataSource, const QString &FieldName, const QString &Code, const QString &Bez, const QString &File);
