#pragma once

#include <QString>

// Names of archive entries as paths below the folder they are unpacked into. Archives made on Windows may use
// "\" as the delimiter, so both delimiters count.

// The entry's path relative to the target folder, with "/" delimiters and without "." or empty parts; a folder
// entry keeps its trailing "/". Empty when the entry would land outside the target: an absolute name, a drive
// ("C:"), a ".." part, or nothing left of the name.
QString zipConfinedPath(const QString &entryName);
