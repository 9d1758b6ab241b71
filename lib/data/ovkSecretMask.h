#pragma once

#include <QString>

// Texts as they may be shown or logged: passwords replaced by "***".

// An alias that is a libpq connection string or URI.
QString aliasWithoutSecrets(const QString &alias);
// The client library's reason for a refused log-on on the alias: its passwords are hidden also where the reason
// quotes one alone (a value it could not decode).
QString logOnErrorWithoutSecrets(const QString &error, const QString &alias);
// An SQL text: PASSWORD '...', IDENTIFIED BY x, and literals assigned to a column whose name contains "PASSW".
QString sqlWithoutSecrets(const QString &sql);
// The value of a bound parameter: "***" for a parameter whose name contains "PASSW".
QString paramValueWithoutSecret(const QString &name, const QString &value);
