#pragma once

// MD5 side files that guard a file against damage: for a file F, the file F + ".md5" holds the 32 upper-case hex
// digits of F's digest, without a line end.

#include <QByteArray>
#include <QString>

// FileName (trimmed) itself when its extension is already md5 (any case), else FileName + ".md5".
QString md5FileName(const QString &FileName);
// Writes the side file, replacing one that exists; false when it cannot be written. A file that cannot be read
// raises EFOpenError.
bool writeMd5File(const QString &FileName);
// Writes the side file with the digest (16 bytes) of the file's content, computed as it was written.
bool writeMd5Side(const QString &FileName, const QByteArray &Digest);
// True without a side file, and when the side file holds the file's digest (any case; nothing else, not even a
// line end); otherwise shows why the file cannot be imported.
bool CheckFileMd5(const QString &FileName);
// The file's digest when bForce is set or there is no side file, else the side file's text.
QString getFileMd5(const QString &FileName, bool bForce);
