#pragma once

// The transport export: the rows of a data source as one block of a transport file, the single writer of transport
// blocks. Without a writer the export is a series of one block of its own (TrpFileSeries): the file is written
// beside the target and replaces it only once the whole block is written, with its MD5 side file. With a writer
// the block goes into the caller's series, which the caller commits or drops.

#include "lib/transport/TrpFormat.h"

#include <QString>

class QWidget;
class TovkDatasource;
class TovkProgressBar;
class TovkTextProtokoll;
class TTRP_Writer;

// True when the block was written, GloError then empty. False with GloError "Der Export konnte nicht durchgeführt
// werden." CR LF "(" reason ")" for a refused statement or version, a file that cannot be written, a record that
// fails and a cancel ("Abbruch durch Benutzer"); a file of its own then stays as it was. A handed-in writer takes
// encoding, prefix width and BLOB streams of Options' version.
bool TransportExportDataset(TovkDatasource *DataSource, const QString &FileName, const TTRP_Options &Options,
    TovkTextProtokoll *Protocol = nullptr, TTRP_Writer *Writer = nullptr, TovkProgressBar *ProgressBar = nullptr,
    bool bCurrentOnly = false, bool bShowSummary = false, bool bProgressDialog = false, bool bLast = true,
    const QString &ProtName = QString(), const QString &RefValue = QString(), const QString &RefField = QString(),
    const QString &KeyField = QString(), QWidget *Owner = nullptr, bool bProtokoll = false, bool bAppend = false);

bool TransportExport(TovkDatasource *DataSource, const QString &FileName, const TTRP_Options &Options,
    TovkTextProtokoll *Protocol = nullptr, TTRP_Writer *Writer = nullptr, TovkProgressBar *ProgressBar = nullptr,
    bool bCurrentOnly = false, bool bShowSummary = false, bool bProgressDialog = false, bool bLast = true,
    const QString &ProtName = QString(), const QString &RefValue = QString(), const QString &RefField = QString(),
    const QString &KeyField = QString(), QWidget *Owner = nullptr, bool bProtokoll = false, bool bAppend = false);

// The name with ".TRP" appended unless it ends with that extension (any case).
QString trpExportFileName(const QString &FileName);
