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
