#pragma once

// Plug-ins and host objects started from a script: a plug-in library of the plug-in folder (exec_plugin) and the
// host's object S.31 (exec_s31), each handed a list of key=value lines.

#include <QStringList>

// Expands the lines, decodes the hex values of lines written "$key=<hex>", takes the library from the line
// plugin_name and runs it with the remaining lines on the default connection. False for a missing or empty library
// file and when the loader fails; a library of size 0 shows its lines instead.
bool execPlugin(QStringList &Lines, bool Batch);
// Hands the lines, with "exec_from_object=1", to the host's object S.31 as a modal form call; always 0.
int execHostObject(QStringList &Lines, bool Batch);

// The library that the host runs for the object S.31.
inline constexpr const char *HostObjectS31Library = "ovkS31.dll";
