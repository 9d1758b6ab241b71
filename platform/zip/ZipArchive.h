#pragma once

// The zip component: packs files into an archive and unpacks archives. Nothing here asks or shows anything;
// every operation reports what it did and the component's error message.
//
// Unpacking never writes outside the target folder: an archive with an entry that would land outside it (an
// absolute name, a drive, "..", a link or another special file), or with two entries for one file, is refused as
// a whole before anything is written, each file is written to a new private file in its folder that then replaces
// the old name (a link planted there is replaced, never followed), and a folder on the way that is a link ends the
// unpacking.
// Nor does it fill the disk: an archive may expand to 256 MB, a larger one to 100 times its own size, none to more
// than 4 GB. Declared sizes beyond that refuse the archive before anything is written; an entry that yields more
// than it declared ends the unpacking, its partial file removed.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct ZipOutcome {
    // Files added or extracted.
    int count = 0;
    // Entries of the archive (unpacking only).
    int entries = 0;
    // The component's error message; empty when all went well.
    QString error;
    // Unpacking only: the archive was refused as a whole or found too large; files extracted before stay.
    bool aborted = false;
};

// Adds each file under its name without folder to the archive, which is created when missing; an entry of the
// same name is replaced. With a password the entries are encrypted (AES-256). Nothing is added when the archive
// cannot be written as a whole.
ZipOutcome zipAddFiles(const QString &archiveName, const QStringList &files, const QString &password = QString());

// The names of the archive's entries as stored; a file that is no archive has none. False with the error message
// when the file cannot be read.
bool zipEntryNames(const QString &archiveName, QStringList &names, QString &error);

// Unpacks every entry below DestDir (created when missing), keeping the entries' folders and replacing existing
// files; see above for what is refused.
ZipOutcome zipExtractAll(const QString &archiveName, const QString &destDir, const QString &password = QString());

// The content of the entry of that exact name, read in memory; false with the error message when the archive or
// the entry cannot be read (also when the archive has no such entry or expands beyond the limits above).
bool zipReadEntry(const QString &archiveName, const QString &entryName, QByteArray &content, QString &error);

// Writes each named entry with the given content into the archive (created when missing), replacing an entry of
// that name; the archive is written as a whole or not at all. False with the error message.
bool zipWriteEntries(const QString &archiveName, const QList<QPair<QString, QByteArray>> &entries, QString &error);
