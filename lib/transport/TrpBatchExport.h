#pragma once

// The export direction of a transport batch file: its entries (file, table, skz), the deletion of their files
// before a run, and the export of one entry into its file.

#include <QList>
#include <QString>

class TovkCustomConnection;
class TovkDatasource;

struct TrpBatchEntry {
    QString file; // absolute, with ".TRP"
    QString table;
    QString skz;
};

// The entries of the section Files in the order of their lines; blank ones are left out.
QList<TrpBatchEntry> trpBatchExportEntries(const QString &BatchFile);

// Deletes every entry's file with its MD5 side file and its temporary copy; false after the error "Fehler beim
// Löschen der Datei " + name.
bool deleteBatchExportFiles(const QList<TrpBatchEntry> &Entries);

// The rows of the entry's table section into its file (appended), through the replication of the statement's
// table unless the section options says NoTransReplicaDef. False with GloError set; the file is then as before.
bool exportBatchEntry(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &BatchFile,
    const TrpBatchEntry &Entry, int DefaultImportMode, bool bLast);

// The help window for a batch file without entries.
void showBatchExportHelp(const QString &BatchFile);
