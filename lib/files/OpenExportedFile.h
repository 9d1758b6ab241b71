#pragma once

// Opening or printing an exported file for the user. Only documents of the allowed types are handed on
// (DocumentTypes.h): a file that came out of stored data is never started as a program. With WordApplication 1,
// Word and Excel files (and rtf) go through the office stand-in; all others go to the desktop's opener or the
// print program as one argument (winShell.h, where tests put recording programs).

#include <QString>

// With bReadOnly the file is made read-only first; bAsk asks before; bWait keeps the caller waiting behind a
// notice until the user is done. False when refused, declined or failed.
bool openExportedFile(const QString &FileName, bool bReadOnly, bool bAsk, bool bPrint, const QString &Printer,
    int Copies, bool QuitApp, bool bWait);
