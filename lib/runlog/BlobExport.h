#pragma once

// A blob of the current row as a file that the user opens, prints or mails, and the edited file stored back.

#include "lib/runlog/Progress.h"

#include <QString>

class TovkDatasource;

// Writes the blob FieldName to ResultFile (with bBuildName the name is built from Dir, FileName and Ext; a blank
// folder is the private temporary folder), records the export in VIS_D91 and, with bOpen or bPrint, hands the
// file to openExportedFile. A file that was exported and may be edited is then stored back into the blob
// (bAskSave asks first; bApply applies the data source's changes) and deleted once it is stored, or when the user
// declines; a file whose storing failed stays where it is and the result is false. With an OnProgressStep that
// routine stores the file in a progress instead. bCheckExt refuses an Ext of more than 4 characters.
bool execBlob2File(TovkDatasource *DataSource, const QString &FieldName, const QString &Ext, QString &ResultFile,
    const QString &Dir, const QString &FileName, bool bOpen, bool bReadOnly, bool bMail, bool bExport,
    bool bOnlyIfMissing, bool bZipOnSave, bool bOverwrite, bool bCheckExt, bool bApply, bool bAskSave, bool bPrint,
    const QString &Printer, int Copies, bool bAsk, bool QuitApp, bool bWait, const TProgressStepEvent &OnProgressStep,
    bool bBuildName);
