#pragma once

// Texts of hex digits: tests, conversions to and from numbers and characters, and the byte form the cipher uses.

#include <QByteArray>
#include <QString>

// A hex digit, upper or lower case.
bool isHexDigit(QChar c);
// True when the trimmed text has an even number of characters, all of them hex digits; an empty text passes.
bool IsHexText(const QString &Text);
// Hex digits weighted by their distance from the right end; other characters count as 0 but keep their place.
int HexToInt(const QString &Text);
// Two upper-case hex digits for the low byte of each character.
QString strToHex(const QString &Text);
// Each digit pair as one character of the ANSI code page; "" unless the text is a non-blank hex text.
QString HexToStr(const QString &Text);
// Upper-case hex digits of the bytes.
QString upperHex(const QByteArray &bytes);
// The bytes of a text that passed IsHexText, one per digit pair.
QByteArray hexPairsToBytes(const QString &hex);
