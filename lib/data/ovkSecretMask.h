#pragma once

#include <QString>

// Texts as they may be shown or logged: passwords replaced by "***".

// An alias that is a libpq connection string or URI.
QString aliasWithoutSecrets(const QString &alias);
// An SQL text: PASSWORD '...', IDENTIFIED BY x, and literals assigned to a column whose name contains "PASSW".
QString sqlWithoutSecrets(const QString &sql);
