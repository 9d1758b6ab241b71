#include "sys/ovksys/ovkSysDM.h"
#include "lib/foundation/HasWindows.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/RunLogDBLogger.h"
#include "lib/runlog/RunLogFileLogger.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraSession.h"
#include "sys/ovksys/ExportGuard.h"
#include "sys/ovksys/ScriptFiles.h"
#include "sys/ovksys/SysLibHelpers.h"
#include "sys/ovksys/TransportFiles.h"
#include "sys/ovksys/UpdateGuards.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString App = QStringLiteral("App");

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

bool isBlank(const QString &Text)
{
    return Text.trimmed().isEmpty();
}

const TOraSession *sessionOf(const TovkCustomConnection *Conn)
{
    return Conn ? qobject_cast<const TOraSession *>(Conn->GetConnection()) : nullptr;
}

// The server and the database the session reached; never the alias, which may be a connection string with a
// password.
QString serverName(const TovkCustomConnection *Conn)
{
    const TOraSession *session = sessionOf(Conn);
    return session ? session->ServerName() : QString();
}

QString databaseName(const TovkCustomConnection *Conn)
{
    const TOraSession *session = sessionOf(Conn);
    return session ? session->DatabaseName() : QString();
}

// The progress dialog of a section, closed on every way out. Only where there are windows: a program without
// them (a test, a service) runs the section without one. Cancel does not stop the section.
class SectionProgress {
public:
    SectionProgress(bool Show, int Lines)
        : m_dialog(Show && HasWindows() ? progressStart(nullptr, QStringLiteral("Datenbank-Update wird ausgeführt"),
                       QStringLiteral("Führe Script aus"), Lines, true)
                                        : nullptr)
    {
    }
    ~SectionProgress()
    {
        if (m_dialog)
            m_dialog->close();
    }
    SectionProgress(const SectionProgress &) = delete;
    SectionProgress &operator=(const SectionProgress &) = delete;
    void step()
    {
        if (m_dialog)
            m_dialog->progressBy(1);
    }

private:
    TfrmProgressDlg *m_dialog;
};

// Unlocks on every way out of a run.
class UpdateLockHolder {
public:
    explicit UpdateLockHolder(TovkCustomConnection *Conn)
        : m_conn(Conn)
        , m_held(TryUpdateLock(Conn))
    {
    }
    ~UpdateLockHolder()
    {
        if (!m_held)
            return;
        // A session that the server ended took its lock with it; the run's own outcome stands.
        try {
            ReleaseUpdateLock(m_conn);
        } catch (const std::exception &) {
        }
    }
    bool held() const { return m_held; }

private:
    TovkCustomConnection *m_conn;
    bool m_held;
};

} // namespace

bool VersionsMatch(const QString &A, const QString &B, int N)
{
    return A == B || (N >= 1 && A.left(N) == B.left(N));
}

TdmovkSys::TdmovkSys()
    : TdmovkSys(nullptr)
{
}

TdmovkSys::TdmovkSys(TovkCustomConnection *Conn, QObject *Owner)
    : QObject(Owner)
    , Conn(Conn)
    , FProtokoll(std::make_unique<TovkExProtokoll>())
{
}

TdmovkSys::~TdmovkSys()
{
    // The database logger writes through the connection: the run log closes while the connection still stands.
    // A connection that broke meanwhile must not take the library down with it.
    try {
        while (FProtokoll->isOpen())
            FProtokoll->Close();
    } catch (...) {
        reportUnexpected("TdmovkSys: Protokoll");
    }
    if (Conn && Conn->Protokoll == FProtokoll.get())
        Conn->Protokoll = nullptr;
    try {
        Done();
    } catch (...) {
        reportUnexpected("TdmovkSys: Done");
    }
}

int TdmovkSys::Init(const QString &_ConnIniFileName, const QString &_sConnectParams, const QString &_sLogFileName)
{
    if (!FileExists(_ConnIniFileName))
        return 110;
    sLogFileName = _sLogFileName;
    if (!IsOracleConnIni(_ConnIniFileName))
        throw EovkException(QStringLiteral("Der MSSQL-Server wird in dieser Version der DLL nicht mehr unterstützt."));
    Done();
    FOwnConn = std::make_unique<TovkODACConnection>();
    Conn = FOwnConn.get();
    if (Conn->Init(_ConnIniFileName) != 0)
        return 111;
    ProcessConnectParams(_sConnectParams);
    // A refused log-on has been shown by the connection; libpq's state decides.
    Conn->Connect();
    return Conn->Connected() ? 0 : 112;
}

void TdmovkSys::Done()
{
    if (!FOwnConn)
        return;
    if (FOwnConn->Connected())
        FOwnConn->Disconnect();
    FOwnConn.reset();
    Conn = nullptr;
}

void TdmovkSys::ProcessConnectParams(const QString &_sConnectParams)
{
    if (isBlank(_sConnectParams))
        return;
    // Views into the text, so that no stray copy of the password is left behind. The password is the rest of the
    // text as it stands (the updater sends "USER=<user>;PASSWORD=<password>"), so that it may hold ";" and blanks.
    QStringView user;
    QStringView password;
    QStringView rest(_sConnectParams);
    while (!rest.isEmpty()) {
        const qsizetype semicolon = rest.indexOf(u';');
        const QStringView item = semicolon < 0 ? rest : rest.left(semicolon);
        const qsizetype equals = item.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView() : item.left(equals).trimmed();
        if (name.compare(u"PASSWORD", Qt::CaseInsensitive) == 0) {
            password = rest.mid(equals + 1);
            break;
        }
        if (name.compare(u"USER", Qt::CaseInsensitive) == 0)
            user = item.mid(equals + 1).trimmed();
        rest = semicolon < 0 ? QStringView() : rest.mid(semicolon + 1);
    }
    Conn->setUser(user.toString());
    Conn->setPassword(password.toString());
    bConnParamsOk = !user.trimmed().isEmpty() && !password.trimmed().isEmpty();
}

int TdmovkSys::ExecNativeScript(const QString &_sScriptName)
{
    if (!FileExists(_sScriptName))
        return 131;
    // The caller logs off next: the script's work stands only once the server has taken it at this commit.
    if (Conn->exec_script_file(_sScriptName) != 0
        || !commitScript(QStringLiteral("EXEC_ORA_SCRIPT_COMMIT"), _sScriptName))
        return -1;
    return 0;
}

int TdmovkSys::getParam(const QString &_sParamName, QString &_sParamValue)
{
    _sParamValue.clear();
    const QString name = _sParamName.trimmed();
    if (name.compare(QStringLiteral("LOGFILE_NAME"), Qt::CaseInsensitive) == 0)
        _sParamValue = sLogFileName;
    else if (name.compare(QStringLiteral("DATABASE"), Qt::CaseInsensitive) == 0)
        _sParamValue = databaseName(Conn);
    else if (name.compare(QStringLiteral("SERVER_NAME"), Qt::CaseInsensitive) == 0)
        _sParamValue = serverName(Conn);
    // The updater asks on every run; an error entry for it would stand in every log as if something had failed.
    else if (name.compare(QStringLiteral("IsMSSQL"), Qt::CaseInsensitive) == 0)
        _sParamValue = QStringLiteral("0");
    else if (name.compare(QStringLiteral("USER"), Qt::CaseInsensitive) == 0)
        _sParamValue = Conn->getUser();
    else {
        LogError(QStringLiteral("PARAM_NAME_UNKNOWN"), QStringLiteral("Parametername ist nicht gueltig"), _sParamName);
        return 114;
    }
    return 0;
}

void TdmovkSys::ReadSessionID()
{
    try {
        TOraQuery query;
        Conn->AttachDataSet(&query);
        query.setSQL(QStringLiteral("SELECT USERENV('SESSIONID') as sessionID \r\nFROM DUAL\r\n"));
        query.Open();
        if (query.Active())
            setGloText(QStringLiteral("GloSSID"), query.FieldByName(QStringLiteral("sessionID"))->AsString());
        else
            LogError(QStringLiteral("SESSION_ID"), QStringLiteral("SessionID konnte nicht ermittelt werden"));
    } catch (const std::exception &) {
        LogError(
            QStringLiteral("SESSION_ID_FATAL"), QStringLiteral("SessionID konnte nicht ermittelt werden (Exception)"));
    }
}

void TdmovkSys::OpenProtokoll()
{
    OpenProtokoll(sLogFileName);
}

void TdmovkSys::OpenProtokoll(const QString &LogFileName)
{
    // A new database gets its run-log table from the structure update: until then the run is logged to the file only.
    if (RunLogTableExists(Conn))
        FProtokoll->InitDBLog(Conn, nullptr, 0, false);
    initFileLog(LogFileName);
    FProtokoll->Open(NewGuidStr());
    LogInfo(QStringLiteral("START"), QStringLiteral("Update gestartet am/um : ") + nowText());
    LogInfo(QStringLiteral("START"), QStringLiteral("DB-Verbindung: ") + logOnText());
    Conn->Protokoll = FProtokoll.get();
}

void TdmovkSys::initFileLog(const QString &LogFileName)
{
    sLogFileName = LogFileName;
    if (isBlank(sLogFileName))
        return;
    if (QFileInfo(sLogFileName).isDir())
        sLogFileName = QDir(sLogFileName).filePath(QStringLiteral("update.log"));
    // The transport import writes its text protocols beside the run log.
    setGloText(QStringLiteral("GloProtPath"), QFileInfo(sLogFileName).absolutePath());
    FProtokoll->InitFileLog(sLogFileName, true, false);
    bSaveProtokoll = true;
}

QString TdmovkSys::logOnText() const
{
    return Conn->getUser() + u'@' + serverName(Conn) + u'/' + databaseName(Conn);
}

void TdmovkSys::LogConnectError(const QString &LogFileName, const QString &Reason)
{
    if (isBlank(LogFileName) || FProtokoll->isOpen())
        return;
    initFileLog(LogFileName);
    FProtokoll->Open(NewGuidStr());
    LogInfo(QStringLiteral("START"), QStringLiteral("Update gestartet am/um : ") + nowText());
    LogError(QStringLiteral("CONNECT"), QStringLiteral("Fehler beim Connect"), Reason);
    CloseProtokoll();
}

void TdmovkSys::CloseProtokoll()
{
    if (!FProtokoll->isOpen())
        return;
    LogInfo(QStringLiteral("END"), QStringLiteral("Update beendet am/um : ") + nowText());
    while (FProtokoll->isOpen())
        FProtokoll->Close();
}

int TdmovkSys::ReopenFileLogger(const QString &Name)
{
    auto *file = qobject_cast<TovkFileLogger *>(FProtokoll->getLogger(QStringLiteral("File")));
    if (!file)
        return 0;
    sLogFileName = Name;
    return file->Reopen(Name);
}

// After a failed run the user may keep the log file under another name; the run log goes on in the copy.
void TdmovkSys::offerLogCopy()
{
    if (!bSaveProtokoll
        || !AskYesNo(QStringLiteral("Beim Update sind Fehler aufgetreten. Wollen Sie die Protokolldatei sichern?")))
        return;
    const QString name
        = SelectSaveFile(nullptr, QStringLiteral("Protokolldatei sichern"), QFileInfo(sLogFileName).absolutePath(),
            QStringLiteral("update.log"), QStringLiteral("Protokoll-Dateien"), QStringLiteral("log"));
    if (!isBlank(name))
        ReopenFileLogger(name);
}

void TdmovkSys::LogMsg(int Level, const QString &Code, const QString &Text, const QString &Info1, const QString &Info2)
{
    FProtokoll->Log(Level, QStringLiteral("UPDATE_") + Code, Text, Info1, Info2, QString(), QString(), 0, 0, 0, 0,
        QString(), QString(), QString(), QString());
}

void TdmovkSys::LogInfo(const QString &Code, const QString &Text, const QString &Info1, const QString &Info2)
{
    LogMsg(1, Code, Text, Info1, Info2);
}

void TdmovkSys::LogError(const QString &Code, const QString &Text, const QString &Info1, const QString &Info2)
{
    LogMsg(4, Code, Text, Info1, Info2);
}

void TdmovkSys::LogDebug(const QString &Text)
{
    if (bDebugActive)
        LogMsg(6, QStringLiteral("DEBUG"), Text);
}

int TdmovkSys::ReadS00()
{
    TOraQuery query;
    Conn->AttachDataSet(&query);
    query.setSQL(QStringLiteral("SELECT * \r\nFROM VIS_S00 \r\n"));
    query.Open();
    int rows = 0;
    for (; !query.Eof() && rows < 2; query.Next(), ++rows) {
        s00.DbVersion = query.FieldByName(QStringLiteral("DB_VERSION"))->AsString();
        s00.Gkz2 = query.FieldByName(QStringLiteral("GKZ2"))->AsString();
    }
    if (rows == 0) {
        LogError(QStringLiteral("S00_NOT_FOUND"), QStringLiteral("S00-Datensatz nicht gefunden"));
        return 120;
    }
    if (rows > 1) {
        LogError(QStringLiteral("S00_NOT_UNIQUE"), QStringLiteral("S00-Datensatz ist nicht eindeutig"));
        return 121;
    }
    return 0;
}

int TdmovkSys::StructUpdateRequired(const QString &ScriptName)
{
    if (!FileExists(ScriptName)) {
        LogError(QStringLiteral("SCRIPTINI_NOT_FOUND"), QStringLiteral("Die Script-Ini-Datei wurde nicht gefunden"),
            ScriptName);
        return 131;
    }
    const QString target = readIni(ScriptName, App, QStringLiteral("DB_Version"));
    const int n = readIniInt(ScriptName, App, QStringLiteral("Check_Version_Length"), 0);
    if (isBlank(target)) {
        LogError(QStringLiteral("SOLL_VERS_EMPTY"), QStringLiteral("Soll-Datenbank-Version wurde nicht angegeben"));
        return 122;
    }
    if (!CatalogueRecordTableExists(Conn))
        return 1;
    if (const int rc = ReadS00())
        return rc;
    if (isBlank(s00.DbVersion)) {
        LogError(QStringLiteral("S00_DB_VERS_EMPTY"), QStringLiteral("S00-Feld DB_VERSION ist leer"));
        return 124;
    }
    return VersionsMatch(s00.DbVersion, target, n) ? 0 : 1;
}

int TdmovkSys::SetParams(const QString &Params)
{
    LogDebug(QStringLiteral("SetParams : ") + Params);
    int result = 0;
    for (const QString &line : Params.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (isBlank(line))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (name.compare(QStringLiteral("StructUpdateAllowed"), Qt::CaseInsensitive) == 0) {
            bStructUpdateAllowed = value == QStringLiteral("1");
        } else if (name.compare(QStringLiteral("DEBUG"), Qt::CaseInsensitive) == 0) {
            bDebugActive = value == QStringLiteral("1");
            if (bDebugActive) {
                Conn->setProtUse(true);
                Conn->SendInitInfo();
            }
        } else {
            LogError(QStringLiteral("PARAM_UNKNOWN"), QStringLiteral("unbekannter Parameter"), name);
            result = 300;
        }
    }
    return result;
}

int TdmovkSys::getBL(QString &BL)
{
    BL.clear();
    const int rc = ReadS00();
    if (rc == 0)
        BL = s00.Gkz2;
    return rc;
}

int TdmovkSys::ExecScript(const QString &ScriptName)
{
    const int result = runGuarded(ScriptName);
    if (result != 0)
        offerLogCopy();
    return result;
}

int TdmovkSys::runGuarded(const QString &ScriptName)
{
    try {
        if (!FileExists(ScriptName)) {
            LogError(QStringLiteral("SCRIPTINI_NOT_FOUND"), QStringLiteral("Die Script-Ini-Datei wurde nicht gefunden"),
                ScriptName);
            return 131;
        }
        const UpdateLockHolder lock(Conn);
        if (!lock.held()) {
            LogError(QStringLiteral("RUNNING"),
                QStringLiteral("Für diese Datenbank läuft bereits ein Update. Bitte warten Sie, bis es beendet ist, "
                               "und starten Sie das Update dann erneut."));
            return 130;
        }
        return runLocked(ScriptName);
    } catch (const std::exception &E) {
        LogError(QStringLiteral("INTERN"), QStringLiteral("Interner Fehler in Funktion ExecScript"),
            QString::fromUtf8(E.what()));
        return 101;
    }
}

int TdmovkSys::runLocked(const QString &ScriptName)
{
    sScriptName = ScriptName;
    sBasePath = QFileInfo(ScriptName).absolutePath() + u'/';
    const QString target = readIni(ScriptName, App, QStringLiteral("DB_Version"));
    const QString from = readIni(ScriptName, App, QStringLiteral("DB_UpdateVersion"));
    const QString kat = readIni(ScriptName, App, QStringLiteral("Kat_Version"));
    const int n = readIniInt(ScriptName, App, QStringLiteral("Check_Version_Length"), 0);
    if (!CatalogueRecordTableExists(Conn))
        return runFirstStructUpdate(target, kat);
    // A database that is built from the first script has no session numbers yet: its run reads one once it is built.
    ReadSessionID();
    if (const int rc = ReadS00())
        return rc;
    const QString current = s00.DbVersion;
    if (isBlank(current)) {
        LogError(QStringLiteral("S00_DB_VERS_EMPTY"), QStringLiteral("S00-Feld DB_VERSION ist leer"));
        return 124;
    }
    if (isBlank(target)) {
        LogError(QStringLiteral("SOLL_VERS_EMPTY"), QStringLiteral("Soll-Datenbank-Version wurde nicht angegeben"));
        return 122;
    }
    if (VersionsMatch(current, target, n))
        return RunUpdates(kat);
    return runStructUpdate(target, from, current, kat);
}

int TdmovkSys::runStructUpdate(const QString &Target, const QString &From, const QString &Current, const QString &Kat)
{
    if (isBlank(From)) {
        LogError(QStringLiteral("UPD_VERS_EMPTY"), QStringLiteral("Update-Datenbank-Version wurde nicht angegeben"));
        return 123;
    }
    if (Current != From) {
        LogError(QStringLiteral("UPD_VERSION"), QStringLiteral("Struktur-Update nicht moeglich (falsche DB-Version)"),
            From, Current);
        return 125;
    }
    return runPermittedStructUpdate(Target, From, Current, Kat);
}

// A database without VIS_S00 has no version to start from: its structure update runs every script from the first.
int TdmovkSys::runFirstStructUpdate(const QString &Target, const QString &Kat)
{
    if (isBlank(Target)) {
        LogError(QStringLiteral("SOLL_VERS_EMPTY"), QStringLiteral("Soll-Datenbank-Version wurde nicht angegeben"));
        return 122;
    }
    LogInfo(QStringLiteral("S00_TABLE_MISSING"),
        QStringLiteral("Tabelle VIS_S00 nicht vorhanden: Struktur-Update ab dem ersten Script"), Target);
    if (const int rc = runPermittedDBUpdate(QString(), QString()))
        return rc;
    useBuiltDatabase();
    return runUpdatesAfterStructUpdate(Target, Kat);
}

int TdmovkSys::runPermittedStructUpdate(
    const QString &Target, const QString &From, const QString &Current, const QString &Kat)
{
    if (const int rc = runPermittedDBUpdate(From, Current))
        return rc;
    return runUpdatesAfterStructUpdate(Target, Kat);
}

int TdmovkSys::runPermittedDBUpdate(const QString &From, const QString &Current)
{
    if (!bStructUpdateAllowed || !bConnParamsOk) {
        LogError(QStringLiteral("STRUCT_UPD_ALLOWED"), QStringLiteral("Struktur-Update notwendig, aber nicht erlaubt"),
            From, Current);
        return 126;
    }
    if (!MayChangeSchema(Conn)) {
        LogError(QStringLiteral("STRUCT_UPD_RIGHTS"),
            QStringLiteral("Der angemeldete Benutzer darf die Datenbankstruktur nicht ändern"), Conn->getUser());
        return 126;
    }
    return RunDBUpdate();
}

// The database that this run built has its run-log table and its session numbers only now. The transport files of
// the sections to come need both: the session number for the loader, the table for the entries by which the next
// run knows them as imported.
void TdmovkSys::useBuiltDatabase()
{
    if (!FProtokoll->getLogger(QStringLiteral("DB")) && RunLogTableExists(Conn))
        FProtokoll->InitDBLog(Conn, nullptr, 0, true);
    ReadSessionID();
}

int TdmovkSys::runUpdatesAfterStructUpdate(const QString &Target, const QString &Kat)
{
    if (const int rc = ReadS00())
        return rc;
    if (!isBlank(s00.DbVersion) && s00.DbVersion == Target)
        return RunUpdates(Kat);
    LogError(QStringLiteral("UPD_VERSION_NACH_STRUCT_UPD"),
        QStringLiteral("DB-Update nach Struktur-Update nicht moeglich (falsche DB-Version)"), Target, s00.DbVersion);
    return 127;
}

int TdmovkSys::RunUpdates(const QString &KatVersion)
{
    if (const int rc = RunScriptSection(QStringLiteral("COMMON"), false))
        return rc;
    QString state;
    if (const int rc = getBL(state))
        return rc;
    // A blank state would read no section and still write the catalogue version.
    if (isBlank(state)) {
        LogError(QStringLiteral("S00_GKZ2_EMPTY"), QStringLiteral("S00-Feld GKZ2 ist leer"));
        return 129;
    }
    if (const int rc = RunScriptSection(state, false))
        return rc;
    return isBlank(KatVersion) ? 0 : SetKatVersion(KatVersion);
}

int TdmovkSys::RunDBUpdate()
{
    return RunScriptSection(QStringLiteral("SCRIPT"), true);
}

int TdmovkSys::SetKatVersion(const QString &KatVersion)
{
    TOraSQL statement;
    Conn->AttachDataSet(&statement);
    statement.setSQL(QStringLiteral("update vis_s00 \r\nset KAT_VERSION = :kat_version "));
    statement.Params.ParamByName(QStringLiteral("kat_version")).setValue(KatVersion);
    try {
        statement.Execute();
        Conn->commit();
        return 0;
    } catch (const std::exception &) {
        LogError(QStringLiteral("SET_KAT_VERSION"), QStringLiteral("Fehler beim Setzen der Katalogversion"));
        return 128;
    }
}

int TdmovkSys::DoTransportImport(const QString &FileName)
{
    return TransportImportFile(Conn, FProtokoll.get(), FileName, false, -2);
}

int TdmovkSys::RunScriptSection(const QString &SectionName, bool Progress)
{
    LogInfo(QStringLiteral("RUN_SECTION"), QStringLiteral("Fuehre Script-Updates aus"), SectionName);
    FProtokoll->Open(NewGuidStr());
    int result = 0;
    try {
        // Each line with its own value, also where a key repeats.
        QStringList lines;
        readIniSectionLines(sScriptName, SectionName, lines, true);
        SectionProgress progress(Progress, int(lines.size()));
        for (int i = 0; i < lines.size() && result == 0; ++i) {
            result = runScriptLine(i, lines.at(i));
            progress.step();
        }
    } catch (const std::exception &E) {
        LogError(QStringLiteral("INTERN"), QStringLiteral("Interner Fehler in Funktion RunScriptSection"),
            QString::fromUtf8(E.what()));
        result = 101;
    }
    FProtokoll->Close();
    return result;
}

int TdmovkSys::runScriptLine(int Index, const QString &Line)
{
    LogDebug(QStringLiteral("RunScriptSection: Verarbeite Script #%1 - ").arg(Index) + Line);
    QStringList fields = Line.split(u';');
    for (QString &field : fields)
        field = field.trimmed();
    if (fields.size() < 2) {
        LogError(QStringLiteral("SCRIPT_LINE_INVALID"),
            QStringLiteral("Script-Angabe in der Script-Datei hat falsches Format"), Line);
        return 132;
    }
    const QString path = sBasePath + fields.at(1);
    if (!FileExists(path)) {
        LogError(QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("SQL- oder Transport-Datei nicht vorhanden"), path);
        return 134;
    }
    // Logging off commits: the earlier files' work is committed now, so that undoing a failed file undoes only its
    // own, and a version raised behind its failing statement does not pass the structure as current.
    Conn->commit();
    LogInfo(QStringLiteral("SCRIPT_START"), QStringLiteral("Datei wird verarbeitet"), path);
    FProtokoll->Open(NewGuidStr());
    if (fields.size() > 2 && KeyValueGetBool(fields.at(2), QStringLiteral("D91_UPDATE"), false))
        if (auto *db = qobject_cast<TovkDBLogger *>(FProtokoll->getLogger(QStringLiteral("DB"))))
            db->Reopen();
    std::optional<int> done;
    try {
        done = runScriptFile(fields.at(0).toUpper(), path);
    } catch (const std::exception &) {
        // The run ends with it (a failing procedure call raises out of the statement runner): the file's work must
        // not stay open for the log-off to commit. A session that went has undone it already.
        try {
            Conn->rollBack();
        } catch (const std::exception &) {
        }
        throw;
    }
    if (!done)
        LogError(
            QStringLiteral("SCRIPT_TYPE_INVALID"), QStringLiteral("ungueltige Script-Typ-Angabe"), fields.at(0), Line);
    const int result = done.value_or(133);
    if (result != 0) {
        Conn->rollBack();
        LogInfo(QStringLiteral("SCRIPT_ERR"), QStringLiteral("Script wurde mit Fehlern ausgeführt "), path);
    } else {
        LogInfo(QStringLiteral("SCRIPT_END"), QStringLiteral("Script wurde erfolgreich ausgeführt"), path);
    }
    FProtokoll->Close();
    return result;
}

// A native script commits nothing itself, nor does an SQL script that holds ::no_commit::: their work stands only
// once the server has taken it, which a deferred constraint or a lost connection refuses, also for the last file of
// a run, which no later commit would report.
bool TdmovkSys::commitScript(const QString &Code, const QString &Path)
{
    try {
        Conn->commit();
        return true;
    } catch (const std::exception &E) {
        LogError(Code, QStringLiteral("Es konnte kein COMMIT gesendet werden."), Path, QString::fromUtf8(E.what()));
        return false;
    }
}

std::optional<int> TdmovkSys::runScriptFile(const QString &Type, const QString &Path)
{
    if (Type == QStringLiteral("S")) {
        if (ExecScriptFile(Conn, Path, false, true, false)
            && commitScript(QStringLiteral("EXEC_SCRIPT_COMMIT"), Path)) {
            LogInfo(QStringLiteral("EXEC_SCRIPT_OK"), QStringLiteral("Script erfolgreich ausgeführt"), Path);
            return 0;
        }
        LogError(QStringLiteral("EXEC_SCRIPT_ERR"), QStringLiteral("Fehler beim Ausführen des SQL-Scripts"), Path);
        return 140;
    }
    if (Type == QStringLiteral("O")) {
        if (Conn->exec_script_file(Path) == 0 && commitScript(QStringLiteral("EXEC_ORA_SCRIPT_COMMIT"), Path)) {
            LogInfo(QStringLiteral("EXEC_ORA_SCRIPT_OK"), QStringLiteral("Oracle-Script erfolgreich ausgeführt"), Path);
            return 0;
        }
        LogError(
            QStringLiteral("EXEC_ORA_SCRIPT_ERR"), QStringLiteral("Fehler beim Ausführen des Oracle-Scripts"), Path);
        return 141;
    }
    if (Type == QStringLiteral("M")) {
        LogInfo(QStringLiteral("MSSQL_SCRIPT_IGN"), QStringLiteral("MSSQL-Script ignoriert, da mit Oracle verbunden"),
            Path);
        return 0;
    }
    if (Type == QStringLiteral("T")) {
        const int rc = DoTransportImport(Path);
        if (rc == 0)
            LogInfo(QStringLiteral("TRANSIMP_OK"), QStringLiteral("TransportImport erfolgreich ausgeführt"), Path);
        else
            LogError(
                QStringLiteral("TRANSIMP_ERR"), QStringLiteral("Fehler beim Ausführen des TransportImports"), Path);
        return rc;
    }
    return std::nullopt;
}
