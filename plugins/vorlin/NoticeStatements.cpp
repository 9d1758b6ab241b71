#include "plugins/vorlin/NoticeStatements.h"

#include "lib/runlog/ovkExceSQLRunner.h"

bool runNoticeStatement(TovkCustomConnection *Connection, const QString &SQL, bool Commit)
{
    return exec_statements(Connection, SQL, /*bAbfrage*/ false, /*bProgress*/ false, /*bProgressCancelButton*/ true,
               /*bShowReconcile*/ true, Commit, /*bAbfrageBeiFehler*/ false, /*bDeleteComments*/ true)
        == 0;
}

bool commitNotice(TovkCustomConnection *Connection)
{
    return runNoticeStatement(Connection, QStringLiteral("commit;"), false);
}

void rollbackNotice(TovkCustomConnection *Connection)
{
    runNoticeStatement(Connection, QStringLiteral("rollback;"), false);
}
