#pragma once

// The last third of qzvLib: file and version information and short waits, and small services (properties by
// name, GUID texts, escaped ini texts). The rest of that third has rooms of its own: KeyValueText.h, TextFill.h,
// SiteSwitches.h, RightsLetters.h and KeyColumns.h, included here, and WindowSystem.h (key states, screenshots).

#include "lib/foundation/FileNames.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/RightsLetters.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/TextFill.h"
#include "platform/core/DateTimeValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// --- File and version information -------------------------------------------------------------------------------

// Makes an existing file writable again (the read-only attribute of this system); false for a missing file.
bool FileClearAttr(const QString &fileName);
bool FileSetReadOnly(const QString &fileName);
// The last-write time as the file system stores it (UTC); -1 when it cannot be read.
TDateTime FileDateTime(const QString &fileName);
// An empty name means the running program's file.
QString FileDateTimeStr(const QString &fileName);
// The size in bytes (files beyond 4 GiB included); -1 when there is no such file.
qint64 FileSizeOf(const QString &fileName);
QString FileSizeStr(const QString &fileName, int width);
// Version strings come from the version table compiled into the program (platform/win/winVersionInfo.h).
QString GetVersionInfoValue(const QString &fileName, const QString &key);
QString GetFileVersionByTranslation(const QString &fileName = QString());
QString GetFileVersionStr(const QString &fileName = QString());
// Full file name of a module loaded in the process, found by its file name; empty when none is loaded.
QString GetModulePath(const QString &moduleName);
void DelayMs(int ms);
void WaitForFileAccess(int ms, const QString &fileName);

// --- Small services --------------------------------------------------------------------------------------------------

// Properties by name: the object's Qt properties, and the class library's names that the framework uses
// (Visible, Enabled, Tag, TabStop, Left, Top, Width, Height, ReadOnly, ...), found without regard to case.
bool SetPropOrd(QObject *instance, const QString &propName, const QVariant &value);
QVariant GetPropVariant(QObject *instance, const QString &propName, const QVariant &defaultValue = QVariant());
QString NewGuidStr();
QString IniTextUnescape(const QString &text);
