#pragma once

// Directories created level by level, after asking the user where wanted, and the drive roots of Windows paths.

#include <QString>

bool EnsureDirectory(const QString &dir, bool askCreate, bool showErrors);
bool CreateDirLevels(const QString &dir);
bool IsDriveRoot(const QString &dir, const QString &drive);
