/*
 * Decides where a database failure is reported and whether a statement is worth a second run.
 * Batch mode, read from GloExecBatch, sends messages to the run log instead of the screen.
 * check_view_error relies on GloReconcileText still holding the failure of the statement passed to
 * it, and keeps its repeat count in a static ViewHint shared by all connections.
 */
#include "lib/source/RequestErrors.h"

#include "lib/data/GloParams.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/TextDialogs.h"

namespace {

// The statement of the last missing-view hint and how often it was met.
struct ViewHint {
    QString statement;
    int count = 0;
};

ViewHint &viewHint()
{
    static ViewHint hint;
    return hint;
}

} // namespace

bool is_connected(const TovkCustomConnection *Connection)
{
    return Connection && Connection->Connected();
}

bool is_ado(const TovkCustomConnection *Connection)
{
    return is_connected(Connection) && Connection->isADO();
}

QString error_pos(const TovkCustomConnection *Connection, const QString &ProviderName)
{
    return is_connected(Connection) ? Connection->getErrorPos(ProviderName) : QString();
}

// The message may quote SQL, so it passes through sqlWithoutSecrets before it reaches the log.
void log_batch_error(TovkCustomConnection *Connection, const QString &Message)
{
    if (!gloBool(QStringLiteral("GloExecBatch")) || !Connection || !Connection->Protokoll)
        return;
    Connection->Protokoll->Log(4, QStringLiteral("EXEC_BATCH_ERROR"), gloText(QStringLiteral("GloExecBatchCommand")),
        gloText(QStringLiteral("GloExecBatchExecObject")), gloText(QStringLiteral("GloExecBatchExecCode")),
        GetComputerNameStr(), gloText(QStringLiteral("GloUser")), 0, 0, 0, 0, sqlWithoutSecrets(Message), QString(),
        QString(), QString());
    DelayMs(100);
}

void error_or_batch(TovkCustomConnection *Connection, const QString &Message)
{
    if (gloBool(QStringLiteral("GloExecBatch")))
        log_batch_error(Connection, Message);
    else
        ShowError(Message);
}

bool check_view_error(TovkCustomConnection *Connection, const QString &Statement, const QString &ProviderName)
{
    // The SQL Server branch (its message text) is not built: there is no such server here.
    if (ora_error_code(gloText(QStringLiteral("GloReconcileText"))) != 942)
        return false;
    // Error 942 reports a missing table or view of any kind; the word at the error position
    // narrows it to names with "$" as second character, such as v$session.
    const QString word = strWordAtLineCol(Statement, error_pos(Connection, ProviderName)).toLower();
    if (word.size() < 2 || word.at(1) != QLatin1Char('$'))
        return false;
    ViewHint &hint = viewHint();
    if (hint.statement != Statement) {
        hint.statement = Statement;
        hint.count = 0;
    }
    // The first failure shows the hint and returns true, a direct repeat returns false, which
    // keeps a caller from retrying forever. Another statement resets the count: the sequence A, A,
    // B, A gives true, false, true, true.
    if (hint.count++ >= 1)
        return false;
    ShowMemoDialog(
        QStringLiteral("V$-Fehler: View ") + word + QStringLiteral(" wurde nicht gefunden."), Statement, false, 0, 0);
    DelayMs(200);
    return true;
}
