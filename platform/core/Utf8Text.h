#pragma once

#include <QString>

// QString::fromUtf8 of the bytes. Bytes that are all ASCII, as most texts of a table are, are widened in one pass:
// Qt's general decoder costs several times as much on a short text.
QString textFromUtf8(const char *bytes, qsizetype length);

// textFromUtf8(), and whether the text may hold a line break (CR or LF): false where no byte is below 0x0e, seen in
// the same pass that checks the bytes for ASCII.
QString textFromUtf8(const char *bytes, qsizetype length, bool &mayHoldBreak);

// The text of bytes that are all ASCII, at least one: a number's or a date's text as the server writes it, without
// the checks of a general decoder.
QString textFromAscii(const char *bytes, qsizetype length);
