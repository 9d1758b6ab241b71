#pragma once

// The user's ini file: its folder (the configured one, per Windows user when asked), the environment and start
// commands it carries, and the statements to run at log-on that the program's ini file lists.

#include <QString>

// The full name of the user's ini file Name (an extension is dropped; a folder part makes that the ini folder);
// sets GloUserPath and GloRunDB. Empty when the ini folder cannot be made.
QString getUserIniFile(const QString &Name, bool MustExist, bool PerUserDefault);

// The sections "Env" (variables to set) and "Run" (commands to start) of the ini file. They change the process and
// start programs, so they count only from a file that belongs to the user (or to root) and that neither the group
// nor others may write; variables named LD_... are never set. False when the file is not honoured.
bool applyUserIniEnvironment(const QString &IniFile);
// Whether the file may steer the process: owned by the user or root, not writable by group or others.
bool isTrustedUserFile(const QString &FileName);
