#pragma once

// Replaces a file by new bytes only when all of them reached the disk: the file keeps its older content otherwise.

#include <QByteArrayView>
#include <QString>

// Writes the bytes to a temporary file beside fileName and puts it in the file's place; false, with the system's
// reason in error (when given), when a byte did not reach the disk (such as on a full disk) or the replace failed.
bool saveWholeFile(const QString &fileName, QByteArrayView bytes, QString *error = nullptr);
