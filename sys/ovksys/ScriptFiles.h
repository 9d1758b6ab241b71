#pragma once

// SQL script files of the update run (script type S): run whole through the statement runner, or cut into
// statements here by lines (";" at a line's end, a line "/", "go" on SQL Server; PL/SQL blocks between a line
// "begin" and a line "end", or between lines holding BEGIN_PLSQL and END_PLSQL). A TQL file holds its script
// uu-encoded.

#include <QString>

class TovkCustomConnection;

// True when every statement succeeded (also for a missing or empty file). With bLog one run-log entry tells the
// outcome. A file that exists but cannot be read raises.
bool ExecScriptFile(
    TovkCustomConnection *Connection, const QString &FileName, bool bProgress, bool bWholeFile, bool bLog);

// The statements of a script text as the cutting mode runs them, in order; the last is the rest after the last
// statement end (possibly empty).
QStringList cutScriptStatements(const QString &Text, bool GoMode);
