#pragma once

// Working on copies in the temporary folder (GloFileIOUseTempPath): a file is copied in, with its MD5 side file,
// worked on there and copied back. The copies go to GloTempPath when that is a folder only the user can enter
// (it is made so when it has to be created), else to the user's private temporary folder: a copy of a stored
// document never lands where others can read or replace it.

#include <QString>

// Points FileName to its copy in the temporary folder (OrigName gets the original name). With bCopy the file and
// its side file are copied there; a missing file counts as success unless bMustExist. Without bCopy an old copy is
// deleted. True at once, with nothing changed, while copies are not used. Failures are logged ("FILE_ERR") and
// leave their reason in GloError.
bool copyFileToTempPathInit(QString &FileName, QString &OrigName, bool bCopy, bool bMustExist);
// Copies TempFile back to OrigName through OrigName + ".tmp"; on success TempFile becomes OrigName.
bool copyFileFromTempPath(QString &TempFile, const QString &OrigName);
