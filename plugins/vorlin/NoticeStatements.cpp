/*
 * Sends a notice's SQL through one runner call with fixed options and turns its result into a
 * bool, zero meaning success; commit and rollback take the same path as other statements.
 */
#include "plugins/vorlin/NoticeStatements.h"

#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"

bool runNoticeStatement(TovkCustomConnection *Connection, const QString &SQL, bool Commit)
{
    return exec_statements(Connection, SQL, /*bAbfrage*/ false, /*bProgress*/ false, /*bProgressCancelButton*/ true,
               /*bShowReconcile*/ true, Commit, /*bAbfrageBeiFehler*/ false, /*bDeleteComments*/ true)
        == 0;
}

bool commitNotice(TovkCustomConnection *Connection)
{
    // Commit is false because the text itself already commits.
    return runNoticeStatement(Connection, QStringLiteral("commit;"), false);
}

void rollbackNotice(TovkCustomConnection *Connection)
{
    runNoticeStatement(Connection, QStringLiteral("rollback;"), false);
}

NoticeLock lockNoticeRow(TovkDatasource *Work, const QString &SQL, const QString &Caption, const QString &Id)
{
    // The result code is tested first, since a record count says nothing after a failed request.
    if (data_request(nullptr, Work, SQL, Caption, boundValues({ Id }), true) != 0)
        return NoticeLock::Refused;
    return Work->recordcount() > 0 ? NoticeLock::Locked : NoticeLock::Gone;
}
