#pragma once

// Files section of qzvLib: file tests and file lists, the framework's open and save dialogs, opening documents
// through the shell, starting a program and waiting for it, and the ini readers and writers. Problems are
// reported through the message routines; nothing here raises.
//
// Paths use this system's delimiter "/"; names that come from Windows ini files may still hold "\", which the
// splitting functions take as a delimiter too. The file names themselves are in FileNames.h, included here.

#include "lib/foundation/FileNames.h"

#include <QString>
#include <QStringList>

class QWidget;
class TCustomIniFile;

// --- Files -----------------------------------------------------------------------------------------------------

// True for an existing entry that is not a folder (the class library's test).
bool FileExists(const QString &fileName);
// Shows an error for a blank name or a missing file.
bool CheckFileExists(const QString &fileName, const QString &noNameMsg = QString());
// This system has no drives: the name without a drive part is looked for below the root folder.
bool FindFileOnDrives(QString &fileName);
void SplitCommandLine(const QString &cmdLine, QString &prog, QString &params, QString &params2);

// --- File lists ------------------------------------------------------------------------------------------------

// Names of the files in Dir that match Mask (wildcards * and ?, without regard to case; "*.*" matches every
// name), sorted by name; returns all entries of List joined by ";".
QString ListFiles(const QString &mask, const QString &dir, QStringList &list, bool clear = true);
int CountFiles(const QString &mask, const QString &dir);
int CountFilesExcept(const QString &mask, const QString &dir, const QString &except);

// --- File dialogs ----------------------------------------------------------------------------------------------

// The filter of the open dialog for comma-separated descriptions and extensions ("Word|*.doc|XLS-Dateien|*.xls|
// Alle Dateien|*.*").
QString OpenDialogFilter(const QString &descriptions, const QString &extensions);
// The name the open dialog proposes: FileName, else the first extension ("*." in front when it has no ".").
QString OpenDialogFileName(const QString &fileName, const QString &extensions);
QString SaveDialogFilter(const QString &filterDesc, const QString &defaultExt);

// With a List several files may be chosen; List then receives all of them. Empty on cancel.
QString SelectOpenFile(QWidget *owner, const QString &title, const QString &initialDir, const QString &fileName,
    const QString &descriptions, const QString &extensions, QStringList *list = nullptr);
QString SelectSaveFile(QWidget *owner, const QString &title, const QString &initialDir, const QString &fileName,
    const QString &filterDesc, const QString &defaultExt);
bool ConfirmOverwrite(const QString &fileName);

// --- Shell and processes ---------------------------------------------------------------------------------------

// Show states of a window; the programs started here have windows of their own, so the state is only passed on.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

bool ShellOpen(const QString &fileName);
bool ShellOpenParams(const QString &fileName, const QString &params);
bool ShellOpenIn(QWidget *wnd, const QString &fileName, const QString &params, const QString &dir);
// Shows an error with the shell's reason when the shell cannot carry out the verb.
bool ShellExecuteFile(
    QWidget *wnd, const QString &verb, const QString &fileName, const QString &params, const QString &dir, int show);
// The shell's English reason for one of its answers; empty for an answer without a reason.
QString ShellExecuteErrorText(int answer);
bool RunAndWait(const QString &exe, const QString &params);
// Starts Exe with the arguments of Params (a Windows command line, split into an argument list; no shell sees
// it) in the folder of Exe and waits for its end, handling the application's events every 400 ms.
// True when the program could be started.
bool RunProcessAndWait(const QString &exe, const QString &params, int show);
// "print" prints the file, anything else opens it with ParamsOrPrint as parameters; the new process's id, or
// -1 when the shell fails.
qint64 ShellExecuteProcess(const QString &fileName, const QString &paramsOrPrint, const QString &dir, int show);
void DoNothing();

// --- Ini files (each call opens and closes the file) ------------------------------------------------------------

bool writeIni(
    const QString &file, const QString &section, const QString &key, const QString &value, bool showErrors = true);
struct IniValue {
    QString section;
    QString key;
    QString value;
};
// Writes the values into the file in one go, so that it stays as it was when one of them cannot be written;
// errors as writeIni.
bool writeIniValues(const QString &file, const QList<IniValue> &values, bool showErrors = true);
// An empty value, a missing key and a blank file name all give Default.
QString readIni(
    const QString &file, const QString &section, const QString &key, const QString &defaultValue = QString());
QString readIniValue(const QString &file, const QString &section, const QString &key);
int readIniInt(const QString &file, const QString &section, const QString &key, int defaultValue);
// True only when the value is exactly "1".
bool readIniBool(const QString &file, const QString &section, const QString &key, bool defaultValue);
bool writeIniBool(const QString &file, const QString &section, const QString &key, bool value);
int readIniSectionLines(const QString &file, const QString &section, QStringList &list, bool valuesOnly);
void StringsValuesOnly(QStringList &list);
int readIniSectionPairs(
    const QString &file, const QString &section, QStringList &keys, QStringList &values, bool upper);
// With Sort the pairs are sorted by key (without regard to case); Keys[i] and Values[i] always belong together.
int readIniSectionSorted(
    const QString &file, const QString &section, QStringList &keys, QStringList &values, bool upper, bool sort);
int readIniSectionValues(const QString &file, const QString &section, QStringList &values, bool numericKeysOnly);
// The value of Key, or the values of Key#1, Key#2, ... joined by CR LF; true when the text is not blank.
bool readIniMultiLine(const TCustomIniFile &ini, const QString &section, const QString &key, QString &text);
