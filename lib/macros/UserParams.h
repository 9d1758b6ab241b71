#pragma once

// User parameters of the framework: the context's user parameters for a user with a record key, the ini file named
// by GloIniFile for one without (a log-on without user record).

#include <QString>

QString getUserParam(const QString &Module, const QString &Chapter, const QString &Ident, const QString &Default);
// A failed write into the ini file is shown.
void setUserParam(const QString &Module, const QString &Chapter, const QString &Ident, const QString &Value);
