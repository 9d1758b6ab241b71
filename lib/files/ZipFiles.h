#pragma once

// Packing files into zip archives and unpacking them, with the framework's messages and log entries (code "ZIP").
// Missing files and archives are reported and logged, never raised; the progress window never stays open.

#include <QString>

#include <functional>

// The zip component's message handler: with one, the component reports its error messages to it.
using TZipMessageEvent = std::function<void(const QString &Message)>;

// Packs one file into an archive in its folder, named after the file with every "." and blank turned into "_"
// (My File.txt: My_File_txt.zip), with its MD5 side file when bWithMd5 and one exists. On success FileName
// becomes the archive's name and, with bDeleteSource, the file and its side file are deleted.
bool zipFiles(QString &FileName, bool bShowMsg, bool bDeleteSource, bool bProgress, bool bWithMd5, bool bEncrypt,
    const QString &Password, const TZipMessageEvent &OnMessage = {});

// Packs the files that FileMask (a folder and a name pattern) matches into ArchiveName; encrypted with Password
// when bEncrypt. True when every file (and, for one file with bWithMd5, its side file) was added.
bool zipFiles(const QString &FileMask, const QString &ArchiveName, bool bShowMsg, bool bProgress, bool bWithMd5,
    bool bEncrypt, const QString &Password, const TZipMessageEvent &OnMessage = {});
// A text literal as the archive's name would silently pick the one-file form (the pointer becomes bShowMsg).
bool zipFiles(const QString &, const char *, bool, bool, bool, bool, const QString &, const TZipMessageEvent & = {})
    = delete;

// Packs one file as the one-file form does (no messages, no progress window, no side file, no password), but into
// a new private temporary folder, so that no archive of that name beside the file is ever extended or replaced.
// On success FileName becomes the archive's name; the caller deletes the archive and its folder.
bool zipFileToPrivateFolder(QString &FileName, const TZipMessageEvent &OnMessage = {});

// Unpacks every entry of the archive below DestDir, keeping the folders stored in the archive and replacing
// existing files. An archive with an entry that would land outside DestDir unpacks nothing. True when at least
// one file was extracted and the archive was not stopped for expanding beyond the zip component's limit.
bool unzipArchive(const QString &DestDir, const QString &ArchiveName, bool bShowMsg, bool bProgress,
    const QString &Password, const TZipMessageEvent &OnMessage = {});

// Turns a one-file archive into TargetFile: its entry is unpacked in a new private temporary folder and moved to
// TargetFile. Any other file (no archive, an empty one, or one of several entries such as an office document) is
// itself moved to TargetFile.
bool unzipFile(const QString &TargetFile, const QString &ArchiveName, bool bShowMsg, bool bProgress,
    const TZipMessageEvent &OnMessage = {});
