#pragma once

// The statements the import plug-in sends through the statement runner: no question, comments removed, the SQL
// error dialog with its retry, no progress. Within one notice nothing commits but the notice's own end.

#include <QString>

class TovkCustomConnection;

// True when the text ran without a failed statement; Commit adds the commit at the end.
bool runNoticeStatement(TovkCustomConnection *Connection, const QString &SQL, bool Commit);
// "commit;" ends a notice's transaction; false when it failed (the work of the notice is then gone).
bool commitNotice(TovkCustomConnection *Connection);
// "rollback;" drops the work and the row locks of a notice.
void rollbackNotice(TovkCustomConnection *Connection);
