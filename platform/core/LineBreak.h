#pragma once

// The line break of the system's texts, files and messages. Include it from .cpp files only: several test files
// keep a constant of the same name.

#include <QString>

inline const QString CRLF = QStringLiteral("\r\n");
