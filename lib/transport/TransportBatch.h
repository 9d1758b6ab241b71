#pragma once

// Transport batch files (TRS): an ini file whose section Files lists transport files, imported here in the order
// of its lines. The export direction belongs to the transport export and is not built here.

#include <QString>
#include <QStringList>

class QWidget;
class TovkCustomConnection;
class TovkDatasource;
class TovkProtokoll;

// The transport files of the section Files in the order of its lines, each the entry's text before "--", its
// first ";"-item, taken relative to the batch file's folder.
QStringList transportBatchFiles(const QString &BatchFile);

// Imports the listed files one after another (bImport must be set). True only when every listed file was
// imported; otherwise false with the last failure in GloError, also when the user chose to go on past it.
bool transportBatchCheck(QWidget *Owner, TovkCustomConnection *Connection, TovkProtokoll *Prot,
    TovkDatasource *DataSource, const QString &BatchFile, bool bImport, bool bAskOnError, bool bNoSkipCheck,
    const QString &ProtFileName);
