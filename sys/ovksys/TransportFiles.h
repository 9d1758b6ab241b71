#pragma once

// Transport files of the update run (script type T): a transport file, a zip archive of transport files or a
// batch file, imported into the connection's database with the entries in the given run log. Each run unpacks
// an archive into a private folder of its own, removed afterwards, so that runs never share or delete each
// other's files.

#include <QString>

class TovkCustomConnection;
class TovkProtokoll;

// 0 on success; -11 missing file, -12 temporary folder or unpacking, -22 batch file failed, -23 TRSX batch file
// (not supported), -25 import failed.
int TransportImportFile(
    TovkCustomConnection *Connection, TovkProtokoll *Protokoll, const QString &FileName, bool bFlag, int ImportMode);

// Unpacks the archive into Dir; true when at least one file matching Mask or "*.md5" came out. Failures are shown.
bool UnzipToTempDir(const QString &ZipFile, const QString &Dir, const QString &Mask);
