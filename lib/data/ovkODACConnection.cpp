// The Oracle connection: its session, log-on and log-off, statements, scripts, providers and statistics.
#include "lib/data/ovkDBConnect.h"

#include "lib/data/ObjectNames.h"
#include "lib/data/ovkSecretMask.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/odac/OraProvider.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraScript.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraStoredProc.h"

// libpq stays inside the access layer: its types never reach the framework.
#ifdef LIBPQ_FE_H
#error "libpq-fe.h reaches lib/data"
#endif

namespace {

// Narrows a data set to the provider query class and raises with its name and class otherwise, so
// callers can use the result without a null check.
TovkOdacProviderQuery *providerQueryOf(TDataSet *DataSet)
{
    auto *query = qobject_cast<TovkOdacProviderQuery *>(DataSet);
    if (!query)
        throw EovkException(QStringLiteral("setDatasetSql (") + nameOf(DataSet)
            + QStringLiteral("): falscher Klassentyp, keine SmartQuery ") + classNameOf(DataSet));
    return query;
}

} // namespace

// --- TovkODACConnection ------------------------------------------------------------------------------------------

TovkODACConnection::TovkODACConnection(QObject *Owner)
    : TovkCustomConnection(Owner)
{
}

// The owned queries are closed while their session still exists.
TovkODACConnection::~TovkODACConnection()
{
    // The QObject base deletes the children only after this body, and the session was created
    // before the queries. Left to that, a query could still be open when its session goes.
    m_destroying = true;
    for (TovkOdacProviderQuery *query : findChildren<TovkOdacProviderQuery *>(Qt::FindDirectChildrenOnly))
        query->Close();
}

// The session has to exist first, because newProviderQuery and the assignments below copy its
// pointer into each component. A session created later would not reach them.
void TovkODACConnection::DoAfterCreate()
{
    // Integer columns up to NUMBER(10) are read as 32-bit integer fields by the access layer's type mapping.
    TovkCustomConnection::DoAfterCreate();
    // CloneConnection sets bExternalConn and makes the session itself before it calls this method;
    // a missing session then is an error and is not replaced by a new one.
    if (!bExternalConn)
        OraSession = new TOraSession(this);
    else if (!OraSession)
        throw EovkException(QStringLiteral("TovkODACConnection.DoAfterCreate : Externe Connection nicht gesetzt"));
    odac_qry_0 = newProviderQuery(QStringLiteral("odac_qry_0"));
    odac_ds_Intern = newProviderQuery(QStringLiteral("odac_ds_Intern"));
    odac_script = new TOraScript(this);
    odac_script->Session = OraSession;
    odac_script->OnError = [this](TOraScript *Sender, const Exception &E, const QString &Statement,
                               TErrorAction &Action) { doScriptError(Sender, E, Statement, Action); };
    odac_storedproc = new TOraStoredProc(this);
    odac_storedproc->Session = OraSession;
    odac_D92_Log = new TOraSQL(this);
    odac_D92_Log->Session = OraSession;
    // The provider p0 reads through odac_qry_0, the query whose error offset getErrorPos reports
    // for "data_request".
    p0->setDataSet(odac_qry_0);
}

// The base class reads the ini first, since the Unicode switch comes from it. DoAfterCreate must
// have run, because the session is used without a null check.
int TovkODACConnection::Init(const QString &ConnIniFileName)
{
    const int result = TovkCustomConnection::Init(ConnIniFileName);
    if (oIni->bOraUseUnicode) {
        OraSession->Options.UseUnicode = true;
        OraSession->Options.UnicodeEnvironment = true;
        OraSession->ClobAsWideMemo = true;
    }
    return result;
}

// Builds an own session object on the log-on of Source, then the same components as a normal
// connection. A null source or another class raises before anything is changed.
void TovkODACConnection::CloneConnection(TovkCustomConnection *Source, const QString &ConnConfig)
{
    // The host's connection may come from another library with its own copy of this class, which qobject_cast
    // would not know: the class is recognised by name.
    auto *source
        = Source && Source->inherits("TovkODACConnection") ? static_cast<TovkODACConnection *>(Source) : nullptr;
    if (!source)
        throw EovkException(QStringLiteral("Ungültige Typumwandlung"));
    bExternalConn = true;
    OraSession = new TOraSession(this);
    // The Unicode settings are taken from the source's session, not from the ini as in Init, so
    // both sessions treat text alike.
    OraSession->Options.UseUnicode = source->OraSession->Options.UseUnicode;
    OraSession->Options.UnicodeEnvironment = source->OraSession->Options.UnicodeEnvironment;
    OraSession->ClobAsWideMemo = OraSession->Options.UseUnicode;
    OraSession->AssignConnect(source->OraSession);
    // Comes after bExternalConn and OraSession are set: without the flag it would make a second
    // session and lose the one just assigned.
    DoAfterCreate();
    oIni = std::make_unique<TovkConnectIni>(ConnConfig, !IsEmptyText(ConnConfig));
    setProtUse(source->getProtUse());
    setUpdUser(source->getUpdUser());
}

bool TovkODACConnection::GetConnected() const
{
    return OraSession && OraSession->Connected();
}

void TovkODACConnection::doConnect(bool Force)
{
    // Without Force a connection whose ini does not ask for automatic log-on stays closed, and no
    // message appears.
    if (!Force && !oIni->bAutoLogin)
        return;
    QString error;
    if (login(oIni->sIniUser, oIni->sIniPassw, oIni->sIniAlias, error) != 0 && !IsEmptyText(error))
        ShowError(error);
}

// Returns 0 when connected, otherwise -1. Error holds a text only if Connect raised; a session
// that is merely not connected afterwards gives -1 with an empty Error, which doConnect does not
// show.
int TovkODACConnection::login(const QString &User, const QString &Passw, const QString &Alias, QString &Error)
{
    Error.clear();
    sUpdUser.clear();
    sVersion.clear();
    sLoginUser = strTrim(User);
    sAlias = strTrim(Alias);
    // The old session ends before the new log-on data are written to it. A failed log-on therefore
    // leaves the connection closed instead of returning to the former user.
    endSession();
    OraSession->ConnectPrompt = false;
    OraSession->Server = sAlias;
    OraSession->Username = sLoginUser;
    OraSession->Password = Passw;
    try {
        OraSession->Connect();
    } catch (const Exception &E) {
        // The reason may quote the alias, a password in it too.
        Error = QStringLiteral("connect: ") + logOnErrorWithoutSecrets(E.message(), sAlias) + CRLF
            + QStringLiteral("User: ") + sLoginUser + QStringLiteral(" Alias: ") + shownAlias();
        return -1;
    }
    if (!OraSession->Connected())
        return -1;
    protNumbered(sLoginUser + QStringLiteral(" connected on ") + shownAlias());
    // Read only now, since the server's version needs an open session; after a failed log-on
    // sVersion stays empty as cleared above.
    sVersion = OraSession->ServerVersion();
    sDBVersionApi = TOraSession::ClientLibraryName() + QLatin1Char(' ') + TOraSession::ClientVersion();
    return 0;
}

// The argument is ignored. endSession does not pass on a failed disconnect, so the result is read
// from the session's state.
int TovkODACConnection::logoff(const QString &)
{
    endSession();
    return OraSession->Connected() ? -1 : 0;
}

// Reports a failed disconnect and returns normally, which lets login go on with the new log-on.
void TovkODACConnection::endSession()
{
    try {
        OraSession->Disconnect();
    } catch (const Exception &E) {
        // The server has rolled the work back; the user must learn that it is gone.
        const QString report = QStringLiteral("logoff: Die offenen Änderungen konnten nicht gespeichert werden.") + CRLF
            + getErrorText(E);
        protNumbered(report);
        ShowError(report);
    }
}

QObject *TovkODACConnection::GetConnection() const
{
    return OraSession;
}

// Picks the component by its class, as each has its own Session member. An object of another
// class, or null, is left alone without an error.
void TovkODACConnection::AttachDataSet(QObject *DataSet)
{
    if (auto *statement = qobject_cast<TOraSQL *>(DataSet))
        statement->Session = OraSession;
    else if (auto *script = qobject_cast<TOraScript *>(DataSet))
        script->Session = OraSession;
    else if (auto *proc = qobject_cast<TOraStoredProc *>(DataSet))
        proc->Session = OraSession;
    else if (auto *query = qobject_cast<TOraQuery *>(DataSet))
        query->Session = OraSession;
}

// All internal statements share odac_ds_Intern, so each run discards the previous result. Whoever
// needs rows, field names or the row count must read them before the next statement.
void TovkODACConnection::runIntern(const QString &SQL, bool Open)
{
    odac_ds_Intern->Close();
    odac_ds_Intern->setSQL(SQL);
    if (Open)
        odac_ds_Intern->Open();
    else
        odac_ds_Intern->Execute();
}

QStringList TovkODACConnection::internFieldNames() const
{
    // Describes the statement run last through runIntern; with no fields the list is empty.
    QStringList names;
    for (int i = 0; i < odac_ds_Intern->FieldCount(); ++i)
        names << odac_ds_Intern->Fields(i)->FieldName();
    return names;
}

namespace {

const StatementRoutine kOpenSql { "open_sql", false, "", false, true };
const StatementRoutine kExecSql { "exec_sql", true, " ", true, true };
const StatementRoutine kExecScript { "exec_script", true, " Fehler", true, false };
const StatementRoutine kExecScriptFile { "exec_script_file", true, " failed: ", false, false };

} // namespace

// The rows stay in odac_ds_Intern after the return, where internFieldNames can read their columns.
// The work itself contributes no text.
QString TovkODACConnection::openIntern(const QString &SQL)
{
    return runStatement(kOpenSql, SQL, [&] {
        runIntern(SQL, true);
        return QString();
    }).text;
}

QString TovkODACConnection::exec_sql(const QString &SQL)
{
    const auto work = [&]() -> QString {
        runIntern(SQL, false);
        // The same number stands on both sides of the slash: three affected rows give " Ok,
        // Datensaetze: 3/3".
        const QString rows = QString::number(odac_ds_Intern->RowsAffected());
        return QStringLiteral(" Ok, Datensaetze: ") + rows + QLatin1Char('/') + rows;
    };
    // The offset counts from 0 while 0 here means no position, hence the added 1: an error at the
    // very first character is passed as 1 and stays distinct from an unknown place.
    const auto place
        = [&] { setErrorRowCol(SQL, odac_ds_Intern->HasErrorPosition() ? odac_ds_Intern->ErrorOffset() + 1 : 0); };
    return runStatement(kExecSql, SQL, work, place).text;
}

int TovkODACConnection::sendAhead(const QStringList &Statements)
{
    try {
        return OraSession->sendAhead(Statements);
    } catch (const Exception &) {
        // The connection went: the statement itself reports that.
        return 0;
    }
}

QString TovkODACConnection::exec_script(const QString &SQL)
{
    // Clears the place of an earlier error, so that getErrorPos gives an empty text after a script
    // that ran through.
    Row = 0;
    Col = 0;
    const auto work = [&]() -> QString {
        odac_script->SQL = SQL;
        odac_script->Execute();
        return QStringLiteral(" Ok");
    };
    const auto place = [&] { setErrorRowCol(odac_script->SQL, odac_script->ErrorOffset()); };
    return runStatement(kExecScript, SQL, work, place).text;
}

// DoAfterCreate installs this as the error handler of odac_script. It records the place, writes
// the protocol and logs the single failing statement, which exec_script itself does not know.
void TovkODACConnection::doScriptError(
    TOraScript *Sender, const Exception &E, const QString &Statement, TErrorAction &Action)
{
    const QString error = getErrorText(E);
    protNumbered(QStringLiteral("Fehler beim Ausfuehren eines Scriptes: ") + error);
    if (Sender == odac_script)
        setErrorRowCol(odac_script->SQL, odac_script->ErrorOffset());
    protDetail(QStringLiteral("SQL: ") + Statement);
    logStatementError(
        QStringLiteral("EXEC_SCRIPT"), QStringLiteral("Fehler beim Ausfuehren eines SQL-Scriptes"), error, Statement);
    // Makes the script fail instead of going on with its next statement.
    Action = TErrorAction::eaFail;
}

int TovkODACConnection::exec_script_file(const QString &FileName)
{
    const StatementOutcome outcome = runStatement(kExecScriptFile, FileName, [&] {
        odac_script->ExecuteFile(FileName);
        return QStringLiteral(" Ok");
    });
    // An empty outcome text means success; any other is logged with the file name in place of the
    // statement and turned into -1.
    if (outcome.text.isEmpty())
        return 0;
    logStatementError(QStringLiteral("EXEC_SCRIPT_ERR"), QStringLiteral("Fehler beim Ausführen eines Script-Files"),
        outcome.error, QStringLiteral("File: ") + FileName);
    return -1;
}

// Runs a procedure with one text parameter or none. Errors leave as exceptions; the returned text
// is always empty.
QString TovkODACConnection::storedProcWrite(const QString &Name, const QString &Param)
{
    odac_storedproc->setStoredProcName(Name);
    if (!IsEmptyText(Param)) {
        // Preparing comes before the count because it supplies the parameter list. With a blank
        // Param this block is skipped, so neither the count is checked nor a value bound.
        odac_storedproc->Prepare();
        if (odac_storedproc->ParamCount() != 1)
            throw EovkException(QStringLiteral("storedProcWrite (") + Name
                + QStringLiteral("): es werden nur Prozeduren mit einem Parameter unterstuetzt"));
        odac_storedproc->Params[0].setAsString(Param);
    }
    odac_storedproc->ExecProc();
    return QString();
}

void TovkODACConnection::startTransaction()
{
    OraSession->StartTransaction();
}

void TovkODACConnection::commit()
{
    OraSession->Commit();
}

void TovkODACConnection::rollBack()
{
    OraSession->Rollback();
}

// The form depends on the provider: "data_request" gets the plain offset of odac_qry_0, all others
// row and column, for example "3;14" for row 3, column 14. A row or column below 1 means no known
// place and gives an empty text.
QString TovkODACConnection::getErrorPos(const QString &ProviderName) const
{
    if (ProviderName == QLatin1String("data_request"))
        return QString::number(odac_qry_0->ErrorOffset());
    return Row < 1 || Col < 1 ? QString() : QString::number(Row) + QLatin1Char(';') + QString::number(Col);
}

// --- TovkODACConnection: providers and statistics ----------------------------------------------------------------

TProviderClass TovkODACConnection::GetProviderClass() const
{
    return providerClassOf<TOraProvider>();
}

// The connection owns the query and the event handlers capture the connection, so the two must
// stay together. Handing the query to another owner could leave the handlers with a dangling
// pointer.
TovkOdacProviderQuery *TovkODACConnection::newProviderQuery(const QString &Name)
{
    auto *query = new TovkOdacProviderQuery(this);
    query->setName(Name);
    query->Session = OraSession;
    query->BeforeOpen = [this](TDataSet *DataSet) { doBeforeOpen(DataSet); };
    query->AfterOpen = [this](TDataSet *DataSet) { doAfterOpen(DataSet); };
    return query;
}

TDataSetProvider *TovkODACConnection::CreateProvider(const QString &ProviderName)
{
    // Each provider gets a query of its own, named after it: provider "abc" reads through
    // "odac_qry_abc". Both belong to the connection.
    TovkOdacProviderQuery *query = newProviderQuery(QStringLiteral("odac_qry_") + ProviderName);
    TDataSetProvider *provider = GetProviderClass()(this);
    provider->setName(ProviderName);
    setupProvider(provider);
    provider->setDataSet(query);
    return provider;
}

void TovkODACConnection::setDatasetSql(
    TDataSet *DataSet, const QString &SQL, const QStringList &, const QStringList &Values)
{
    TovkOdacProviderQuery *query = providerQueryOf(DataSet);
    // Set before the count is compared, because the parameters belong to the new text. After a
    // mismatch the query therefore already holds the new statement.
    query->setSQL(SQL);
    if (Values.size() != query->Params.Count())
        throw EovkException(QStringLiteral("setDatasetSql (") + nameOf(DataSet)
            + QStringLiteral("): abweichende Parameterzahl :") + CRLF + QStringLiteral("Parameter : ")
            + strLinesToText(Values) + CRLF + QStringLiteral("SQL:") + SQL);
    // Values are bound by position and as text; the list of names is not used. The order of Values
    // must follow the order of the query's parameters.
    for (int i = 0; i < Values.size(); ++i)
        query->Params[i].setAsString(Values.at(i));
}

QString TovkODACConnection::getDatasetSql(TDataSet *DataSet)
{
    return providerQueryOf(DataSet)->SQL();
}

void TovkODACConnection::setDatasetUpdatingTable(TDataSet *DataSet, const QString &TableName)
{
    // Any data set is closed, even one that is no provider query and takes no updating table.
    // DataSet must not be null.
    DataSet->Close();
    if (auto *query = qobject_cast<TovkOdacProviderQuery *>(DataSet))
        query->setUpdatingTable(TableName);
}

void TovkODACConnection::LogSQLStatement(const SqlStatementStats &Stats)
{
    // The insert is prepared on first use and then kept, so later calls only bind new values. It
    // is prepared again when the component has lost its prepared state or its text.
    if (!odac_D92_Log->Prepared() || odac_D92_Log->SQL().isEmpty()) {
        odac_D92_Log->setSQL(statementStatsInsertText());
        odac_D92_Log->Prepare();
        for (int i = 0; i < odac_D92_Log->Params.Count(); ++i)
            odac_D92_Log->Params[i].ParamType = TParamType::ptInput;
    }
    bindStatementStats(odac_D92_Log->Params, Stats);
    // Nothing is caught here: a failing insert raises to the caller.
    odac_D92_Log->Execute();
}
