#pragma once

// The process environment.

#include <QString>

bool SetEnvVar(const QString &name, const QString &value);
QString GetEnvVar(const QString &name);
// All variables as Name=Value lines joined by CR LF, in the system's order. Values of variables whose names
// contain PASS, PWD, SECRET, TOKEN or KEY (in any case) are shown as "***".
QString GetEnvText();
