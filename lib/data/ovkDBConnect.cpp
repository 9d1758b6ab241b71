/*
 * Holds what connections share whatever their database access: settings, information texts, the
 * frame around statements, a cache of table columns and the handlers of the data providers. Init
 * or InitWithoutFile must come first, since they create p0, p0Config and oIni, which most other
 * methods use unchecked. A fetch runs from setParam through doDataRequest, which hands SQL and
 * parameters to the query, to doBeforeOpen and doGetData, which log it. An apply goes through
 * doBeforeUpdateRecord row by row and relies on the updating table that the last data request left
 * in p0Config. Database work itself is left to overrides; the versions here do nothing.
 */
#include "lib/data/ovkDBConnect.h"

#include "lib/data/ObjectNames.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/data/ovkUpdateStamp.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/Exception.h"
#include "platform/core/SqlQuote.h"
#include "platform/odac/OraRowWriter.h"

#include <QPointer>

#include <algorithm>

namespace {

// The one provider name that data requests and the update mode accept.
const QString P0 = QStringLiteral("p0");

// A QPointer turns null when its object is destroyed, so GetDefaultConnection cannot return a
// connection that is gone.
QPointer<TovkCustomConnection> g_defaultConnection;

// The queued values as the log shows them, each after the character 2 as queued: a password's value is "***".
QString queuedValuesShown(const ParamQueue &queue)
{
    // Two entries A and B are queued as character 2, A, character 2, B. Both splits then start
    // with an empty element, so names and values stay aligned, and the join puts the leading
    // character back.
    const QStringList names = queue.names().split(QChar(2));
    QStringList values = queue.values().split(QChar(2));
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        values[i] = paramValueWithoutSecret(names.at(i), values.at(i));
    return values.join(QChar(2));
}

// "Name" padded to the width of the information texts, then ": ".
QString infoLabel(const QString &name)
{
    return strPadRightBlank(name, 24) + QStringLiteral(": ");
}

QString withoutTrailingLineEnds(const QString &text)
{
    // Three kinds of line end are removed in turn: CR LF, a lone LF and a lone CR.
    return strTrimRightStr(strTrimRightStr(strTrimRightStr(text, CRLF), QStringLiteral("\n")), QStringLiteral("\r"));
}

// Unlike withoutTrailingLineEnds, this leaves a lone CR or LF at the end of a statement in place.
QString withoutTrailingCrLf(const QString &text)
{
    return strTrimRightStr(text, CRLF);
}

// An updating table is a plain name: no schema, no brackets.
bool isValidTableName(const QString &Name)
{
    // EMP_2 passes, HR.EMP fails at the point, and quotes or umlauts fail too. An empty name
    // passes, which doDataRequest treats as no table anyway.
    for (const QChar ch : Name) {
        const char16_t c = ch.unicode();
        const bool asciiLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!asciiLetter && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'#' && c != u'$')
            return false;
    }
    return true;
}

} // namespace

// --- TovkCustomConnection ----------------------------------------------------------------------------------------

TovkCustomConnection::TovkCustomConnection(QObject *Owner)
    : TLocalConnection(Owner)
{
}

TovkCustomConnection::~TovkCustomConnection()
{
    // By now the derived part is gone, and logoff is pure virtual in this class. The flag makes
    // SetConnected return before it could get there.
    m_destroying = true;
}

// Puts the connection into its starting state: a new p0, default provider settings, an empty
// column cache and an empty pool. It runs before the settings are read, so oIni may still be empty
// when it ends.
void TovkCustomConnection::DoAfterCreate()
{
    sUpdUser.clear();
    bRecordInit = true;
    // The virtual GetProviderClass picks the kind of provider, and passing this makes the
    // connection its owner.
    p0 = GetProviderClass()(this);
    // doDataRequest recognises the main provider by this name and raises for any other.
    p0->setName(QStringLiteral("p0"));
    setupProvider(p0);
    p0Config = std::make_unique<TovkProviderConfig>();
    ssTables.clear();
    ssFields.clear();
    ssOtherFields.clear();
    m_providerPool = ProviderPool();
}

int TovkCustomConnection::Init(const QString &ConnIniFileName)
{
    DoAfterCreate();
    // If the settings raise, the assignment does not happen: p0 exists, but oIni stays as it was,
    // which is empty after a first Init.
    oIni = std::make_unique<TovkConnectIni>(ConnIniFileName, true);
    return 0;
}

int TovkCustomConnection::InitWithoutFile()
{
    DoAfterCreate();
    // The settings hold just their defaults, yet the object must exist because setUser and
    // setPassword write into it.
    oIni = std::make_unique<TovkConnectIni>(QString(), false);
    return 0;
}

void TovkCustomConnection::Connect()
{
    doConnect(true);
}

void TovkCustomConnection::Disconnect()
{
    logoff(getAlias());
}

bool TovkCustomConnection::GetConnected() const
{
    return false;
}

void TovkCustomConnection::SetConnected(bool Value)
{
    if (m_destroying)
        return;
    if (Value)
        Connect();
    else
        Disconnect();
}

void TovkCustomConnection::setUser(const QString &User)
{
    // The name is kept twice: getUser answers from sLoginUser, while the information text of the
    // settings shows sIniUser.
    sLoginUser = User;
    oIni->sIniUser = User;
}

void TovkCustomConnection::setPassword(const QString &Password)
{
    oIni->sIniPassw = Password;
}

QString TovkCustomConnection::getAlias() const
{
    // A connection that is not Oracle reports an empty alias, even if sAlias is filled.
    return isOracle() ? sAlias : QString();
}

QString TovkCustomConnection::shownAlias() const
{
    return aliasWithoutSecrets(getAlias());
}

void TovkCustomConnection::setUpdUser(const QString &User)
{
    sUpdUser = strUpperSys(User);
}

QString TovkCustomConnection::DBVersion() const
{
    return sVersion;
}

int TovkCustomConnection::DBMainVersion() const
{
    // A version of "19.3.0" gives 19; an empty version, as before a log-on, has no integer there
    // and gives -1.
    const QString main = getToken(DBVersion(), QStringLiteral("."), 1);
    return strIsInteger(main, true) ? strTrim(main).toInt() : -1;
}

QString TovkCustomConnection::ClientVersion() const
{
    return sDBVersionApi;
}

int TovkCustomConnection::getNextStatementID()
{
    // Counted up before it is returned, so the first number of a connection is 1.
    return ++iStatementID;
}

QString TovkCustomConnection::getIniInfo(int Modus) const
{
    // Mode 1 gives an empty text. GetInfo and refreshInfo call both 1 and 2, so the settings
    // appear once in their texts, at the place of mode 2.
    return Modus == 0 || Modus == 2 ? oIni->getInfo() + CRLF : QString();
}

QString TovkCustomConnection::GetInfo() const
{
    // The line ends of the server's version text are taken off here, so that the blank lines of
    // the layout do not depend on it.
    QString info = getIniInfo(1) + CRLF + infoLabel(QStringLiteral("DB User")) + getUser() + QLatin1Char('@')
        + shownAlias() + CRLF + CRLF + infoLabel(QStringLiteral("DB-Server-Version"))
        + withoutTrailingLineEnds(sVersion) + CRLF;
    if (isOracle())
        info += QStringLiteral("OCI ") + sDBVersionApi + CRLF + CRLF;
    return info + QString(50, QLatin1Char('-')) + CRLF + CRLF + getIniInfo(2) + CRLF;
}

void TovkCustomConnection::refreshInfo() const
{
    QString info = infoLabel(QStringLiteral("DB-Server-Version")) + sVersion + CRLF;
    if (isOracle())
        info += infoLabel(QStringLiteral("OCI")) + sDBVersionApi + CRLF + CRLF;
    info += infoLabel(QStringLiteral("DB User")) + getUser() + QLatin1Char('@') + shownAlias() + CRLF + CRLF
        + getIniInfo(1) + CRLF + getIniInfo(2) + CRLF;
    // Without a host there is nowhere to keep it.
    if (GlobalContext)
        GlobalContext->SetTraceParam(QStringLiteral("ConnectionInfo"), info);
}

void TovkCustomConnection::SendInitInfo() const
{
    // Without a context the two user entries are still sent, with empty values.
    const auto gloParam = [](const char *name) {
        return GlobalContext ? GlobalContext->GloParam(QString::fromLatin1(name), QString()) : QString();
    };
    const QString alias = shownAlias();
    // The message is a command line followed by one key=value line per entry, each closed by CR
    // LF.
    SendDebugLogText(QStringLiteral("COMMAND#init") + CRLF + QStringLiteral("db_user=") + getUser() + CRLF
        + QStringLiteral("db_alias=") + alias + CRLF + QStringLiteral("app_Caption=") + getUser() + QLatin1Char('@')
        + alias + CRLF + QStringLiteral("app_user=") + gloParam("GloUser") + CRLF + QStringLiteral("app_username=")
        + gloParam("GloUserName") + CRLF);
}

void TovkCustomConnection::setProtUse(bool On)
{
    oIni->bProtUse = On;
    // A log with all four statement switches off would show no fetched statements, so the one for
    // opened queries is turned on. It stays on when the log is switched off again.
    if (On && !oIni->bShowDatarequestSql && !oIni->bShowBeforeExecuteSql && !oIni->bShowBeforeOpenSql
        && !oIni->bShowAfterOpenSql)
        oIni->bShowAfterOpenSql = true;
}

bool TovkCustomConnection::getProtUse() const
{
    return oIni->bProtUse;
}

QString TovkCustomConnection::getErrorText(const Exception &E) const
{
    return E.message();
}

QString TovkCustomConnection::open_sql(const QString &SQL)
{
    // openIntern shows nothing itself, so its error is shown here, and the caller gets the same
    // text back.
    const QString error = openIntern(SQL);
    ShowError(error);
    return error;
}

QString TovkCustomConnection::openIntern(const QString &)
{
    // An empty text means success to the callers, so without an override getMainFields would cache
    // a table with no columns.
    return QString();
}

StatementOutcome TovkCustomConnection::runStatement(const StatementRoutine &Routine, const QString &Subject,
    const std::function<QString()> &Work, const std::function<void()> &PlaceError)
{
    const QString name = QLatin1String(Routine.Name) + QStringLiteral(": ");
    // The stopwatch starts before the numbered line is written; the measured time includes that.
    if (Routine.Logged) {
        StopwatchStart();
        protNumbered(name + Subject);
    }
    // Evaluated where it is called, after the work. A routine that is not logged started no
    // stopwatch, so it gets an empty text instead of a time.
    const auto elapsed = [&Routine] { return Routine.Logged ? StopwatchText(false) : QString(); };
    try {
        const QString ok = Work();
        if (Routine.Logged)
            protDetail(name + elapsed() + ok);
        return {};
    } catch (const Exception &E) {
        // Row and Col are set before the error text is built and logged, while the error of this
        // statement is still the latest one.
        if (PlaceError)
            PlaceError();
        StatementOutcome failure;
        failure.error = getErrorText(E);
        // For a routine exec_sql with both error flags on, the text reads "exec_sql: ", time,
        // joining text, line break, error, line break, statement. The error field keeps the bare
        // message for callers that word it themselves.
        failure.text = name + elapsed() + QLatin1String(Routine.ErrorJoin) + (Routine.ErrorOnNewLine ? CRLF : QString())
            + failure.error + (Routine.ErrorEndsWithSubject ? CRLF + Subject : QString());
        if (Routine.Logged)
            protDetail(failure.text);
        return failure;
    }
}

QString TovkCustomConnection::exec_sql(const QString &)
{
    return QString();
}

int TovkCustomConnection::sendAhead(const QStringList &)
{
    // 0 tells the caller that nothing went ahead, so every statement still has to run through
    // exec_sql.
    return 0;
}

QString TovkCustomConnection::exec_script(const QString &)
{
    return QString();
}

int TovkCustomConnection::exec_script_file(const QString &)
{
    // Reports failure, unlike the empty success texts of the other base routines, because no file
    // was run.
    return -1;
}

QString TovkCustomConnection::storedProcWrite(const QString &, const QString &)
{
    return QString();
}

void TovkCustomConnection::startTransaction() { }

void TovkCustomConnection::commit() { }

void TovkCustomConnection::rollBack() { }

QString TovkCustomConnection::getErrorPos(const QString &) const
{
    return QString();
}

void TovkCustomConnection::protNumbered(const QString &Text)
{
    sqlLog(Text, true);
}

void TovkCustomConnection::protDetail(const QString &Text)
{
    sqlLog(Text, false);
}

QStringList TovkCustomConnection::internFieldNames() const
{
    return {};
}

void TovkCustomConnection::setErrorRowCol(const QString &Text, int Offset)
{
    // Reset first, so an error without an offset does not keep the position of an earlier one.
    // logStatementError takes 0 as position unknown.
    Row = 0;
    Col = 0;
    if (Offset >= 1)
        strOffsetToRowCol(Text, Offset, Row, Col);
}

void TovkCustomConnection::logStatementError(
    const QString &Code, const QString &Bez, const QString &ErrorText, const QString &Statement) const
{
    if (!Protokoll || !Protokoll->isOpen())
        return;
    const QString position = Row > 0 && Col > 0
        ? QStringLiteral("Zeile: ") + QString::number(Row) + QStringLiteral(" Spalte ") + QString::number(Col)
        : QString();
    // The run log keeps statements for good: no password may stay in them.
    const QString error = sqlWithoutSecrets(ErrorText);
    // Masked before the first line is cut out, so the short entry and the full text both come from
    // the masked statement.
    const QString statement = sqlWithoutSecrets(Statement);
    Protokoll->Log(4, Code, Bez, error, strFirstLine(statement), position, QString(), 0, 0, 0, 0,
        QStringLiteral("Fehler:") + CRLF + error + CRLF + CRLF + QStringLiteral("SQL:") + CRLF + statement, QString(),
        QString(), QString());
}

QString TovkCustomConnection::getMainFields(const QString &Table)
{
    if (IsEmptyText(Table))
        return QString();
    // ssTables, ssFields and ssOtherFields belong together by index; an entry has to be added to
    // or removed from all three at once.
    int index = StringsIndexOf(ssTables, Table);
    if (index < 0) {
        // Every table is asked for no row at all: asking for an id that no row holds would fail on the tables of the
        // system's own families that have no id column, and the server reads no row either way.
        const QString sql = QStringLiteral("/* getMainFields - Feldliste ermitteln */") + CRLF
            + QStringLiteral("select * ") + CRLF + QStringLiteral("from ") + sqlIdentifier(strTrim(Table)) + CRLF
            + QStringLiteral(" where 1 = 2 ");
        const QString error = openIntern(sql);
        // Raised before anything is stored: a table whose query failed is not cached, and the next
        // call asks the server again.
        if (!error.isEmpty())
            throw EovkException(error);
        ssTables.append(Table);
        // The semicolons at both ends let a column be searched as ";ID;", which does not match
        // inside ";SID;".
        ssFields.append(QLatin1Char(';') + internFieldNames().join(QLatin1Char(';')) + QLatin1Char(';'));
        ssOtherFields.append(QSet<QString>());
        index = int(ssTables.size()) - 1;
    }
    return ssFields.at(index);
}

bool TovkCustomConnection::readMainFieldsAgain(const QString &Table, const QStringList &Fields)
{
    const int index = StringsIndexOf(ssTables, Table);
    // A table that was never read needs no second reading, since getMainFields will fetch its
    // current columns.
    if (index < 0 || Fields.isEmpty())
        return false;
    QStringList names;
    for (const QString &field : Fields)
        names << strUpperSys(field);
    // Names already found missing do not cause another query. Without this, a joined field in the
    // delta would make the server read the columns again for every applied row.
    if (std::all_of(
            names.cbegin(), names.cend(), [&](const QString &name) { return ssOtherFields.at(index).contains(name); }))
        return false;
    // With ";ID;BEZ;" cached and NEU among the fields, the table is read again. If NEU has been
    // added, the texts differ and the answer is true; if not, NEU is remembered and the answer is
    // false.
    const QString before = ssFields.at(index);
    ssTables.removeAt(index);
    ssFields.removeAt(index);
    ssOtherFields.removeAt(index);
    // getMainFields finds no entry now and appends a new one at the end. From here the old index
    // is void and last() is the table's entry. If the query raises, the table is simply no longer
    // cached.
    const QString now = getMainFields(Table);
    QSet<QString> &others = ssOtherFields.last();
    for (const QString &name : std::as_const(names))
        if (!now.contains(QLatin1Char(';') + name + QLatin1Char(';')))
            others.insert(name);
    return now != before;
}

int TovkCustomConnection::TableFieldsExists(const QString &Table, const QString &Fields)
{
    if (IsEmptyText(Table))
        return 1;
    QString mainFields;
    try {
        mainFields = getMainFields(Table);
    } catch (const EovkException &E) {
        // The column query's error is shown here, where it is answered; an apply only raises it.
        ShowError(E.message());
        throw;
    }
    // For a table with ID, SID and BEZ, the list "ID;BEZ" gives 0 and "ID;NAME" gives 1 at the
    // first name not found.
    QStringList columns;
    QStringList wanted;
    strSplit(&columns, mainFields, QStringLiteral(";"), true, true);
    strSplit(&wanted, Fields, QStringLiteral(";"), true, true);
    for (const QString &field : std::as_const(wanted))
        if (StringsIndexOf(columns, field) < 0)
            return 1;
    return 0;
}

// --- TovkProviderConfig ------------------------------------------------------------------------------------------

void TovkProviderConfig::Reset()
{
    // Stamping and column flags start switched on, but no updating table is determined until
    // setUpdateMode turns the update mode on.
    bUpdateAktiv = false;
    bSetProviderflags = true;
    bRecordUpdateUser = true;
    bRecordUpdateDate = true;
    sUpdatingTable.clear();
}

// --- Providers of the connection ---------------------------------------------------------------------------------

TProviderClass TovkCustomConnection::GetProviderClass() const
{
    return providerClassOf<TovkDataSetProvider>();
}

// The handlers capture this connection and read its settings when they are called, so a later
// change of a switch takes effect without a new setup. A provider must not fetch or apply after
// the connection is gone.
void TovkCustomConnection::setupProvider(TDataSetProvider *Provider)
{
    Provider->Options = TProviderOptions(TProviderOption::poAllowCommandText) | TProviderOption::poRetainServerOrder;
    // Rows to be written are found by their key fields alone, which is why doBeforeUpdateRecord
    // ends with setKeyFlags.
    Provider->UpdateMode = TUpdateMode::upWhereKeyOnly;
    Provider->OnDataRequest = [this](TDataSetProvider *Sender, const QVariant &Input) {
        return QVariant(doDataRequest(Sender, Input.toString()));
    };
    Provider->OnGetData = [this](TDataSetProvider *Sender, TDataSet *DataSet) { doGetData(Sender, DataSet); };
    // The log line is all doGetData writes, and the log takes lines only while it is in use: without both, no view
    // of the rows is built for it.
    Provider->GetDataWanted = [this](TDataSetProvider *) { return oIni->bShowAfterOpenSql && oIni->bProtUse; };
    // The last argument is not touched, so the provider goes on to write the row itself after the
    // handler has prepared it.
    Provider->BeforeUpdateRecord
        = [this](TDataSetProvider *Sender, TDataSet *, TDataSet *DeltaDS, TUpdateKind UpdateKind, bool &) {
              doBeforeUpdateRecord(Sender, DeltaDS, UpdateKind);
          };
    Provider->BeforeExecute = [this](TDataSetProvider *Sender, QVariant &) { doBeforeExecute(Sender); };
}

TDataSetProvider *TovkCustomConnection::requestProvider()
{
    return m_providerPool.request([this](const QString &Name) { return CreateProvider(Name); });
}

int TovkCustomConnection::releaseProvider(const QString &ProviderName)
{
    // p0 never comes from the pool, so releasing it succeeds without doing anything.
    if (ProviderName == P0 || m_providerPool.release(ProviderName))
        return 0;
    protNumbered(QStringLiteral("releaseProvider: Provider ") + ProviderName
        + QStringLiteral(" wurde nicht in der Requestliste gefunden"));
    return -1;
}

void TovkCustomConnection::setParam(const QString &Name, const QString &Value)
{
    m_paramQueue.set(Name, Value);
}

void TovkCustomConnection::setUpdateMode(const QString &ProviderName, bool Value)
{
    if (ProviderName != P0)
        throw EovkException(QStringLiteral("setUpdateMode fuer diesen Provider nicht erlaubt: ") + ProviderName);
    // Takes effect with the next data request, because doDataRequest is where the updating table
    // is determined.
    p0Config->bUpdateAktiv = Value;
}

bool TovkCustomConnection::getUpdateMode(const QString &ProviderName) const
{
    if (ProviderName != P0)
        throw EovkException(QStringLiteral("getUpdateMode fuer diesen Provider nicht erlaubt: ") + ProviderName);
    return p0Config->bUpdateAktiv;
}

void TovkCustomConnection::setRecordinit(bool Value)
{
    bRecordInit = Value;
}

QString TovkCustomConnection::doDataRequest(QObject *Sender, const QString &SQL)
{
    auto *provider = qobject_cast<TDataSetProvider *>(Sender);
    if (!provider) {
        protNumbered(QStringLiteral("Sender ist kein TDataSetProvider: ") + classNameOf(Sender));
        return QString();
    }
    if (provider->Name() != P0)
        throw EovkException(QStringLiteral("ungueltiger Provider"));

    // A reference into p0Config, so the name found here is what doBeforeUpdateRecord uses later.
    // It is cleared first to keep the table of the previous request from being applied to these
    // rows.
    QString &table = p0Config->sUpdatingTable;
    table.clear();
    if (p0Config->bUpdateAktiv) {
        // A name that isValidTableName refuses, such as HR.EMP, leaves the table empty; applying
        // rows then brings a warning and no column flags.
        table = OraRowWriter::firstTableOf(SQL, true);
        if (!isValidTableName(table))
            table.clear();
    }
    // A blank statement only gives the internal warning; the request still goes on to the query.
    if (IsEmptyText(SQL))
        IntWarning(QStringLiteral("doDataRequest : SQL-Anweisung ist leer"));
    TDataSet *dataSet = provider->DataSet();
    // Called with an empty name too, so that the query is told when the request has no updating
    // table.
    setDatasetUpdatingTable(dataSet, table);

    QString result;
    try {
        QStringList names;
        QStringList values;
        m_paramQueue.take(names, values);
        setDatasetSql(dataSet, SQL, names, values);
        // Read back from the query, so the log and the caller get the text that the query really
        // holds.
        result = withoutTrailingCrLf(getDatasetSql(dataSet));
        if (oIni->bShowDatarequestSql) {
            if (!table.isEmpty())
                protDetail(QStringLiteral("-- DataRequest / UpdatingTable: ") + table);
            if (!names.isEmpty()) {
                protDetail(QStringLiteral("-- DataRequest / Params: "));
                // Counted from 0, so the first parameter is shown as PARAM_0; its name decides
                // whether the value is masked.
                for (int i = 0; i < names.size(); ++i)
                    protDetail(QStringLiteral("-- PARAM_") + QString::number(i) + QStringLiteral(": ") + names.at(i)
                        + QStringLiteral(" = ") + paramValueWithoutSecret(names.at(i), values.at(i)));
            }
            protNumbered(QStringLiteral("-- DataRequest (SQL): ") + nameOf(dataSet) + CRLF + result);
        }
    } catch (const Exception &E) {
        // Logs the requested SQL and not the query's text, which may still be the previous one
        // after an error.
        protNumbered(QStringLiteral("DataRequest: ") + nameOf(dataSet) + CRLF + E.message() + CRLF + SQL);
        // A query left with its previous text or parameter values must not be opened for this request.
        throw;
    }
    return result;
}

void TovkCustomConnection::setDatasetUpdatingTable(TDataSet *, const QString &) { }

// --- Handlers of provider queries and providers ------------------------------------------------------------------

void TovkCustomConnection::doBeforeOpen(TDataSet *DataSet)
{
    // The position and the stopwatch are set even when the line before opening is switched off:
    // doGetData logs the time since this point, and an old error position must not outlive the new
    // query.
    Row = 0;
    Col = 0;
    StopwatchStart();
    // The settings are tested as well, because a query can be opened while oIni is still empty.
    if (!oIni || !oIni->bShowBeforeOpenSql)
        return;
    QString text;
    try {
        text = QStringLiteral("-- BeforeOpen (SQL): ") + nameOf(DataSet) + CRLF
            + withoutTrailingCrLf(getDatasetSql(DataSet));
        if (!m_paramQueue.names().isEmpty())
            text += CRLF + QStringLiteral("-- Params: ") + m_paramQueue.names() + QStringLiteral(" = ")
                + queuedValuesShown(m_paramQueue);
        protNumbered(text);
    } catch (const Exception &E) {
        // An error while building the log line is logged and goes no further, so it does not keep
        // the query from opening.
        protNumbered(QStringLiteral("BeforeOpen: ") + nameOf(DataSet) + CRLF + E.message() + CRLF + text);
    }
}

void TovkCustomConnection::doAfterOpen(TDataSet *DataSet)
{
    // All fields become writable on the client, including joined and computed ones. Which of them
    // are written to the table is decided for the changed rows in doBeforeUpdateRecord.
    try {
        for (int i = 0; i < DataSet->FieldCount(); ++i)
            DataSet->Fields(i)->setReadOnly(false);
    } catch (const Exception &) {
        ShowError(QStringLiteral("Fehler im doAfterOpen"));
    }
}

void TovkCustomConnection::doGetData(TDataSetProvider *Sender, TDataSet *DataSet)
{
    if (!oIni->bShowAfterOpenSql)
        return;
    // Two data sets are involved: the provider's query supplies name and SQL, the one passed in
    // supplies the number of records.
    TDataSet *source = Sender->DataSet();
    QString sql;
    try {
        QStringList names;
        QStringList values;
        m_paramQueue.take(names, values);
        sql = getDatasetSql(source);
        // The time runs from doBeforeOpen, which started the stopwatch.
        protNumbered(QStringLiteral("AfterOpen/SQL: ") + nameOf(source) + QLatin1Char(' ') + StopwatchText(true)
            + QStringLiteral(" Recordcount: ") + QString::number(DataSet->RecordCount()));
        for (int i = 0; i < names.size(); ++i)
            protDetail(QStringLiteral("-- PARAM_") + QString::number(i) + QStringLiteral(": ") + names.at(i)
                + QStringLiteral(" = ") + paramValueWithoutSecret(names.at(i), values.at(i)));
        protDetail(sql);
    } catch (const Exception &E) {
        protNumbered(QStringLiteral("AfterOpen: ") + nameOf(source) + CRLF + E.message() + CRLF + sql);
    }
}

void TovkCustomConnection::doBeforeExecute(TDataSetProvider *Sender)
{
    // Comes before the switch is tested, so the position of an earlier error is cleared whether or
    // not the line is logged.
    Row = 0;
    Col = 0;
    if (!oIni->bShowBeforeExecuteSql)
        return;
    TDataSet *dataSet = Sender->DataSet();
    QString sql;
    try {
        sql = withoutTrailingCrLf(getDatasetSql(dataSet));
        protNumbered(QStringLiteral("-- BeforeExecute / SQL) ") + nameOf(dataSet) + CRLF + sql);
    } catch (const Exception &E) {
        // The error is shown and not passed on; execution continues.
        ShowError(QStringLiteral("BeforeExecute: ") + nameOf(dataSet) + CRLF + E.message() + CRLF + sql);
    }
}

// Pooled providers are applied with p0's settings too.
void TovkCustomConnection::doBeforeUpdateRecord(TDataSetProvider *, TDataSet *DeltaDS, TUpdateKind UpdateKind)
{
    const TovkProviderConfig &config = *p0Config;
    // Only a warning: the row is still stamped and flagged with the settings at hand.
    if (!config.bUpdateAktiv)
        IntWarning(QStringLiteral("p0Config: bUpdateAktiv nicht aktiv "));
    QString columns;
    // The columns are fetched before the row is touched, so an error of the column query leaves it
    // without a stamp.
    if (config.bSetProviderflags) {
        if (IsEmptyText(config.sUpdatingTable))
            IntWarning(QStringLiteral("UpdateRecord : UpdatingTable ist leer"));
        else
            columns = getMainFields(config.sUpdatingTable);
    }
    // A deleted row has no values left to write, so only inserts and updates get user and time.
    if (bRecordInit && UpdateKind != TUpdateKind::ukDelete)
        stampRecord(
            DeltaDS, UpdateKind == TUpdateKind::ukInsert, sUpdUser, config.bRecordUpdateUser, config.bRecordUpdateDate);
    // With the flags switched off, the key flags are left alone too and the provider's own
    // settings apply.
    if (!config.bSetProviderflags)
        return;
    if (!columns.isEmpty()) {
        // Answers the fields that are not among the columns. With the columns ID and BEZ and a
        // delta of ID, BEZ and NEU, that is NEU.
        const QStringList others = setProviderFlags(DeltaDS, columns);
        // A field that is no column of the table as it was read may be one that another session added since.
        if (readMainFieldsAgain(config.sUpdatingTable, others)) {
            // The first pass made these fields read-only. They are released so that the second
            // pass can judge them by the new column list.
            for (const QString &name : others)
                DeltaDS->FieldByName(name)->setReadOnly(false);
            setProviderFlags(DeltaDS, getMainFields(config.sUpdatingTable));
        }
    }
    // Also reached without an updating table, since the key fields are needed to find the row in
    // either case.
    setKeyFlags(DeltaDS);
}

// --- SQL log -----------------------------------------------------------------------------------------------------

void TovkCustomConnection::sqlLog(const QString &Message, bool bIncLfdNr)
{
    // Before Init there are no settings and the line is dropped; after that the log itself decides
    // by the settings whether and where to write.
    if (oIni)
        m_sqlLog.write(*oIni, Message, bIncLfdNr);
}

void TovkCustomConnection::LogSQLStatement(const SqlStatementStats &) { }

// --- Unit functions ----------------------------------------------------------------------------------------------

QString OdacVersionText()
{
    return QStringLiteral("10.2.7");
}

TovkCustomConnection *GetDefaultConnection()
{
    return g_defaultConnection.data();
}

void SetDefaultConnection(TovkCustomConnection *Connection)
{
    // Stores the pointer without taking ownership; passing null leaves no default connection.
    g_defaultConnection = Connection;
}
