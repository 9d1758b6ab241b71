#pragma once

// Where plug-in libraries live and how the original's library names find them. Plug-ins are loaded from the
// program's plug-in folder only: <program folder>/../lib/tavek/plugins, as the installed tree lays it out.

#include <QString>

// The canonical path of the plug-in folder, or the plain path when it does not exist.
QString pluginFolder();

// A name "plugins\X.dll" (either slash, any case in "plugins" and ".dll") becomes <plug-in folder>/libX.so;
// every other name is kept as it is.
QString pluginFileName(const QString &AName);

// True when the file, with symlinks and ".." resolved, lies in the plug-in folder or below it.
bool isInPluginFolder(const QString &AFileName);
