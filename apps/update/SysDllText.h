#pragma once

// The texts handed to the system library and taken from it, and the wiping of credentials.

#include <QByteArray>
#include <QString>

// Size of each text buffer handed to the library, terminating 0 included.
inline constexpr qsizetype SysDllBufferSize = 2050;

// Buffer := the UTF-8 byte-order mark, the text in UTF-8 and a 0 byte. UTF-8 straight from the text, so that no
// character is lost on a way through the ANSI code page. A text too long for the buffer is cut at a character.
void StrToAnsiBuffer(QByteArray &Buffer, const QString &Text);
// Buffer := the marked "USER=" + User + ";PASSWORD=" + Password, written in place (no intermediate copies of the
// password); the password is taken as it is, blanks included.
void CredentialsBuffer(QByteArray &Buffer, const QString &User, const QString &Password);
// A text the library returned (Windows-1252, zero-terminated), copied at once; null gives an empty text.
QString SysDllAnswer(const char *Text);

// Overwrites the bytes with zeros before releasing them. A shared copy is left alone (Qt would detach).
void wipe(QByteArray &Bytes);
