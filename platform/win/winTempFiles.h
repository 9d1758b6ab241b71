#pragma once

#include <QString>

// Temporary files that only the user can reach.

// The user's private folder for temporary files below the system's temporary folder ($TMPDIR or /tmp), created
// with mode 0700 when missing. It is accepted only when it is a real folder of this user that nobody else can
// enter; otherwise the result is empty. No trailing "/".
QString privateTempFolder();

// A real folder (no link) of this user that nobody else can enter.
bool isPrivateFolder(const QString &path);

// Creates a new, empty file Dir + "/" + Prefix + six random characters + Suffix with mode 0600 that no other
// caller can have got (mkstemp). Returns its full name, or an empty text with errno set when it cannot be
// created (also for an empty Dir). With fd the open descriptor is handed to the caller, otherwise it is closed.
QString createTempFile(const QString &dir, const QString &prefix, const QString &suffix, int *fd = nullptr);
