#pragma once

// The statements the import plug-in sends through the statement runner: no question, comments removed, the SQL
// error dialog with its retry, no progress. Within one notice nothing commits but the notice's own end.

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// True when the text ran without a failed statement; Commit adds the commit at the end.
bool runNoticeStatement(TovkCustomConnection *Connection, const QString &SQL, bool Commit);
// "commit;" ends a notice's transaction; false when it failed (the work of the notice is then gone).
bool commitNotice(TovkCustomConnection *Connection);
// "rollback;" drops the work and the row locks of a notice.
void rollbackNotice(TovkCustomConnection *Connection);

// How the locking request of a notice's row ended: the row locked, no open row (confirmed or rejected by another
// session since the selection was read), or the request refused by the database (a lock or statement time-out, a
// deadlock), whose message is then in GloReconcileText.
enum class NoticeLock { Locked, Gone, Refused };
NoticeLock lockNoticeRow(TovkDatasource *Work, const QString &SQL, const QString &Caption, const QString &Id);
