/*
 * Fills a client data set from SQL. data_request checks its arguments, binds the provider and
 * translates the text, then either re-binds the statement the data set already has or takes the
 * full path of preparing, resetting and opening, which tries again until an attempt succeeds or
 * its error is final. LastSQL holds the translated text and InternLastSQL the prepared one that
 * was sent; both decide whether a later request can be shortened, so they must follow each
 * statement that is sent. A final error normally ends as a result code and in the reconcile
 * parameters.
 */
#include "lib/source/DataRequest.h"

#include "lib/data/GloParams.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/SqlTrace.h"
#include "lib/source/TextDialogs.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/RecentAnswers.h"

#include <QElapsedTimer>

#include <utility>

namespace {

const QString P0 = QStringLiteral("p0");
// The value a request with bind parameters but without values binds to its first parameter.
const QString NoValue = QStringLiteral("-9999");

// Suspends the data source's scroll work while in scope.
class ScrollPause {
public:
    // The destructor attaches again on every way out, also on the exception that makes
    // data_request leave the quick path for the full one.
    explicit ScrollPause(TovkDatasource *DataSource)
        : m_dataSource(DataSource)
    {
        m_dataSource->detachscroll();
    }
    ~ScrollPause() { m_dataSource->attachscroll(); }
    ScrollPause(const ScrollPause &) = delete;
    ScrollPause &operator=(const ScrollPause &) = delete;

private:
    TovkDatasource *m_dataSource;
};

// Milliseconds since the request began, at each of its stages.
struct Stamps {
    QElapsedTimer clock;
    qint64 request = 0;
    qint64 open = 0;
    qint64 opened = 0;

    Stamps() { clock.start(); }
    // With request 5, open 20, opened 50 and now 60 the parts are 5, 15, 30 and 10, which add up
    // to the total of 60. If no stage was reached, the stamps are still 0 and the whole time falls
    // into the last part.
    DataRequestTimes times() const
    {
        const qint64 now = clock.elapsed();
        return { int(request), int(open - request), int(opened - open), int(now - opened), int(now) };
    }
};

// The order of the checks matters: each one uses what the check before it has established, so the
// data source's name is read only once there is a data source.
TovkClientDataSet *checkedClientDataSet(TovkDatasource *DataSource, const QString &SQL)
{
    if (!DataSource)
        RaiseError(QStringLiteral("data_request : DataSource oder DataSet not Assigned"));
    if (!DataSource->DataSet())
        RaiseError(QStringLiteral("data_request : DataSource ") + DataSource->Name()
            + QStringLiteral(" DataSet not Assigned"));
    auto *cds = qobject_cast<TovkClientDataSet *>(DataSource->DataSet());
    if (!cds)
        RaiseError(QStringLiteral("data_request unterstuetzt nur noch die Klasse TovkClientDataSet"));
    if (IsEmptyText(SQL))
        RaiseError(QStringLiteral("data_request ohne SQL nicht zulaessig"));
    return cds;
}

// Sends the statement to the provider and takes its prepared text as the command text. The parameters survive
// a text without placeholders when GloUseSQLParams asks for it.
void sendStatement(TovkClientDataSet *Cds, const QString &Statement)
{
    // Copied beforehand because the new command text can leave the list empty; a list that is not
    // empty afterwards wins over the copy.
    const TParams kept = Cds->Params;
    Cds->setCommandText(Cds->DataRequest(Statement).toString());
    if (gloBool(QStringLiteral("GloUseSQLParams")) && Cds->Params.Count() == 0)
        Cds->Params = kept;
}

// Only the values change: re-bind and re-open the statement the data set already has.
void quickReopen(TovkCustomConnection *Connection, TovkDatasource *DataSource, TovkClientDataSet *Cds,
    const QString &Values, Stamps &Stamp)
{
    Connection->setParam(QString(), QString());
    ScrollPause pause(DataSource);
    if (Cds->Active()) {
        Cds->EmptyDataSet();
        Cds->Close();
        bind_provider(Connection, DataSource, QString());
    }
    bindRequestValues(Connection, Cds, Values);
    // Kept because a later save binds the same values again before it repeats the statement.
    Cds->InternLastParam = Values;
    Cds->InternLastParamsSQLServer.clear();
    Stamp.request = Stamp.clock.elapsed();
    // Reading runs with update mode off; a save switches it on for its own request alone.
    Connection->setUpdateMode(Cds->ProviderName(), false);
    // The text prepared by the last full request goes out as it is; the data source's preparation
    // does not run again here.
    sendStatement(Cds, Cds->InternLastSQL);
    Stamp.open = Stamp.clock.elapsed();
    Cds->Close();
    Cds->Open();
    Stamp.opened = Stamp.clock.elapsed();
}

// The client index, put aside while the data set is opened again.
struct KeptIndex {
    QString name;
    QString fieldNames;
};

// Under a master link nothing is put aside, and the empty result makes restoreIndex do nothing.
// Otherwise both names are read before either is cleared, since in a client data set setting one
// of them resets the other.
KeptIndex setIndexAside(TovkClientDataSet *Cds)
{
    if (!Cds->MasterFields().isEmpty() || Cds->MasterSource())
        return {};
    KeptIndex kept { Cds->IndexName(), Cds->IndexFieldNames() };
    Cds->setIndexName(QString());
    Cds->setIndexFieldNames(QString());
    return kept;
}

// The index comes back only if the data set as it is now still supports it: a named index must be
// defined, and for a field list such as "NAME;ORT" the first field, NAME, must exist.
void restoreIndex(TovkClientDataSet *Cds, const KeptIndex &Kept)
{
    if (!Kept.name.isEmpty() && Cds->IndexDefs().IndexOf(Kept.name) >= 0)
        Cds->setIndexName(Kept.name);
    if (!Kept.fieldNames.isEmpty() && Cds->FindField(getToken(Kept.fieldNames, QStringLiteral(";"), 1)))
        Cds->setIndexFieldNames(Kept.fieldNames);
}

// Opens the sent statement once; raises what the server or the count check raises.
void openAttempt(TovkDatasource *DataSource, TovkClientDataSet *Cds, const QString &Statement, const QString &Values,
    QString &CommandText, Stamps &Stamp)
{
    // Set on each attempt, because Statement may be a corrected text and resetForStatement has
    // emptied InternLastParam. A save relies on both to repeat the request.
    Cds->InternLastParam = Values;
    Cds->InternLastParamsSQLServer.clear();
    Cds->InternLastSQL = Statement;
    Stamp.request = Stamp.clock.elapsed();
    sendStatement(Cds, Statement);
    // Handed out before the open, so that if the open fails, the view check and the correction
    // dialog work on the text the provider prepared.
    CommandText = Cds->CommandText();
    Stamp.open = Stamp.clock.elapsed();
    DataSource->open();
    Stamp.opened = Stamp.clock.elapsed();
    // The two counts are compared only without a filter or a master link, as either may narrow the
    // rows so that the numbers rightly differ.
    if (!Cds->Filtered() && !Cds->MasterSource() && DataSource->recordcount() != Cds->InternalRecordCount())
        throw EovkException(QStringLiteral("abweichender Recordcount: Internalrecordcount=")
            + QString::number(Cds->InternalRecordCount()) + CRLF + QStringLiteral(" ds.Recordcount=")
            + QString::number(DataSource->recordcount()) + CRLF + CommandText);
}

// Offers the failed statement for correction. Only an administrator may edit and run it again; everyone else
// reads it. True with Statement replaced when the corrected text is to run.
bool correctedByUser(TovkCustomConnection *Connection, const QString &Message, QString &Statement)
{
    // Without GloReconcileActive no dialog appears, and the caller ends with the error code.
    if (!gloBool(QStringLiteral("GloReconcileActive")))
        return false;
    const bool mayRetry = gloBool(QStringLiteral("GloIsAdmin"));
    QString text = Statement;
    const bool retry = ShowSQLErrorDialog(QStringLiteral("SQL-Fehler : ") + Message, text, mayRetry,
        error_pos(Connection, QStringLiteral("data_request")));
    // The administrator flag is tested again, so the dialog's answer alone cannot run an edited
    // text. Statement stays untouched when the result is false.
    if (!retry || !mayRetry)
        return false;
    Statement = text;
    return true;
}

// The data set emptied and closed on the new statement, filter and client index off, the provider bound and the
// values queued; returns the index put aside.
KeptIndex resetForStatement(TovkCustomConnection *Connection, TovkDatasource *DataSource, TovkClientDataSet *Cds,
    const QString &Statement, const QString &Values, bool HasParams)
{
    Cds->InternLastParam.clear();
    Cds->InternLastSQL = Statement;
    // The old list returns only for a statement with parameters: bindRequestValues walks this list
    // and would bind nothing if it were empty.
    const TParams kept = Cds->Params;
    Cds->setCommandText(Statement);
    if (HasParams && gloBool(QStringLiteral("GloUseSQLParams")) && Cds->Params.Count() == 0)
        Cds->Params = kept;
    if (Cds->Active()) {
        Cds->EmptyDataSet();
        Cds->Close();
    }
    // Index and filter may name fields that the new statement does not deliver, so they go before
    // it is opened. Only the index is handed back for restoring.
    const KeptIndex index = setIndexAside(Cds);
    Cds->setFilter(QString());
    Cds->setFiltered(false);
    bind_provider(Connection, DataSource, QString());
    Connection->setUpdateMode(Cds->ProviderName(), false);
    Connection->setParam(QString(), QString());
    if (HasParams)
        bindRequestValues(Connection, Cds, Values);
    return index;
}

// Opens the statement, again after a dropped package state, a missing-view hint or a correction; the result of
// the request. A failure that is not tried again ends in the reconcile parameters.
int openWithRetries(TovkCustomConnection *Connection, TovkDatasource *DataSource, TovkClientDataSet *Cds,
    QString Statement, const QString &Values, qint64 StartMs, SqlTrace &Trace, Stamps &Stamp)
{
    // Lives outside the loop, so the limit holds for the whole request and not for each attempt.
    PackageStateRetry packageState;
    for (;;) {
        // Starts as the text to be sent, so the handler below has a statement to show even if
        // sending fails before openAttempt replaces it.
        QString commandText = Statement;
        try {
            openAttempt(DataSource, Cds, Statement, Values, commandText, Stamp);
            // The clock began with data_request, so the start of the full path is taken off: begun
            // at 40 and finished at 240 gives 200 ms, failed attempts included.
            Trace.finished(nowDateTime(), Stamp.clock.elapsed() - StartMs, Cds->LogChanges());
            return 0;
        } catch (const Exception &E) {
            const QString message = E.message();
            // Tested first, so a dropped package state leaves nothing in the reconcile parameters
            // or the logs while attempts remain.
            if (packageState.again(message))
                continue;
            // With the counter above 0 the exception goes on to the caller before anything is
            // recorded here.
            if (DataSource->iRaiseFilterException > 0)
                throw;
            const int code = ora_error_code(message);
            setGloText(QStringLiteral("GloReconcileText"), message);
            setGloInt(QStringLiteral("GloReconcileCode"), code);
            log_batch_error(Connection, message);
            Trace.failed(nowDateTime(), message);
            if (check_view_error(Connection, commandText, QString()))
                continue;
            if (!correctedByUser(Connection, message, commandText))
                return code;
            // The corrected text runs in the next round and becomes LastSQL, so a later request
            // with the caller's first text no longer matches and takes the full path.
            Statement = commandText;
            Cds->LastSQL = commandText;
        }
    }
}

// The full path: prepare, send and open; the result of the request.
int fullRequest(TovkCustomConnection *Connection, TovkDatasource *DataSource, TovkClientDataSet *Cds,
    const QString &SQL, const QString &Caption, const QString &Values, bool HasParams, bool ForceReopen, Stamps &Stamp)
{
    ScrollPause pause(DataSource);
    // The duration from the request's own steady clock: the wall clock goes back an hour on the October night.
    const qint64 startMs = Stamp.clock.elapsed();
    setGloText(QStringLiteral("GloLastSql"), SQL);
    SqlTrace trace;
    trace.start(nowDateTime());
    Cds->LastSQL = SQL;
    // Prepared before the comparison, because InternLastSQL holds prepared text: a change in the
    // caption or the data source's filters thus opens again although the caller's SQL is the same.
    const QString statement = prepareRequestStatement(Connection, DataSource, SQL, Caption);
    // An unchanged request leaves here before the reset, so the open rows, the filter and the
    // index stay as they are.
    if (!ForceReopen && Cds->Active() && SameTextNormalized(Cds->InternLastSQL, statement))
        return 0;
    trace.addLine(statement);
    const KeptIndex index = resetForStatement(Connection, DataSource, Cds, statement, Values, HasParams);
    const int result = openWithRetries(Connection, DataSource, Cds, statement, Values, startMs, trace, Stamp);
    trace.write();
    // Must follow the open, since the index definitions and fields are checked against the new
    // result.
    restoreIndex(Cds, index);
    return result;
}

} // namespace

// Another kind of error does not use up an attempt, as the count is raised only after the first
// test holds. With Limit 2 the counts 0 and 1 pass, and the third such error is refused.
bool PackageStateRetry::again(const QString &Message)
{
    return is_package_state_error(Message) && m_count++ < Limit;
}

// A value containing ";" stays whole only if the text holds the character 2 somewhere: "a;b" alone
// is two values, but followed by that character it is one.
QString paramValueSeparator(const QString &ParamValues)
{
    return ParamValues.contains(QChar(2)) ? QString(QChar(2)) : QStringLiteral(";");
}

// The parameters lead, not the values: surplus values are ignored. Items count from 1 and
// parameters from 0, so "5;7" gives parameter 0 the 5 and parameter 1 the 7.
void bindRequestValues(TovkCustomConnection *Connection, TovkClientDataSet *Cds, const QString &Values)
{
    const QString separator = paramValueSeparator(Values);
    for (int i = 0; i < Cds->Params.Count(); ++i) {
        const QString value = getToken(Values, separator, i + 1);
        Cds->Params[i].setAsString(value);
        Connection->setParam(Cds->Params[i].Name, value);
    }
}

// Works on a copy, so the caller keeps the comments. Positions count from 1: in "a = :x" the colon
// is at 5 of 6 characters and counts, in "a = :" it is at 5 of 5 and does not. The "::" pairs go
// first, as the search would otherwise stop at them.
bool hasBindParams(const QString &SQL)
{
    QString copy = SQL;
    SQLStripCommentsEx(copy, true, false, false);
    copy.remove(QStringLiteral("::"));
    const int colon = strPosOutsideQuotes(copy, QStringLiteral(":"));
    return colon > 0 && colon < copy.size();
}

RequestText requestText(const QString &SQL, SqlDialectKind Dialect)
{
    // Both answers hang on the text and the dialect alone; a few entries hold the texts of a run's loop.
    using Question = std::pair<QString, SqlDialectKind>;
    // One store for each thread, so no lock is needed.
    thread_local RecentAnswers<Question, RequestText, 16> kept;
    // The dialect is part of the key, because the same text can get other names under another
    // dialect.
    Question asked { SQL, Dialect };
    if (const RequestText *answer = kept.find(asked))
        return *answer;
    RequestText text;
    text.sql = replacePortableNames(SQL, Dialect);
    // Asked of the translated text, since that is the one that goes on to the server.
    text.hasParams = hasBindParams(text.sql);
    return kept.keep(std::move(asked), text);
}

QString prepareRequestStatement(
    TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL, const QString &Caption)
{
    QString statement = DataSource->preprocessStatement(Connection, SQL);
    if (!IsEmptyText(Caption))
        statement = QStringLiteral("/* ") + QString(Caption).replace(QLatin1Char(':'), QLatin1Char('-'))
            + QStringLiteral(" */") + CRLF + statement;
    return statement;
}

int bind_provider(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &ProviderName)
{
    TDataSet *dataSet = DataSource->DataSet();
    auto *cds = qobject_cast<TovkClientDataSet *>(dataSet);
    if (!cds)
        RaiseError(QStringLiteral("data_request unterstuetzt nur noch die Klasse TovkClientDataSet, erhalten : ")
            + (dataSet ? dataSet->className() : QString()) + QStringLiteral(" ds : ") + DataSource->Name()
            + QStringLiteral(" ds.dataset ") + (dataSet ? dataSet->Name() : QString()));
    // A data set that already has its server is left as it is, so the repeated calls within one
    // request cost little.
    if (cds->HasAppServer())
        return 0;
    TovkCustomConnection *connection = Connection ? Connection : DataSource->getConnection();
    // The name passed in goes before the data set's own, and p0 serves when both are empty.
    QString name = !IsEmptyText(ProviderName) ? ProviderName
        : !IsEmptyText(cds->ProviderName())   ? cds->ProviderName()
                                              : P0;
    const QString trimmed = name.trimmed();
    // A name that passes these refusals still ends as p0: "pADO" on a connection of its own
    // becomes p0, while a name beginning with "s" raises. A missing connection counts as the
    // primary one, and "pDOA" needs an ODAC connection besides.
    if (trimmed.compare(P0, Qt::CaseInsensitive) != 0) {
        const bool primary = !connection || connection->IsPrimary;
        if (trimmed.compare(QLatin1String("pDOA"), Qt::CaseInsensitive) == 0
            && (primary || !qobject_cast<TovkODACConnection *>(connection)))
            RaiseError(QStringLiteral("SpezialPrvider pDOA erfordert eine eigene Connection"));
        if (trimmed.compare(QLatin1String("pADO"), Qt::CaseInsensitive) == 0 && primary)
            RaiseError(QStringLiteral("SpezialPrvider pADO erfordert eine eigene Connection"));
        if (trimmed.startsWith(QLatin1Char('s'), Qt::CaseInsensitive))
            RaiseError(QStringLiteral("In dieser Programmversion werden keine dynamischen Provider unterstuetzt"));
        name = P0;
    }
    cds->setRemoteServer(connection);
    if (cds->ProviderName() != name)
        cds->setProviderName(name);
    cds->SetProvider(connection ? connection->p0 : nullptr);
    return 0;
}

int data_request(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const QString &Caption, const QString &ParamValues, bool ForceReopen)
{
    Stamps stamp;
    // The crash reporter's freeze detection is not switched: there is no such reporter here.
    TovkClientDataSet *cds = checkedClientDataSet(DataSource, SQL);
    TovkCustomConnection *connection = Connection ? Connection : DataSource->getConnection();
    if (!connection)
        RaiseError(QStringLiteral("data_request : Connection konnte nicht ermittelt werden"));
    bind_provider(connection, DataSource, QString());
    cds->bIsUnicode = connection->Ini() && connection->Ini()->bOraUseUnicode;

    const RequestText text = requestText(SQL, dialectOf(connection));
    const QString &sql = text.sql;
    const bool hasParams = text.hasParams;
    const QString values = hasParams && IsEmptyText(ParamValues) ? NoValue : ParamValues;

    bool done = false;
    int result = 0;
    // LastSQL is compared because sql is not prepared yet at this point. ForceReopen plays no
    // part, as the quick path opens again in any case.
    if (cds->LastSQL == sql && hasParams && cds->Params.Count() > 0) {
        // A failure here is not final: done stays false and the full request starts over with its
        // own retries and records.
        try {
            quickReopen(connection, DataSource, cds, values, stamp);
            done = true;
        } catch (const Exception &E) {
            if (gloBool(QStringLiteral("GloReconcileActive")))
                ShowError(E.message());
        }
    }
    if (!done)
        result = fullRequest(connection, DataSource, cds, sql, Caption, values, hasParams, ForceReopen, stamp);

    const DataRequestHooks &hooks = dataRequestHooks();
    // Written after the quick path as well as the full one, and also when the result is not 0.
    if (gloBool(QStringLiteral("GloSQLProt")) && hooks.logStatistics)
        hooks.logStatistics(connection, DataSource, DataSource->recordcount(), stamp.times(), Caption);
    return result;
}

// The empty value text makes data_request bind NoValue if the SQL has parameters.
int data_request_conn(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const QString &Caption, bool ForceReopen)
{
    return data_request(Connection, DataSource, SQL, Caption, QString(), ForceReopen);
}

void repeatLastRequest(TovkDatasource *DataSource)
{
    DataSource->refresh();
}

bool data_request_found(TovkDatasource *DataSource, const QString &SQL, const QString &Caption, bool ForceReopen)
{
    return data_request_found_params(DataSource, SQL, Caption, QString(), ForceReopen);
}

// The records are counted only after a result of 0, so rows left from before cannot make a failed
// request look like a find.
bool data_request_found_params(TovkDatasource *DataSource, const QString &SQL, const QString &Caption,
    const QString &ParamValues, bool ForceReopen)
{
    return data_request(nullptr, DataSource, SQL, Caption, ParamValues, ForceReopen) == 0
        && DataSource->recordcount() > 0;
}
