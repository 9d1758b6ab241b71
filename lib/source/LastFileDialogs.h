#pragma once

// Open and save dialogs that remember, per form, the file chosen last: a user parameter "Forms" / form name /
// "Lastfile" + suffix (the suffix defaults to the title). Without an owner form nothing is remembered.

#include <QString>
#include <QStringList>

class QWidget;

// With KeepFolder the dialog starts in the last file's folder and proposes FileName's name part; with a blank
// FileName it proposes the last file; otherwise it starts in InitialDir, or in the last file's folder when
// InitialDir is blank. With no user logged on (GloUserSID no record key) the last file lives in the ini file of
// GloIniFile (section = form name, key = "Lastfile" + suffix). Result: the chosen file, empty on cancel.
void OpenDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, QString FileName,
    const QString &Descriptions, const QString &Extensions, const QString &Suffix, QStringList *List, bool KeepFolder,
    QString &Result);
void OpenDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, const QString &FileName,
    const QString &Descriptions, const QString &Extensions, QString &Result);

// Proposes the last file in its folder (InitialDir when that folder is blank), else FileName in InitialDir. The
// last file is read and stored in the context's user parameters only.
void SaveDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, const QString &FileName,
    const QString &FilterDesc, const QString &DefaultExt, const QString &Suffix, QString &Result);
