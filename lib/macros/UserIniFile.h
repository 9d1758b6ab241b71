#pragma once

// The user's ini file: its folder (the configured one, per Windows user when asked), the environment and start
// commands it carries, and the statements to run at log-on that the program's ini file lists.

#include <QString>

// The full name of the user's ini file Name (an extension is dropped; a folder part makes that the ini folder);
// sets GloUserPath and GloRunDB. Empty when the ini folder cannot be made.
QString getUserIniFile(const QString &Name, bool MustExist, bool PerUserDefault);

// The sections "Env" (variables to set) and "Run" (commands to start) of the ini file, by IniToEnvironment and
// its rules. False when the file is not honoured.
bool applyUserIniEnvironment(const QString &IniFile);
