/*
 * Records a finished data request as a statistics row: it checks the switches and minimum values,
 * gathers the statement, times and error text from the global parameters and the data source, adds
 * the Oracle plan if wanted, and hands the row to the connection. Fetching the plan is itself a
 * data request, so a flag and a switched-off GloSQLProt keep it from being recorded in turn. The
 * statistics run through the data request hooks once installSqlStatistics has been called.
 */
#include "lib/runlog/SqlStatistics.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkStatementStats.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/PrefixSuffix.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only the plan's own request could re-enter while a row is written.
bool g_writing = false;

// Clears the flag on every way out. If it stayed set after an exception, log_sql_statistics would
// return at its first test from then on.
class WritingGuard {
public:
    WritingGuard() { g_writing = true; }
    ~WritingGuard() { g_writing = false; }
    WritingGuard(const WritingGuard &) = delete;
    WritingGuard &operator=(const WritingGuard &) = delete;
};

// The plan's own request is no statistics row; recording is on again afterwards, also after an exception.
class RecordingOff {
public:
    RecordingOff() { setGloBool(QStringLiteral("GloSQLProt"), false); }
    // Setting true restores the former state, because log_sql_statistics gets as far as the plan
    // only with GloSQLProt on.
    ~RecordingOff() { setGloBool(QStringLiteral("GloSQLProt"), true); }
    RecordingOff(const RecordingOff &) = delete;
    RecordingOff &operator=(const RecordingOff &) = delete;
};

// The plan's steps as Oracle's plan display shows them; plan_plus_exp joins them into the line read as the plan.
// Written with concat() and CASE, not "||": the session concatenates as Oracle does, NULL as an empty text.
const char *const BuiltInPlanQuery = R"(WITH RECURSIVE steps AS (
  SELECT p.*, 1 AS lvl FROM plan_table p WHERE p.id = 0 AND p.statement_id = '::SSID::'
  UNION ALL
  SELECT c.*, s.lvl + 1 FROM plan_table c JOIN steps s ON c.parent_id = s.id AND c.statement_id = s.statement_id
), shown AS (
  SELECT id, position,
         concat(repeat(' ', 3 * (lvl - 1)), operation,
                CASE WHEN options IS NOT NULL THEN concat(' (', options, ')') END) AS step,
         CASE WHEN object_name IS NOT NULL THEN
           ltrim(concat(CASE WHEN strpos(operation, object_type) > 0 THEN '' ELSE object_type END, ' ', object_name))
         END AS object,
         left(replace(concat_ws(' # ',
                                CASE WHEN access_predicates IS NOT NULL THEN concat('Acc.: ', access_predicates) END,
                                CASE WHEN filter_predicates IS NOT NULL THEN concat('Flt.: ', filter_predicates) END),
                      '"', ''),
              1000) AS predicates,
         concat('(cost=', coalesce(cost, 0), CASE WHEN cardinality IS NOT NULL THEN concat(' card=', cardinality) END,
                CASE WHEN bytes IS NOT NULL THEN concat(' bytes=', bytes) END, ')') AS est_cost
    FROM steps
)
SELECT id, step, object, predicates, est_cost,
       concat(step, CASE WHEN object IS NOT NULL THEN concat(' ', object) END, ' ', est_cost) AS plan_plus_exp
  FROM shown
 ORDER BY id, position)";

// Pads with zeros to ten digits, so that codes of one session sort by number as text: 42 gives
// "0000000042".
QString requestNumber(int Number)
{
    return QStringLiteral("%1").arg(Number, 10, 10, QLatin1Char('0'));
}

// With a default connection set, only requests on that very connection count; without one,
// requests of any connection do.
bool recordedConnection(const TovkCustomConnection *Connection)
{
    const TovkCustomConnection *defaultConnection = GetDefaultConnection();
    return !defaultConnection || Connection == defaultConnection;
}

// A minimum of 0 or less sets no limit. The limit itself is included: with a minimum of 200, a
// value of 200 is recorded and 199 is not.
bool reachesMinimum(const char *Name, int Value)
{
    const int minimum = gloInt(QString::fromLatin1(Name));
    return minimum <= 0 || Value >= minimum;
}

// The statement and its values: the given text, else the data source's last request without comments.
void statementOf(TovkDatasource *DataSource, const QString &SQLText, SqlStatementStats &Stats)
{
    // A given text comes without parameter values, so SQL_Filter stays as it was.
    if (!SQLText.isEmpty()) {
        Stats.SQL = SQLText;
        return;
    }
    const TovkClientDataSet *cds = DataSource ? DataSource->clientDataSet() : nullptr;
    if (!cds)
        return;
    // Works on a copy, so the data set keeps its statement with the comments.
    QString sql = cds->InternLastSQL;
    SQLStripCommentsEx(sql, true, false, false);
    Stats.SQL = sql;
    Stats.SQL_Filter = cds->InternLastParam;
}

// Needs Stats.SQL to be filled in. When the plan cannot be made or read, COST and EXPLAIN_PLAN
// keep their initial values and the row is still written without them.
void addPlan(TovkCustomConnection *Connection, SqlStatementStats &Stats)
{
    if (!explain_plan(Connection, Stats.SQL))
        return;
    RecordingOff off;
    TovkDatasource plan;
    plan.setConnection(Connection, QStringLiteral("p0"));
    plan.SetDataMode(dm_Default);
    plan.ovkStandardFieldParams()->setEnabled(false);
    if (!data_request_found(&plan, explain_plan_query(), QString(), true))
        return;
    TDataSet *rows = plan.DataSet();
    rows->First();
    QString first = rows->FieldByName(QStringLiteral("plan_plus_exp"))->AsString();
    // Puts each word on a line of its own so that the cost can be read as a key with a value:
    // "SELECT STATEMENT (cost=12 card=3)" becomes the lines SELECT, STATEMENT, cost=12 and card=3,
    // and COST is 12. Without a cost it is 0.
    first.remove(QLatin1Char('(')).remove(QLatin1Char(')')).replace(QLatin1Char(' '), CRLF);
    Stats.COST = KeyValueGetInt(first, QStringLiteral("cost"), 0);
    QStringList lines;
    // The loop starts on the row just read for the cost, so that row is part of the plan text too.
    for (; !rows->Eof(); rows->Next())
        lines << rows->FieldByName(QStringLiteral("plan_plus_exp"))->AsString();
    // Only the ends of the whole text are trimmed; the blanks that indent the inner steps remain.
    Stats.EXPLAIN_PLAN = strTrimRightStr(lines.join(CRLF).trimmed(), CRLF);
}

} // namespace

QString s1711_sid_of_caption(const QString &Caption)
{
    if (!Caption.startsWith(QLatin1String("Report - Abfrage"))
        && !Caption.startsWith(QLatin1String("Listenansicht - Abfrage")))
        return QStringLiteral("-1");
    // An empty second part also gives "-1", so the result is never empty.
    const QString sid = getToken(Caption, QStringLiteral("#"), 2);
    return sid.isEmpty() ? QStringLiteral("-1") : sid;
}

QString explain_plan_query()
{
    // The file is looked up on each call, so a changed query takes effect without a restart. If it
    // exists but cannot be read, the built-in query is used.
    const QString file = QDir(GetAppDir()).filePath(QStringLiteral("ExplainPlan.sql"));
    QString text;
    if (QFileInfo::exists(file) && FileReadText(file, text))
        return text;
    return QString::fromUtf8(BuiltInPlanQuery);
}

// Deletes the plan rows of this session first, since the plan query selects by session number
// alone and would otherwise mix the steps of two statements. Any error in the delete gives false,
// and no new plan is requested.
bool explain_plan(TovkCustomConnection *Connection, const QString &SQL)
{
    const QString id = gloText(QStringLiteral("GloSSID"));
    // No commit: the caller's open transaction is not ours to end.
    if (exec_statements(Connection, QStringLiteral("delete plan_table where statement_id = '") + id + QLatin1Char('\''),
            false, false, true, true, false, false, true)
        > 0)
        return false;
    // Empties the text of the last SQL error, so a caller that still needs it has to read it
    // before this call.
    setGloText(QStringLiteral("GloReconcileText"), QString());
    return exec_script(
        Connection, QStringLiteral("explain plan SET statement_id = '") + id + QStringLiteral("' FOR") + CRLF + SQL);
}

void log_sql_statistics(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQLText,
    const QString &Caption, const DataRequestTimes &Times, int RecordCount)
{
    if (g_writing || !gloBool(QStringLiteral("GloSQLProt")))
        return;
    if (!recordedConnection(Connection) || !reachesMinimum("GloSQLProtMinTime", Times.total)
        || !reachesMinimum("GloSQLProtMinAnz", RecordCount))
        return;
    TovkCustomConnection *connection = Connection ? Connection : GetDefaultConnection();
    if (!connection)
        return;
    WritingGuard guard;
    // The number is taken before the row is written, so a failed write leaves a gap rather than a
    // code used twice.
    const int number = gloInt(QStringLiteral("GloDatarequestNum")) + 1;
    setGloInt(QStringLiteral("GloDatarequestNum"), number);

    // Every value is bound: no quote is doubled.
    SqlStatementStats stats;
    stats.Code = gloText(QStringLiteral("GloSGUID")) + QLatin1Char('.') + requestNumber(number);
    stats.Bez = Caption;
    stats.Bem = QStringLiteral("Erzeugt aus data_request");
    stats.OBJ_CODE = gloText(QStringLiteral("Obj_Code"));
    statementOf(DataSource, SQLText, stats);
    stats.SQL = strTrimRightStr(stats.SQL, CRLF);
    // Has to be read before addPlan, because explain_plan empties GloReconcileText and the
    // statement's error would be lost.
    stats.SQL_Error = gloText(QStringLiteral("GloReconcileText"));
    stats.DAUER_BEFORE = Times.before;
    stats.DAUER_DATA_REQUEST = Times.dataRequest;
    stats.DAUER_OPEN = Times.open;
    stats.DAUER_AFTER = Times.after;
    stats.DAUER = Times.total;
    stats.ANZAHL = RecordCount;
    // A caption without a number gives -1; a part after "#" that is not a number gives 0, as toInt
    // does on failure.
    stats.S1711_SID = s1711_sid_of_caption(Caption).toInt();
    if (connection->isOracle() && gloBool(QStringLiteral("GloSQLProtExplainPlan")))
        addPlan(connection, stats);
    connection->LogSQLStatement(stats);
}

DataRequestHooks installSqlStatistics()
{
    // Starts from the installed hooks and replaces one of them, so the others go on working. The
    // caller can reinstall the returned set to undo the change.
    DataRequestHooks hooks = dataRequestHooks();
    hooks.logStatistics = [](TovkCustomConnection *Connection, TovkDatasource *DataSource, int RecordCount,
                              const DataRequestTimes &Times, const QString &Caption) {
        log_sql_statistics(Connection, DataSource, QString(), Caption, Times, RecordCount);
    };
    return installDataRequestHooks(hooks);
}
