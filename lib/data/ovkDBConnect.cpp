#include "lib/data/ovkDBConnect.h"

#include "lib/data/ovkSecretMask.h"

#include "lib/foundation/ovkContext.h"
#include "platform/core/Exception.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/SqlQuote.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraScript.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraStoredProc.h"

#include <QPointer>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QPointer<TovkCustomConnection> g_defaultConnection;

// "Name" padded to the width of the information texts, then ": ".
QString infoLabel(const QString &name)
{
    return strPadRightBlank(name, 24) + QStringLiteral(": ");
}

QString withoutTrailingLineEnds(const QString &text)
{
    return strTrimRightStr(strTrimRightStr(strTrimRightStr(text, CRLF), QStringLiteral("\n")), QStringLiteral("\r"));
}

} // namespace

// --- TovkCustomConnection ----------------------------------------------------------------------------------------

TovkCustomConnection::TovkCustomConnection(QObject *Owner)
    : TLocalConnection(Owner)
{
}

TovkCustomConnection::~TovkCustomConnection()
{
    m_destroying = true;
}

void TovkCustomConnection::DoAfterCreate()
{
    sUpdUser.clear();
    bRecordInit = true;
    p0 = GetProviderClass()(this);
    p0->setName(QStringLiteral("p0"));
    setupProvider(p0);
    p0Config = std::make_unique<TovkProviderConfig>();
    ssTables.clear();
    ssFields.clear();
    slRequestedProviders.clear();
    slReleasedProviders.clear();
    iNewProviderIdx = 0;
}

int TovkCustomConnection::Init(const QString &ConnIniFileName)
{
    DoAfterCreate();
    oIni = std::make_unique<TovkConnectIni>(ConnIniFileName, true);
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
    sLoginUser = User;
    oIni->sIniUser = User;
}

void TovkCustomConnection::setPassword(const QString &Password)
{
    oIni->sIniPassw = Password;
}

QString TovkCustomConnection::getAlias() const
{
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
    const QString main = getToken(DBVersion(), QStringLiteral("."), 1);
    return strIsInteger(main, true) ? strTrim(main).toInt() : -1;
}

QString TovkCustomConnection::ClientVersion() const
{
    return sDBVersionApi;
}

int TovkCustomConnection::getNextStatementID()
{
    return ++iStatementID;
}

QString TovkCustomConnection::getIniInfo(int Modus) const
{
    return Modus == 0 || Modus == 2 ? oIni->getInfo() + CRLF : QString();
}

QString TovkCustomConnection::GetInfo() const
{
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
    const auto gloParam = [](const char *name) {
        return GlobalContext ? GlobalContext->GloParam(QString::fromLatin1(name), QString()) : QString();
    };
    const QString alias = shownAlias();
    SendDebugLogText(QStringLiteral("COMMAND#init") + CRLF + QStringLiteral("db_user=") + getUser() + CRLF
        + QStringLiteral("db_alias=") + alias + CRLF + QStringLiteral("app_Caption=") + getUser() + QLatin1Char('@')
        + alias + CRLF + QStringLiteral("app_user=") + gloParam("GloUser") + CRLF + QStringLiteral("app_username=")
        + gloParam("GloUserName") + CRLF);
}

void TovkCustomConnection::setProtUse(bool On)
{
    oIni->bProtUse = On;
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

QString TovkCustomConnection::open_sql(const QString &)
{
    return QString();
}

QString TovkCustomConnection::exec_sql(const QString &)
{
    return QString();
}

QString TovkCustomConnection::exec_script(const QString &)
{
    return QString();
}

int TovkCustomConnection::exec_script_file(const QString &)
{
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
    const QString statement = sqlWithoutSecrets(Statement);
    Protokoll->Log(4, Code, Bez, error, strFirstLine(statement), position, QString(), 0, 0, 0, 0,
        QStringLiteral("Fehler:") + CRLF + error + CRLF + CRLF + QStringLiteral("SQL:") + CRLF + statement, QString(),
        QString(), QString());
}

QString TovkCustomConnection::getMainFields(const QString &Table)
{
    if (IsEmptyText(Table))
        return QString();
    int index = StringsIndexOf(ssTables, Table);
    if (index < 0) {
        // Tables of the system's own families hold no row with this id; other tables are asked for no row at all.
        const bool ownTable = Table.startsWith(QLatin1String("VIS_")) || Table.startsWith(QLatin1String("GLO_"))
            || Table.startsWith(QLatin1String("WKD_"));
        const QString sql = QStringLiteral("/* getMainFields - Feldliste ermitteln */") + CRLF
            + QStringLiteral("select * ") + CRLF + QStringLiteral("from ") + sqlIdentifier(strTrim(Table)) + CRLF
            + (ownTable ? QStringLiteral(" where id = '-9999'") : QStringLiteral(" where 1 = 2 "));
        const QString error = open_sql(sql);
        if (!error.isEmpty())
            throw EovkException(error);
        ssTables.append(Table);
        ssFields.append(QLatin1Char(';') + internFieldNames().join(QLatin1Char(';')) + QLatin1Char(';'));
        index = int(ssTables.size()) - 1;
    }
    return ssFields.at(index);
}

int TovkCustomConnection::TableFieldsExists(const QString &Table, const QString &Fields)
{
    if (IsEmptyText(Table))
        return 1;
    QStringList columns;
    QStringList wanted;
    strSplit(&columns, getMainFields(Table), QStringLiteral(";"), true, true);
    strSplit(&wanted, Fields, QStringLiteral(";"), true, true);
    for (const QString &field : std::as_const(wanted))
        if (StringsIndexOf(columns, field) < 0)
            return 1;
    return 0;
}

// --- TovkODACConnection ------------------------------------------------------------------------------------------

TovkODACConnection::TovkODACConnection(QObject *Owner)
    : TovkCustomConnection(Owner)
{
}

// The owned queries are closed while their session still exists.
TovkODACConnection::~TovkODACConnection()
{
    m_destroying = true;
    for (TovkOdacProviderQuery *query : findChildren<TovkOdacProviderQuery *>(Qt::FindDirectChildrenOnly))
        query->Close();
}

void TovkODACConnection::DoAfterCreate()
{
    // Integer columns up to NUMBER(10) are read as 32-bit integer fields by the access layer's type mapping.
    TovkCustomConnection::DoAfterCreate();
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
    p0->setDataSet(odac_qry_0);
}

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

void TovkODACConnection::CloneConnection(TovkCustomConnection *Source, const QString &ConnConfig)
{
    auto *source = qobject_cast<TovkODACConnection *>(Source);
    if (!source)
        throw EovkException(QStringLiteral("Ungültige Typumwandlung"));
    bExternalConn = true;
    OraSession = new TOraSession(this);
    OraSession->Options.UseUnicode = source->OraSession->Options.UseUnicode;
    OraSession->Options.UnicodeEnvironment = source->OraSession->Options.UnicodeEnvironment;
    OraSession->ClobAsWideMemo = OraSession->Options.UseUnicode;
    OraSession->AssignConnect(source->OraSession);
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
    if (!Force && !oIni->bAutoLogin)
        return;
    QString error;
    if (login(oIni->sIniUser, oIni->sIniPassw, oIni->sIniAlias, error) != 0 && !IsEmptyText(error))
        ShowError(error);
}

int TovkODACConnection::login(const QString &User, const QString &Passw, const QString &Alias, QString &Error)
{
    Error.clear();
    sUpdUser.clear();
    sVersion.clear();
    sLoginUser = strTrim(User);
    sAlias = strTrim(Alias);
    OraSession->Disconnect();
    OraSession->ConnectPrompt = false;
    OraSession->Server = sAlias;
    OraSession->Username = sLoginUser;
    OraSession->Password = Passw;
    try {
        OraSession->Connect();
    } catch (const Exception &E) {
        Error = QStringLiteral("connect: ") + E.message() + CRLF + QStringLiteral("User: ") + sLoginUser
            + QStringLiteral(" Alias: ") + shownAlias();
        return -1;
    }
    if (!OraSession->Connected())
        return -1;
    protNumbered(sLoginUser + QStringLiteral(" connected on ") + shownAlias());
    sVersion = OraSession->ServerVersion();
    sDBVersionApi = TOraSession::ClientLibraryName() + QLatin1Char(' ') + TOraSession::ClientVersion();
    return 0;
}

int TovkODACConnection::logoff(const QString &)
{
    OraSession->Disconnect();
    return OraSession->Connected() ? -1 : 0;
}

QObject *TovkODACConnection::GetConnection() const
{
    return OraSession;
}

void TovkODACConnection::AttachDataSet(QObject *DataSet)
{
    if (auto *statement = qobject_cast<TOraSQL *>(DataSet))
        statement->Session = OraSession;
    else if (auto *script = qobject_cast<TOraScript *>(DataSet))
        script->Session = OraSession;
    else if (auto *proc = qobject_cast<TOraStoredProc *>(DataSet))
        proc->Session = OraSession;
}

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
    QStringList names;
    for (int i = 0; i < odac_ds_Intern->FieldCount(); ++i)
        names << odac_ds_Intern->Fields(i)->FieldName();
    return names;
}

QString TovkODACConnection::open_sql(const QString &SQL)
{
    try {
        runIntern(SQL, true);
        return QString();
    } catch (const Exception &E) {
        const QString error = QStringLiteral("open_sql: ") + E.message() + CRLF + SQL;
        ShowError(error);
        return error;
    }
}

QString TovkODACConnection::exec_sql(const QString &SQL)
{
    StopwatchStart();
    protNumbered(QStringLiteral("exec_sql: ") + SQL);
    try {
        runIntern(SQL, false);
        const QString rows = QString::number(odac_ds_Intern->RowsAffected());
        protDetail(QStringLiteral("exec_sql: ") + StopwatchText(false) + QStringLiteral(" Ok, Datensaetze: ") + rows
            + QLatin1Char('/') + rows);
        return QString();
    } catch (const Exception &E) {
        setErrorRowCol(SQL, odac_ds_Intern->HasErrorPosition() ? odac_ds_Intern->ErrorOffset() + 1 : 0);
        const QString error = QStringLiteral("exec_sql: ") + StopwatchText(false) + QLatin1Char(' ') + CRLF
            + getErrorText(E) + CRLF + SQL;
        protDetail(error);
        return error;
    }
}

QString TovkODACConnection::exec_script(const QString &SQL)
{
    Row = 0;
    Col = 0;
    StopwatchStart();
    protNumbered(QStringLiteral("exec_script: ") + SQL);
    try {
        odac_script->SQL = SQL;
        odac_script->Execute();
        protDetail(QStringLiteral("exec_script: ") + StopwatchText(false) + QStringLiteral(" Ok"));
        return QString();
    } catch (const Exception &E) {
        setErrorRowCol(odac_script->SQL, odac_script->ErrorOffset());
        const QString error = QStringLiteral("exec_script: ") + StopwatchText(false) + QStringLiteral(" Fehler") + CRLF
            + getErrorText(E);
        protDetail(error);
        return error;
    }
}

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
    Action = TErrorAction::eaFail;
}

int TovkODACConnection::exec_script_file(const QString &FileName)
{
    StopwatchStart();
    protNumbered(QStringLiteral("exec_script_file: ") + FileName);
    try {
        odac_script->ExecuteFile(FileName);
        protDetail(QStringLiteral("exec_script_file: ") + StopwatchText(false) + QStringLiteral(" Ok"));
        return 0;
    } catch (const Exception &E) {
        const QString error = getErrorText(E);
        protDetail(QStringLiteral("exec_script_file: ") + StopwatchText(false) + QStringLiteral(" failed: ") + error);
        logStatementError(QStringLiteral("EXEC_SCRIPT_ERR"), QStringLiteral("Fehler beim Ausführen eines Script-Files"),
            error, QStringLiteral("File: ") + FileName);
        return -1;
    }
}

QString TovkODACConnection::storedProcWrite(const QString &Name, const QString &Param)
{
    odac_storedproc->setStoredProcName(Name);
    if (!IsEmptyText(Param)) {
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

QString TovkODACConnection::getErrorPos(const QString &ProviderName) const
{
    if (ProviderName == QLatin1String("data_request"))
        return QString::number(odac_qry_0->ErrorOffset());
    return Row < 1 || Col < 1 ? QString() : QString::number(Row) + QLatin1Char(';') + QString::number(Col);
}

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
    g_defaultConnection = Connection;
}
