#pragma once

// Transport batch files (TRS): an ini file whose section Files lists transport files, imported or exported here
// in the order of its lines. For an export each entry also names a table (with its own section) and an skz.

#include <QString>
#include <QStringList>

class QWidget;
class TovkCustomConnection;
class TovkDatasource;
class TovkProgressBar;
class TovkProtokoll;

// The transport files of the section Files in the order of its lines, each the entry's text before "--", its
// first ";"-item, taken relative to the batch file's folder.
QStringList transportBatchFiles(const QString &BatchFile);

// Imports the listed files one after another (bImport), or exports each entry's rows into its file (DataSource
// receives them; the files are deleted first unless bAppend; bOpen, bZip and bMail finish the last file). True
// only when every entry was handled; otherwise false with the last failure in GloError, also when the user chose
// to go on past it. An entry that fails leaves its file as it was. bProgress shows one step per entry and each
// file's own progress inside it.
bool transportBatchCheck(QWidget *Owner, TovkCustomConnection *Connection, TovkProtokoll *Prot,
    TovkDatasource *DataSource, const QString &BatchFile, bool bImport, bool bAppend, bool bOpen, bool bZip, bool bMail,
    bool bAskOnError, int DefaultImportMode, bool bNoSkipCheck, const QString &ProtFileName, bool bProgress = false,
    TovkProgressBar *ProgressBar = nullptr);
