#pragma once

#include <QString>

// QString::fromUtf8 of the bytes. Bytes that are all ASCII, as most texts of a table are, are widened in one pass:
// Qt's general decoder costs several times as much on a short text.
QString textFromUtf8(const char *bytes, qsizetype length);
