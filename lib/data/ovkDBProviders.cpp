// Providers of the connection, the parameter queue, update stamping, the SQL log and statement statistics.
#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"

#include "lib/foundation/ovkContext.h"
#include "platform/core/Exception.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/odac/OraProvider.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraSession.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Ends every item of the parameter queue.
const QString STX = QString(QChar(2));
// The one provider that doDataRequest, setUpdateMode and getUpdateMode accept. These compare the
// name case-sensitively, while releaseProvider searches its list without regard to case.
const QString P0 = QStringLiteral("p0");

QString withoutTrailingCrLf(const QString &text)
{
    return strTrimRightStr(text, CRLF);
}

QString classNameOf(const QObject *Object)
{
    return Object ? QString::fromLatin1(Object->metaObject()->className()) : QString();
}

QString nameOf(const TDataSet *DataSet)
{
    return DataSet ? DataSet->Name() : QString();
}

// An updating table is a plain name: no schema, no brackets.
bool isValidTableName(const QString &Name)
{
    // An empty name passes, as the loop has nothing to reject. "KUNDE_1" passes too, "SCOTT.KUNDE"
    // fails at the dot and a name with an umlaut fails as not ASCII.
    for (const QChar ch : Name) {
        const char16_t c = ch.unicode();
        const bool asciiLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!asciiLetter && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'#' && c != u'$')
            return false;
    }
    return true;
}

void editRow(TDataSet *DataSet)
{
    // A row already being inserted or edited keeps its state; only a browsing data set has to be
    // switched before values can be set.
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
}

void setIfPresent(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    // A delta without such a column is passed over, so tables need not have all of the stamp
    // columns.
    if (TField *field = DataSet->FindField(FieldName))
        field->setValue(Value);
}

QString gloParam(const QString &Name)
{
    return GlobalContext ? GlobalContext->GloParam(Name, QString()) : QString();
}

int gloParamInt(const QString &Name)
{
    return GlobalContext ? GlobalContext->GloParamInt(Name, 0) : 0;
}

// The statistics row: columns in order, each bound under its own name.
const char *const kD92Columns[]
    = { "ID", "CODE", "BEZ", "BEM", "WIN_USER_NAME", "WIN_COMP_NAME", "SESSION_ID", "OBJ_CODE", "DAUER_BEFORE",
          "DAUER_DATA_REQUEST", "DAUER_OPEN", "DAUER_AFTER", "DAUER", "ANZAHL", "SQL_TEXT", "SQL_FILTER", "SQL_ERROR",
          "S1711_SID", "COST", "EXPLAIN_PLAN", "MANDANT", "INS_DATE", "INS_USER", "UPD_DATE", "UPD_USER" };

// Builds the column list and the list of placeholders in one pass over kD92Columns, so the two
// cannot differ in order or number. The first lines are "  ID " and ":ID ", the next ", CODE " and
// ", :CODE ".
QString d92InsertText()
{
    QStringList lines { QStringLiteral("INSERT INTO VIS_D92 ( ") };
    QStringList values;
    for (const char *column : kD92Columns) {
        const QString name = QString::fromLatin1(column);
        // The list starts with the INSERT line, so a size of 1 marks the first column. It must be
        // read before the column is appended, as both lists depend on it for their comma.
        const bool first = lines.size() == 1;
        lines << (first ? QStringLiteral("  ") : QStringLiteral(", ")) + name + QLatin1Char(' ');
        values << (first ? QString() : QStringLiteral(", ")) + QLatin1Char(':') + name + QLatin1Char(' ');
    }
    return (lines + QStringList { QStringLiteral(") VALUES ( ") } + values + QStringList { QStringLiteral(") ") })
        .join(CRLF);
}

// Character LOBs: an empty text is NULL.
void setClob(TParams &Params, const char *Name, const QString &Text)
{
    TParam &param = Params.ParamByName(QString::fromLatin1(Name));
    param.DataType = TFieldType::ftOraClob;
    param.setAsString(Text);
}

} // namespace

// --- TovkProviderConfig ------------------------------------------------------------------------------------------

void TovkProviderConfig::Reset()
{
    // Updating starts switched off: until setUpdateMode turns it on, doDataRequest determines no
    // updating table and doBeforeUpdateRecord warns. Flags and both stamps start switched on.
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

// The handlers capture the connection itself, so a provider must not fire them after the
// connection is gone.
void TovkCustomConnection::setupProvider(TDataSetProvider *Provider)
{
    Provider->Options = TProviderOptions(TProviderOption::poAllowCommandText) | TProviderOption::poRetainServerOrder;
    // An update finds its row by the key fields alone. That is why doBeforeUpdateRecord has to
    // mark id or sid with pfInKey.
    Provider->UpdateMode = TUpdateMode::upWhereKeyOnly;
    // The answer to a data request is the statement text as the query holds it after doDataRequest
    // has set it.
    Provider->OnDataRequest = [this](TDataSetProvider *Sender, const QVariant &Input) {
        return QVariant(doDataRequest(Sender, Input.toString()));
    };
    Provider->OnGetData = [this](TDataSetProvider *Sender, TDataSet *DataSet) { doGetData(Sender, DataSet); };
    Provider->BeforeUpdateRecord
        = [this](TDataSetProvider *Sender, TDataSet *, TDataSet *DeltaDS, TUpdateKind UpdateKind, bool &) {
              doBeforeUpdateRecord(Sender, DeltaDS, UpdateKind);
          };
    Provider->BeforeExecute = [this](TDataSetProvider *Sender, QVariant &) { doBeforeExecute(Sender); };
}

// Prefers the provider that was released last and creates a new one only when none is waiting. A
// reused provider still has its query with the former statement. The caller gives it back by name
// through releaseProvider.
TDataSetProvider *TovkCustomConnection::requestProvider()
{
    TDataSetProvider *provider = nullptr;
    if (slReleasedProviders.isEmpty()) {
        // Raised before use and not lowered on release, so a name is not given twice: after "s4"
        // comes "s5".
        ++iNewProviderIdx;
        provider = CreateProvider(QStringLiteral("s") + QString::number(iNewProviderIdx));
    } else {
        provider = slReleasedProviders.takeLast();
    }
    slRequestedProviders.append(provider);
    return provider;
}

// Moves a provider from the requested to the released list and returns 0. A name that is not in
// the requested list, such as one released twice, is logged and gives -1.
int TovkCustomConnection::releaseProvider(const QString &ProviderName)
{
    // p0 is not part of the pool: releasing it counts as success and changes nothing.
    if (ProviderName == P0)
        return 0;
    for (int i = 0; i < slRequestedProviders.size(); ++i) {
        if (slRequestedProviders.at(i)->Name().compare(ProviderName, Qt::CaseInsensitive) == 0) {
            // takeAt shifts the later entries, which does no harm because the search ends here.
            slReleasedProviders.append(slRequestedProviders.takeAt(i));
            return 0;
        }
    }
    protNumbered(QStringLiteral("releaseProvider: Provider ") + ProviderName
        + QStringLiteral(" wurde nicht in der Requestliste gefunden"));
    return -1;
}

// Adds one parameter for the next request. After ("a", "1") and ("b", "2") the names are "a", STX,
// "b", STX and the values "1", STX, "2", STX. Neither part may contain STX itself, or the pairs
// would shift.
void TovkCustomConnection::setParam(const QString &Name, const QString &Value)
{
    // An empty name replaces the whole queue instead of adding to it, so a call with two empty
    // texts clears it.
    if (IsEmptyText(Name)) {
        sParamName = Name;
        sParamValue = Value;
        return;
    }
    sParamName += Name + STX;
    sParamValue += Value + STX;
}

// Has to be called before the data request, because doDataRequest determines the updating table
// only while this is on. Any provider name but p0 raises an exception.
void TovkCustomConnection::setUpdateMode(const QString &ProviderName, bool Value)
{
    if (ProviderName != P0)
        throw EovkException(QStringLiteral("setUpdateMode fuer diesen Provider nicht erlaubt: ") + ProviderName);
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
    // Switches the user and date stamps that doBeforeUpdateRecord writes; deletions are not
    // stamped either way.
    bRecordInit = Value;
}

// Splits the queue into names and values but does not empty it, so doGetData can read the same
// parameters again for the log.
void TovkCustomConnection::takeQueue(QStringList &Names, QStringList &Values)
{
    // The trimmed text is stored back without its final STX. A name added now would run into the
    // last one, so a new set of parameters has to start with a setParam call with an empty name.
    sParamName = strTrimRightStr(strTrim(sParamName), STX);
    sParamValue = strTrimRightStr(strTrim(sParamValue), STX);
    strSplit(&Names, sParamName, STX, true, true);
    strSplit(&Values, sParamValue, STX, true, true);
    // Callers read both lists with the same index, so the values are brought to the number of
    // names.
    StringsSetCount(Values, int(Names.size()));
}

// Prepares p0's query for a client's statement: first the updating table, then the text with the
// queued parameters. A sender that is not a provider is logged and gets an empty text; a provider
// other than p0 raises an exception.
QString TovkCustomConnection::doDataRequest(QObject *Sender, const QString &SQL)
{
    auto *provider = qobject_cast<TDataSetProvider *>(Sender);
    if (!provider) {
        protNumbered(QStringLiteral("Sender ist kein TDataSetProvider: ") + classNameOf(Sender));
        return QString();
    }
    if (provider->Name() != P0)
        throw EovkException(QStringLiteral("ungueltiger Provider"));

    // A reference, so the result lands in p0Config, where doBeforeUpdateRecord later reads it. It
    // is cleared first so that the table of the previous request cannot stay behind.
    QString &table = p0Config->sUpdatingTable;
    table.clear();
    if (p0Config->bUpdateAktiv) {
        // Names that isValidTableName refuses, such as one with a schema, are dropped. The request
        // still runs, but an update then has no table whose columns could be looked up.
        table = OraRowWriter::firstTableOf(SQL, true);
        if (!isValidTableName(table))
            table.clear();
    }
    if (IsEmptyText(SQL))
        IntWarning(QStringLiteral("doDataRequest : SQL-Anweisung ist leer"));
    TDataSet *dataSet = provider->DataSet();
    // Called with an empty table too, and before the new text is set: the ODAC connection closes
    // the query here.
    setDatasetUpdatingTable(dataSet, table);

    QString result;
    try {
        QStringList names;
        QStringList values;
        takeQueue(names, values);
        setDatasetSql(dataSet, SQL, names, values);
        // Read back from the query rather than copied from the argument, so the client and the log
        // see what the query really holds.
        result = withoutTrailingCrLf(getDatasetSql(dataSet));
        if (oIni->bShowDatarequestSql) {
            if (!table.isEmpty())
                protDetail(QStringLiteral("-- DataRequest / UpdatingTable: ") + table);
            if (!names.isEmpty()) {
                protDetail(QStringLiteral("-- DataRequest / Params: "));
                for (int i = 0; i < names.size(); ++i)
                    protDetail(QStringLiteral("-- PARAM_") + QString::number(i) + QStringLiteral(": ") + names.at(i)
                        + QStringLiteral(" = ") + values.at(i));
            }
            protNumbered(QStringLiteral("-- DataRequest (SQL): ") + nameOf(dataSet) + CRLF + result);
        }
    } catch (const Exception &E) {
        protNumbered(QStringLiteral("DataRequest: ") + nameOf(dataSet) + CRLF + E.message() + CRLF + SQL);
        // A query left with its previous text or parameter values must not be opened for this request.
        throw;
    }
    return result;
}

// Does nothing here; the ODAC connection overrides it to close its query and pass the table on.
void TovkCustomConnection::setDatasetUpdatingTable(TDataSet *, const QString &) { }

// --- Handlers of provider queries and providers ------------------------------------------------------------------

void TovkCustomConnection::doBeforeOpen(TDataSet *DataSet)
{
    Row = 0;
    Col = 0;
    // Started before the log switch is tested, because doGetData reports the elapsed time under a
    // switch of its own.
    StopwatchStart();
    if (!oIni || !oIni->bShowBeforeOpenSql)
        return;
    // Declared outside the try block so that the handler can log what was built up to the failure.
    // A failure here is logged and does not keep the query from opening.
    QString text;
    try {
        text = QStringLiteral("-- BeforeOpen (SQL): ") + nameOf(DataSet) + CRLF
            + withoutTrailingCrLf(getDatasetSql(DataSet));
        if (!sParamName.isEmpty())
            text += CRLF + QStringLiteral("-- Params: ") + sParamName + QStringLiteral(" = ") + sParamValue;
        protNumbered(text);
    } catch (const Exception &E) {
        protNumbered(QStringLiteral("BeforeOpen: ") + nameOf(DataSet) + CRLF + E.message() + CRLF + text);
    }
}

// Makes all fields of the opened query writable, including joined and computed ones. What may be
// written is decided later, when setProviderFlags locks the delta's fields that do not belong to
// the updating table.
void TovkCustomConnection::doAfterOpen(TDataSet *DataSet)
{
    try {
        for (int i = 0; i < DataSet->FieldCount(); ++i)
            DataSet->Fields(i)->setReadOnly(false);
    } catch (const Exception &) {
        ShowError(QStringLiteral("Fehler im doAfterOpen"));
    }
}

// Only logs. The statement comes from the provider's own query, while the record count comes from
// the data set handed to the event.
void TovkCustomConnection::doGetData(TDataSetProvider *Sender, TDataSet *DataSet)
{
    if (!oIni->bShowAfterOpenSql)
        return;
    TDataSet *source = Sender->DataSet();
    QString sql;
    try {
        QStringList names;
        QStringList values;
        // The queue still holds what doDataRequest bound, unless setParam has been called since.
        takeQueue(names, values);
        sql = getDatasetSql(source);
        protNumbered(QStringLiteral("AfterOpen/SQL: ") + nameOf(source) + QLatin1Char(' ') + StopwatchText(true)
            + QStringLiteral(" Recordcount: ") + QString::number(DataSet->RecordCount()));
        for (int i = 0; i < names.size(); ++i)
            protDetail(QStringLiteral("-- PARAM_") + QString::number(i) + QStringLiteral(": ") + names.at(i)
                + QStringLiteral(" = ") + values.at(i));
        protDetail(sql);
    } catch (const Exception &E) {
        protNumbered(QStringLiteral("AfterOpen: ") + nameOf(source) + CRLF + E.message() + CRLF + sql);
    }
}

void TovkCustomConnection::doBeforeExecute(TDataSetProvider *Sender)
{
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
        // A failure while logging is shown and not passed on, so the statement itself still runs.
        ShowError(QStringLiteral("BeforeExecute: ") + nameOf(dataSet) + CRLF + E.message() + CRLF + sql);
    }
}

// Pooled providers are applied with p0's settings too.
void TovkCustomConnection::doBeforeUpdateRecord(TDataSetProvider *, TDataSet *DeltaDS, TUpdateKind UpdateKind)
{
    const TovkProviderConfig &config = *p0Config;
    if (!config.bUpdateAktiv)
        IntWarning(QStringLiteral("p0Config: bUpdateAktiv nicht aktiv "));
    // Stays empty when flags are not wanted, when there is no updating table or when no columns
    // are found. setProviderFlags is then skipped; with an empty list it would lock every field of
    // the row.
    QString columns;
    if (config.bSetProviderflags) {
        if (IsEmptyText(config.sUpdatingTable))
            IntWarning(QStringLiteral("UpdateRecord : UpdatingTable ist leer"));
        else
            columns = getMainFields(config.sUpdatingTable);
    }
    // Stamps come before the flags, because setProviderFlags may make a stamp column read-only. A
    // deleted row gets none.
    if (bRecordInit && UpdateKind != TUpdateKind::ukDelete)
        stampRecord(DeltaDS, UpdateKind == TUpdateKind::ukInsert, config.bRecordUpdateUser, config.bRecordUpdateDate);
    if (!config.bSetProviderflags)
        return;
    if (!columns.isEmpty())
        setProviderFlags(DeltaDS, columns);
    // Looks for "id" first and for "sid" only when there is no "id". This must follow
    // setProviderFlags, which replaces a column's flags with pfInUpdate alone and so would remove
    // the key mark.
    TField *key = DeltaDS->FindField(QStringLiteral("id"));
    if (!key)
        key = DeltaDS->FindField(QStringLiteral("sid"));
    if (key && !key->ProviderFlags().testFlag(TProviderFlag::pfInKey))
        key->setProviderFlags(TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInKey);
}

// An insert fills the ins_ and upd_ columns, an update only the upd_ ones. Columns missing from
// the delta are skipped.
void TovkCustomConnection::stampRecord(TDataSet *Delta, bool Insert, bool User, bool Date) const
{
    // A browsing delta without records has no row to stamp, so it must not be put into edit state.
    if (Delta->State() == TDataSetState::dsBrowse && Delta->IsEmpty())
        return;
    // Without a user name the user columns keep their values; the date stamp does not depend on
    // it.
    if (User && !IsEmptyText(sUpdUser)) {
        editRow(Delta);
        if (Insert)
            setIfPresent(Delta, QStringLiteral("ins_user"), sUpdUser);
        setIfPresent(Delta, QStringLiteral("upd_user"), sUpdUser);
    }
    if (Date) {
        editRow(Delta);
        // Taken once, so that ins_date and upd_date of a new row are equal. It is the clock of
        // this computer, not that of the database.
        const QDateTime now = QDateTime::currentDateTime();
        if (Insert)
            setIfPresent(Delta, QStringLiteral("ins_date"), now);
        setIfPresent(Delta, QStringLiteral("upd_date"), now);
    }
}

// Columns of the updating table are written; the others (joined tables, expressions) are left alone.
void TovkCustomConnection::setProviderFlags(TDataSet *Delta, const QString &Columns) const
{
    // Separators at both ends make the search match whole names only: in ";ID;NAME;" the text
    // ";NAME;" is found but ";NAM;" is not. Upper case on both sides makes it independent of case.
    const QString list
        = QLatin1Char(';') + strUpperSys(strTrimRightStr(Columns, QStringLiteral(";"))) + QLatin1Char(';');
    // Kept outside the try block so that the error message can tell which field was being looked
    // at.
    QString search;
    try {
        for (int i = 0; i < Delta->FieldCount(); ++i) {
            TField *field = Delta->Fields(i);
            search = QLatin1Char(';') + strUpperSys(field->FieldName()) + QLatin1Char(';');
            if (list.contains(search))
                field->setProviderFlags(TProviderFlag::pfInUpdate);
            else
                field->setReadOnly(true);
        }
    } catch (const Exception &E) {
        ShowError(QStringLiteral("doBeforeUpdateRecord: Fehler beim Überprüfen der JOIN-Felder, ") + CRLF + E.message()
            + CRLF + search);
    }
}

// --- SQL log -----------------------------------------------------------------------------------------------------

void TovkCustomConnection::sqlLog(const QString &Text, bool bIncLfdNr)
{
    // With logging off the running number does not advance either, so the numbers count logged
    // lines only.
    if (!oIni || !oIni->bProtUse)
        return;
    // Statements go to a file and the debug channel: never with a password in them.
    const QString Message = sqlWithoutSecrets(Text);
    // This channel gets the bare message; the running number and the time are added below for the
    // file alone.
    WriteLogLine(Message, QStringLiteral("CONNECT_LOG"), !bIncLfdNr, true);
    const bool blank = IsEmptyText(Message);
    // A blank message serves only as an empty line in the file, without number or time.
    if (blank && !oIni->bProt2File)
        return;
    QString line = Message;
    if (!blank) {
        // The number fills five places, so 42 becomes "42" and three blanks. Unnumbered lines get
        // five blanks, which keeps their times and texts in the same column.
        const QString number = bIncLfdNr ? strPadRight(QString::number(++iProtLfdnr), 5, QLatin1Char(' '))
                                         : QString(5, QLatin1Char(' '));
        line = number + QLatin1Char(' ') + NowStr() + QStringLiteral("   ") + Message;
    }
    // The day's text is joined directly to sProtFile, which therefore has to bring its own
    // separator.
    if (oIni->bProt2File)
        FileAppendLine(oIni->sProtFile + TodayFileStr() + QStringLiteral(".txt"), line);
}

// Statistics are not kept here; the ODAC connection overrides this to write a row.
void TovkCustomConnection::LogSQLStatement(const QString &, const QString &, const QString &, const QString &,
    const QString &, const QString &, const QString &, int, int, int, int, int, int, int, const QString &, int,
    const QStringList &)
{
}

// --- TovkODACConnection: providers and statistics ----------------------------------------------------------------

TProviderClass TovkODACConnection::GetProviderClass() const
{
    return providerClassOf<TOraProvider>();
}

// Each query works on the connection's one session and reports its opening here, which starts the
// stopwatch and unlocks the fields.
TovkOdacProviderQuery *TovkODACConnection::newProviderQuery(const QString &Name)
{
    auto *query = new TovkOdacProviderQuery(this);
    query->setName(Name);
    query->Session = OraSession;
    query->BeforeOpen = [this](TDataSet *DataSet) { doBeforeOpen(DataSet); };
    query->AfterOpen = [this](TDataSet *DataSet) { doAfterOpen(DataSet); };
    return query;
}

// Each provider gets a query of its own and keeps it while pooled: "s5" reads from "odac_qry_s5".
// GetProviderClass returns something callable that makes the provider for this connection.
TDataSetProvider *TovkODACConnection::CreateProvider(const QString &ProviderName)
{
    TovkOdacProviderQuery *query = newProviderQuery(QStringLiteral("odac_qry_") + ProviderName);
    TDataSetProvider *provider = GetProviderClass()(this);
    provider->setName(ProviderName);
    setupProvider(provider);
    provider->setDataSet(query);
    return provider;
}

namespace {

TovkOdacProviderQuery *providerQueryOf(TDataSet *DataSet)
{
    // The cast gives null for a null data set as well as for another class, so both end in the
    // exception; nameOf and classNameOf cope with null.
    auto *query = qobject_cast<TovkOdacProviderQuery *>(DataSet);
    if (!query)
        throw EovkException(QStringLiteral("setDatasetSql (") + nameOf(DataSet)
            + QStringLiteral("): falscher Klassentyp, keine SmartQuery ") + classNameOf(DataSet));
    return query;
}

} // namespace

// Values are bound by position and the names are ignored, so the queue must be filled in the order
// of the statement's placeholders.
void TovkODACConnection::setDatasetSql(
    TDataSet *DataSet, const QString &SQL, const QStringList &, const QStringList &Values)
{
    TovkOdacProviderQuery *query = providerQueryOf(DataSet);
    // Must come first, because the parameters counted below belong to the new text. If the count
    // differs, the new text stays in the query, and doDataRequest passes the exception on so that
    // it is not opened.
    query->setSQL(SQL);
    // A statement with :x and :y but only one queued value stops here instead of running with an
    // unset parameter.
    if (Values.size() != query->Params.Count())
        throw EovkException(QStringLiteral("setDatasetSql (") + nameOf(DataSet)
            + QStringLiteral("): abweichende Parameterzahl :") + CRLF + QStringLiteral("Parameter : ")
            + strLinesToText(Values) + CRLF + QStringLiteral("SQL:") + SQL);
    // All values are bound as text, whatever the type of the column they are compared with.
    for (int i = 0; i < Values.size(); ++i)
        query->Params[i].setAsString(Values.at(i));
}

QString TovkODACConnection::getDatasetSql(TDataSet *DataSet)
{
    return providerQueryOf(DataSet)->SQL();
}

void TovkODACConnection::setDatasetUpdatingTable(TDataSet *DataSet, const QString &TableName)
{
    // Closes any kind of data set, then passes the table on only to a provider query; another
    // class is not an error here, unlike in setDatasetSql. The data set must not be null.
    DataSet->Close();
    if (auto *query = qobject_cast<TovkOdacProviderQuery *>(DataSet))
        query->setUpdatingTable(TableName);
}

// Writes one statistics row per call. There is no handler here, so an exception from preparing or
// executing reaches the caller.
void TovkODACConnection::LogSQLStatement(const QString &SQL, const QString &Code, const QString &Bez,
    const QString &Bem, const QString &OBJ_CODE, const QString &SQL_Filter, const QString &SQL_Error, int DAUER_BEFORE,
    int DAUER_DATA_REQUEST, int DAUER_OPEN, int DAUER_AFTER, int DAUER, int ANZAHL, int S1711_SID,
    const QString &EXPLAIN_PLAN, int COST, const QStringList &)
{
    // The insert is built and prepared once and then reused, so its parameters keep the values of
    // the last row. Each one has to be set again below, and a column added to kD92Columns needs
    // its line here.
    if (!odac_D92_Log->Prepared() || odac_D92_Log->SQL().isEmpty()) {
        odac_D92_Log->setSQL(d92InsertText());
        odac_D92_Log->Prepare();
        for (int i = 0; i < odac_D92_Log->Params.Count(); ++i)
            odac_D92_Log->Params[i].ParamType = TParamType::ptInput;
    }
    TParams &params = odac_D92_Log->Params;
    const auto text = [&params](const char *name, const QString &value) {
        params.ParamByName(QString::fromLatin1(name)).setAsString(value);
    };
    const auto integer = [&params](const char *name, qint64 value) {
        params.ParamByName(QString::fromLatin1(name)).setAsInteger(value);
    };
    text("ID", NewGuidStr());
    text("CODE", Code);
    text("BEZ", Bez);
    text("BEM", Bem);
    text("WIN_USER_NAME", GetWinUserName());
    text("WIN_COMP_NAME", GetComputerNameStr());
    // Without a global context the session is empty, and the client and user numbers below are 0.
    text("SESSION_ID", gloParam(QStringLiteral("GloSSID")));
    text("OBJ_CODE", OBJ_CODE);
    integer("DAUER_BEFORE", DAUER_BEFORE);
    integer("DAUER_DATA_REQUEST", DAUER_DATA_REQUEST);
    integer("DAUER_OPEN", DAUER_OPEN);
    integer("DAUER_AFTER", DAUER_AFTER);
    integer("DAUER", DAUER);
    integer("ANZAHL", ANZAHL);
    // Secrets are masked in the filter and the error text too, as both can repeat parts of the
    // statement.
    setClob(params, "SQL_TEXT", sqlWithoutSecrets(SQL));
    setClob(params, "SQL_FILTER", sqlWithoutSecrets(SQL_Filter));
    setClob(params, "SQL_ERROR", sqlWithoutSecrets(SQL_Error));
    integer("S1711_SID", S1711_SID);
    integer("COST", COST);
    setClob(params, "EXPLAIN_PLAN", EXPLAIN_PLAN);
    integer("MANDANT", gloParamInt(QStringLiteral("GloMandantSID")));
    // One time for both columns, so a new row shows the same moment as inserted and updated.
    const QDateTime now = QDateTime::currentDateTime();
    params.ParamByName(QStringLiteral("INS_DATE")).setAsDateTime(now);
    integer("INS_USER", gloParamInt(QStringLiteral("GloUserSID")));
    params.ParamByName(QStringLiteral("UPD_DATE")).setAsDateTime(now);
    integer("UPD_USER", gloParamInt(QStringLiteral("GloUserSID")));
    odac_D92_Log->Execute();
}
