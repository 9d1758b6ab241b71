#pragma once

// File names: the running program's name and folder, the parts of a name, and valid names. Paths use this
// system's delimiter "/"; names that come from Windows ini files may still hold "\", which the splitting
// functions take as a delimiter too.

#include <QString>

// --- The running program ----------------------------------------------------------------------------------------

// Folder of the running program (of the host program when the code runs inside a library), with "/".
QString GetAppDir();
QString GetAppName();
QString GetAppFileName();

// --- Parts of a name --------------------------------------------------------------------------------------------

// An absolute name ("/...", a drive or "\\" share) stays; any other is taken in BaseDir, else in GetAppDir.
QString AbsoluteFileName(const QString &fileName, const QString &baseDir = QString());
void SplitFileName(const QString &path, QString &name, QString &dir, QString &dir2);
// The folder part with its delimiter; empty when the name has none.
QString GetFileDir(const QString &path);
QString GetFileName(const QString &path);
QString GetFileBaseName(const QString &path);
QString RemoveFileExt(const QString &path);
QString GetFileExtNoDot(const QString &path);
void SplitFileExt(QString &path, QString &ext);
QString EnsureFileExt(QString &fileName, const QString &ext);
QString ChangeFileExtTo(QString &fileName, const QString &ext);
QString JoinPath(const QString &dir, const QString &name);
// Appends the path delimiter ("/" on this system) unless the text is empty or already ends with it.
QString IncludeBackslash(const QString &text);
QString CopyPath(const QString &path);
// This system has no short (8.3) names: the path itself.
QString GetShortPath(const QString &path);

// --- Files in a folder ------------------------------------------------------------------------------------------

// True when a name taken into a path cannot leave its folder: it holds no "/", no "\\" and no "..".
bool isConfinedFileName(const QString &name);
// The path of the file Name in Dir: of that exact name, else of the first whose name differs from it only in
// letter case; empty when there is none.
QString findFileIgnoringCase(const QString &dir, const QString &name);

// --- Valid names ------------------------------------------------------------------------------------------------

// With SlashToBackslash a name with a drive gets "\" turned into "/".
QString MakeValidFileName(QString &fileName, bool isPath, bool slashToBackslash);
QString strValidFileChars(QString &text, bool keepBlanks, bool pathChars, bool keepUmlauts);
