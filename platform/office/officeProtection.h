#pragma once

// Protection of a Word document in Office Open XML against editing, kept in the document's settings part with
// the hash of its password (SHA-512 over a random salt, 100000 rounds); the password itself is not kept.

#include <QByteArray>
#include <QString>

// Word's protection types (WdProtectionType).
inline constexpr int wdAllowOnlyRevisions = 0;
inline constexpr int wdAllowOnlyComments = 1;
inline constexpr int wdAllowOnlyFormFields = 2;
inline constexpr int wdAllowOnlyReading = 3;

// The password's hash as Word keeps it (base64 of the bytes), for the salt and number of rounds given.
QByteArray protectionHash(const QString &password, const QByteArray &salt, int spinCount);

// Protects the document (docx, docm, dotx, dotm) with the password and type, rewriting the file; raises
// EOleException for another type of file or one that cannot be read or written.
void protectWordFile(const QString &fileName, const QString &password, int type);
