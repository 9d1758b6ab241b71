#pragma once

// Small helpers that only the system library has: the test whether a file may be rewritten without disturbing
// another program, and integer ini values. The update run's script and transport routines add theirs here.

#include <QString>

// True when the file does not exist, or when it can be opened for reading and writing while no other open file
// holds a lock on it (it is closed again at once). This system has no sharing modes: a program that keeps the
// file for itself holds a write lock (fcntl, also an open-file-description lock).
bool FileIsWritableExclusive(const QString &FileName);

// Writes the decimal text of Value with writeIni (errors shown); its result is writeIni's.
bool WriteIniInt(const QString &File, const QString &Section, const QString &Key, int Value);

// The argument text of an export: the bytes up to the zero; a UTF-8 byte-order mark selects UTF-8 (and is dropped),
// otherwise the ANSI code page. A null pointer gives an empty text. Decoded straight from the caller's bytes, so
// that a password leaves no copy of its own behind but the result.
QString AnsiBufferToStr(const char *Buffer);
// Overwrites the characters with zeros in place (the length stays), so that a password does not linger in freed
// memory. A shared text is left as it is: writing to it would make a copy first.
void zeroText(QString &Text);

// Deletes every file of Dir that matches Mask; true when every deletion succeeded (also with nothing to delete).
bool DeleteFilesByMask(const QString &Dir, const QString &Mask);

// [Login] UseUdl off and [Login] Oracle on (defaults "0" and "1").
bool IsOracleConnIni(const QString &FileName);
