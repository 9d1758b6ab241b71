#pragma once

// The front-end of the transport import, which every importer calls: it skips a file that was imported before
// (same base name, same digest), picks the loader import when the file asks for it, otherwise imports record by
// record (TrpFileImport), and records a successful import in the run log.

#include <QString>

class QWidget;
class TovkCustomConnection;
class TovkDatasource;
class TovkProtokoll;

// ImportMode -2 takes each block's mode from its header. True on success with GloError empty; false with the
// reason in GloError (also for a file that cannot be opened).
bool TransportImport(TovkCustomConnection *Connection, TovkProtokoll *Prot, const QString &FileName, int ImportMode,
    TovkDatasource *dsPreview, bool bProtokoll, QWidget *Owner, bool bIgnoreUpdDate, bool bNoSkipCheck,
    const QString &ProtFileName);

// An entry in the run log, or without one the description and the non-blank info texts as an error.
void TransImpMessage(TovkProtokoll *Prot, int Level, const QString &Code, const QString &Description,
    const QString &Info1, const QString &Info2 = QString(), const QString &Info3 = QString(),
    const QString &Info4 = QString());
// The run-log entry that lets a later import of the same file skip it; nothing without a run log.
void LogTransImpOk(TovkProtokoll *Prot, const QString &FileName, const QString &MD5);
