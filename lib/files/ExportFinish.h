#pragma once

// The last step of an export: open the file, or zip it and send it by e-mail, or only zip it, or say that it
// was written.

#include <QString>

// False when the file does not exist (reported with bTell). bOpen opens it with its program when it is a
// document (DocumentTypes.h); bZip with bMail sends it zipped by e-mail (MailFiles.h); bZip alone replaces it by
// an archive with its MD5 side file. bTell tells the user the file's final name.
bool finishExportFile(const QString &FileName, bool bOpen, bool bZip, bool bMail, bool bTell);
