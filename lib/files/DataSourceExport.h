#pragma once

// A data source's visible fields written row by row to a text file or the clipboard: delimited (field separator,
// text qualifier, optional header) or in fixed columns, each optionally with a text protocol. Lines are written
// with the record separator and nothing else; the file's encoding is the line writer's.

#include "lib/files/ovkTextFile.h"

#include <QString>

class TovkDatasource;

// False only when the target file cannot be opened; true also without data source or data set and when the user
// cancels the file dialog (shown when InitialDir is given). FileName "clipboard" (any case) puts the lines on the
// clipboard. DecimalSep is not applied to the values. Errors while writing pass on after the protocol is closed.
// With ProtocolFor, the protocol is named after that file and names it as its destination (for lines written to a
// file that later takes ProtocolFor's place).
bool ExportDatasourceToText(TovkDatasource *DataSource, const QString &FileName, const QString &InitialDir,
    const QString &DecimalSep = QStringLiteral(","), QString FieldSep = QStringLiteral(";"),
    QString LineBreak = QStringLiteral("#13#10"), TovkTextFormat TextFormat = tf_Auto,
    QString TextQualifier = QString(), bool WithHeader = true, bool Append = false, bool WithProtocol = false,
    bool DoubleQuotes = false, QString Title = QString(), const QString &ProtocolFor = QString());

// Fixed columns: a string field as wide as its size, every other field 12 wide (memo and blob fields MemoWidth,
// 100 when not above 0, but only while the data set is empty); numeric values aligned right. FieldSep
// "Leerzeichen" is one blank, RecordSep "#13#10" or empty CR LF. Errors while writing are shown; the protocol's
// summary is shown at the end. Results as ExportDatasourceToText; DecimalSep is not used. With WriteError, an error
// while writing is handed over there instead of being shown, for a caller that must not take the file then; the
// clipboard then stays as it was.
bool ExportDatasourceFixed(TovkDatasource *DataSource, const QString &FileName, const QString &InitialDir,
    const QString &DecimalSep, QString FieldSep, QString RecordSep, int MemoWidth, bool WithHeader, bool Append,
    bool WithProtocol, QString *WriteError = nullptr, const QString &ProtocolFor = QString());
