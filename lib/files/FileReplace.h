#pragma once

// Replacing a file by one written beside it (winReplaceFile.h), with the errors shown to the user: a failed write
// leaves an older file as it was, and the file keeps the older file's mode.

#include "platform/win/winReplaceFile.h"

#include <QString>

// False for something at the name that a file cannot replace: a folder, or a file in a folder we may not change.
bool IsReplaceableFile(const QString &fileName);

// 0 when the target now holds what the writer wrote; -1 after showing the error (through the user-interaction
// service) when the target cannot be replaced or the writer failed.
int ReplaceFileByWriter(const QString &fileName, const FileWriter &writer);
