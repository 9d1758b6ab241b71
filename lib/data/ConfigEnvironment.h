#pragma once

// Environment variables in configuration texts: "%NAME%" placeholders replaced by the process environment, and an
// ini section that sets variables and starts programs (the command-line switch "inipath").

#include <QString>

// Every "%NAME%" replaced by the variable's value (empty when it is not set); a text without placeholders comes
// back unchanged.
QString ReplaceEnvVars(const QString &Text);
// The context's configuration value with its placeholders replaced; Default without a context.
QString GetConfigEnv(const QString &Chapter, const QString &Ident, const QString &Default = QString());
// Sets a variable for every key=value of EnvSection (the value's placeholders replaced); with StartSection, starts
// the command line of each of its values (program and parameters, no shell).
void IniToEnvironment(const QString &IniFile, const QString &EnvSection, const QString &StartSection = QString());
