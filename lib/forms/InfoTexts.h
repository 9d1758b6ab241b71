#pragma once

// The texts of the info box: the system information, the file listing of the program's and the user's folder,
// the connection's first block and the module look-up. Passwords in connection texts show as "***".

#include <QString>

// The trace parameters "ConnectionInfo" and "ComponentVersions", the memory manager and the build options.
QString systemInfoText();
// The files of both folders, each sorted by name, in columns as wide as the longest name asks; a blank folder
// lists no files.
QString fileListingText(const QString &ProgramDir, const QString &UserDir);
// The default connection's information text up to its first empty line; empty without a connection.
QString connectionInfoHint();
// The full name of the loaded shared object "libName.so" or "Name.so" (a versioned name such as libName.so.5 too);
// empty when none is loaded.
QString loadedModuleFileName(const QString &Name);
