/*
 * Runs statements, scripts and stored procedures on a connection and turns their outcome into
 * global parameters and a bool. The connection answers a statement or script with a text, where
 * empty means success; a stored procedure reports failure by raising. Most paths end in
 * log_statement_result, which adds to the protocol in GloError and derives the result from the
 * error text.
 */
#include "lib/source/StatementExec.h"

#include "lib/data/GloParams.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/DataRequestHooks.h"
#include "platform/core/LineBreak.h"

namespace {

// ORA-00942, table or view does not exist.
constexpr int TableMissing = 942;
// There is no upper bound: any code from here on is handled as an application error.
constexpr int FirstApplicationError = 20000;

TovkCustomConnection *connectionOr(TovkCustomConnection *Connection)
{
    // The default may be null as well, so callers still have to check the result.
    return Connection ? Connection : GetDefaultConnection();
}

QString withoutTrailing(QString Text, const QString &Tail)
{
    // Tail must not be empty: endsWith would stay true while chop removes nothing, and the loop
    // would not end.
    while (Text.endsWith(Tail))
        Text.chop(Tail.size());
    return Text;
}

bool isDropOfTableOrView(const QString &Statement)
{
    const QString s = Statement.trimmed();
    return s.startsWith(QLatin1String("drop table"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("drop view"), Qt::CaseInsensitive);
}

// The connection's answer of a failed statement is "exec_sql: <time> " CR LF <message> CR LF <statement>.
QString messageLine(const QString &Answer)
{
    // Section 1 is the second line, the message without time and statement. An empty answer gives
    // an empty text, which stands for success.
    return Answer.section(CRLF, 1, 1);
}

QString statementProtocol(const QString &Statement, const QString &ErrorText)
{
    return Statement + QStringLiteral(";") + CRLF
        + (ErrorText.isEmpty() ? QStringLiteral("-- OK") : QStringLiteral("-- Fehler: ") + ErrorText) + CRLF + CRLF;
}

QString successReport(const QString &Name, const QString &Parameters)
{
    return QStringLiteral("Stored Procedure: <") + Name + QStringLiteral("> <") + Parameters
        + QStringLiteral("> erfolgreich ausgeführt");
}

struct ProcCall {
    QString statement; // without the leading word
    QString name;
    QString parameters;
};

// Splits "exec_proc pk.run( 5 )" into the statement "pk.run( 5 )", the name "pk.run" and the
// parameters "5". The closing bracket goes first, which leaves "5 ", hence the second trim before
// the items are unquoted.
ProcCall procCallOf(const QString &Statement)
{
    ProcCall call;
    call.statement = Statement.trimmed();
    const QString first = call.statement.section(QLatin1Char(' '), 0, 0);
    if (first.compare(QLatin1String("exec_proc"), Qt::CaseInsensitive) == 0)
        call.statement = call.statement.mid(first.size()).trimmed();
    call.name = call.statement.section(QLatin1Char('('), 0, 0).trimmed();
    QString parameters = getToken(call.statement, QStringLiteral("("), 2).trimmed();
    if (parameters.endsWith(QLatin1Char(')')))
        parameters.chop(1);
    call.parameters = strUnquoteItems(parameters.trimmed(), QLatin1Char('\''), QStringLiteral(","));
    return call;
}

} // namespace

bool log_statement_result(const QString &Statement, const QString &ErrorText)
{
    // Line breaks can stand on both sides of the semicolon, so they are stripped before and after
    // it. The protocol adds its own ";", which would otherwise be doubled.
    const QString statement
        = withoutTrailing(withoutTrailing(withoutTrailing(Statement, CRLF), QStringLiteral(";")), CRLF);
    setGloText(QStringLiteral("GloLastSql"), statement);
    // The protocol may be shown or saved: no password goes into it.
    setGloText(QStringLiteral("GloError"),
        gloText(QStringLiteral("GloError")) + statementProtocol(sqlWithoutSecrets(statement), ErrorText));
    return ErrorText.isEmpty();
}

bool exec_sql(TovkCustomConnection *Connection, const QString &Statement)
{
    // A blank statement counts as done and leaves no entry in the protocol.
    if (IsEmptyText(Statement))
        return true;
    const QString statement = Statement.trimmed();
    // A command of the program itself, not SQL: it is handled before the connection is looked up
    // and so works without one.
    if (statement.compare(QLatin1String("GloCacheManagerClearAll"), Qt::CaseInsensitive) == 0) {
        if (const auto &clear = dataRequestHooks().clearCaches)
            clear();
        return log_statement_result(statement, QString());
    }
    TovkCustomConnection *connection = connectionOr(Connection);
    if (!connection)
        return log_statement_result(statement, QStringLiteral("exec_sql : Connection konnte nicht ermittelt werden"));

    QString answer = connection->exec_sql(statement);
    // Once only: a second discarded package state is a real failure.
    if (is_package_state_error(answer))
        answer = connection->exec_sql(statement);
    if (!answer.isEmpty()) {
        if (isDropOfTableOrView(statement) && ora_error_code(answer) == TableMissing) {
            // With the answer cleared, the rest runs as for a success and the protocol gets "--
            // OK".
            answer.clear();
        } else if (ora_error_code(answer) >= FirstApplicationError) {
            // Application errors are kept apart from technical ones; GloReconcileText and
            // GloReconcileTextLast keep their earlier values here.
            setGloText(QStringLiteral("GloReconcileText_TAVEK"), ora_error_text(answer));
            return false;
        } else {
            setGloText(QStringLiteral("GloReconcileText"), answer);
        }
    }
    const QString error = messageLine(answer);
    // Written on success too, so an earlier failure does not linger. GloReconcileText is set only
    // by a failure in this function.
    setGloText(QStringLiteral("GloReconcileTextLast"), error);
    return log_statement_result(statement, error);
}

bool exec_script(TovkCustomConnection *Connection, const QString &Script)
{
    if (IsEmptyText(Script))
        return true;
    TovkCustomConnection *connection = connectionOr(Connection);
    const QString answer = connection ? connection->exec_script(Script)
                                      : QStringLiteral("exec_script : Connection konnte nicht ermittelt werden");
    // Unlike in exec_sql, the whole answer is kept as the error, and an empty one clears the text
    // of an earlier failure.
    setGloText(QStringLiteral("GloReconcileText"), answer);
    return log_statement_result(Script, answer);
}

void exec_stored_proc(TovkCustomConnection *Connection, const QString &Name, const QString &Parameters, QString &Report)
{
    // Cleared first, so that Report is also empty when storedProcWrite raises.
    Report.clear();
    TovkCustomConnection *connection = connectionOr(Connection);
    if (!connection || !connection->Connected())
        return;
    // A server without our packages (SQL Server, through the statement runner) is not built here.
    connection->storedProcWrite(Name, Parameters);
    Report = successReport(Name, Parameters);
}

bool exec_proc(TovkCustomConnection *Connection, const QString &Statement)
{
    // An error raised by the call passes through before the logging below, so such a call gets no
    // protocol entry.
    const ProcCall call = procCallOf(Statement);
    QString report;
    // On our database a failing call raises; the worded failure report belongs to the SQL Server branch.
    exec_stored_proc(Connection, call.name, call.parameters, report);
    return log_statement_result(call.statement, QString());
}
