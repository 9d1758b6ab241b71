#pragma once

#include "lib/foundation/HexText.h"
#include "platform/core/Exception.h"

#include <QString>

class QIODevice;

// --- Cipher and digests -----------------------------------------------------------------------------------------

// The plain text of an enciphered text (hex digits spelling Base64 of RC4 output); an empty key selects the default
// pass phrase. Bad input gives "", never an error.
QString DecryptStr(const QString &ACipherHex, const QString &AKey);
// The enciphered form of a plain text that DecryptStr with the same key gives back (upper-case hex digits); the
// stored passwords of connection files are made with it. An empty plain text gives "".
QString EncryptStr(const QString &APlain, const QString &AKey);
// MD5 of the text's bytes in the ANSI code page, as 32 upper-case hex digits.
QString MD5String(const QString &AText);
// MD5 of the file's contents; a file that cannot be opened raises EFOpenError.
QString MD5File(const QString &AFileName);
// "" for a blank text, else MD5String of the trimmed text in the system's upper case. Stored user passwords are
// compared as these values, so the rule must not change.
QString PasswordHash(const QString &AText);

// --- UU coding --------------------------------------------------------------------------------------------------

// Appends the UU text of the source's bytes (45 bytes a line, CR LF, a final "`" line) to ADest. Both stream
// functions raise when the source yields less than asked or ADest takes less than it is given.
void UUEncodeStream(QIODevice &ASource, QIODevice &ADest);
// Decodes the ACount characters of UU text that follow the source's position and appends the bytes to ADest.
void UUDecodeStream(QIODevice &ASource, QIODevice &ADest, qint64 ACount);
// UU text of the text's bytes: UTF-8 when AUTF8, else the ANSI code page.
QString UUEncodeString(const QString &AText, bool AUTF8);
// The length of the UU text of that many bytes, its end line included.
qsizetype UUEncodedLength(qsizetype ASize);
// Appends the UU text of the bytes to ADest, for writers that gather a record's values in one buffer.
void UUEncodeAppend(QByteArrayView ABytes, QByteArray &ADest);
QString UUDecodeString(const QString &AText, bool AUTF8);
// The bytes of a UU text, for callers that check them before they become text.
QByteArray UUDecodeBytes(const QString &AText);
// The same from the UU text's bytes as the file holds them.
QByteArray UUDecodeBytes(QByteArrayView AText);
// The same into ADecoded, which keeps its memory from value to value.
void UUDecodeBytesInto(QByteArrayView AText, QByteArray &ADecoded);
// The same appended to ADest, for readers that gather a row's values in one buffer.
void UUDecodeBytesAppend(QByteArrayView AText, QByteArray &ADest);
QString UUEncodeStr(const QString &AText, bool AUTF8);
QString UUDecodeStr(const QString &AText, bool AUTF8);
