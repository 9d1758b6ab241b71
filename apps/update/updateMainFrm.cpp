/*
 * Runs one update from the Start button to the last log line. Start finds update.ini and the
 * connection file, connectFirst binds the library and connects, and runConnected confirms the
 * login, settles a required structure update and executes the script. Each step logs its own
 * failure and ends the run. RunStructUpdateDialog replaces the session through CheckConnect, so
 * the script runs on the connection the user tested. Two scope guards undo the blocked buttons and
 * the open connection on every way out.
 */
#include "apps/update/updateMainFrm.h"

#include "apps/update/StrukturUpdate_Frm.h"
#include "apps/update/SysDllErrorText.h"
#include "apps/update/SysDllText.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// A code text indented under the line before it.
QString codeLine(int Code)
{
    return QStringLiteral("  ") + GetSysDllErrorText(Code);
}

// False for a blank path, a missing file and a folder, so one check covers both an unset entry and
// a stale one.
bool isExistingFile(const QString &Path)
{
    return !Path.trimmed().isEmpty() && QFileInfo(Path).isFile();
}

// Disconnects when the run ends, however it ends.
class DisconnectAtEnd {
public:
    explicit DisconnectAtEnd(SysDll &Dll)
        : m_dll(Dll)
    {
    }
    // Calls through the library's pointer, so the object may only be created once load has
    // succeeded.
    ~DisconnectAtEnd() { m_dll.Disconnect(); }
    DisconnectAtEnd(const DisconnectAtEnd &) = delete;
    DisconnectAtEnd &operator=(const DisconnectAtEnd &) = delete;

private:
    SysDll &m_dll;
};

// The library's Connect. An exception that the library lets out fails the connect (code 112); its message is
// kept for the log.
struct ConnectOutcome {
    int code = 112;
    std::optional<QString> exception;
};

// Turns every exception into a code, which lets callers go on to their clean-up, such as wiping
// the credentials, without a handler of their own.
ConnectOutcome connectLibrary(
    TovksysConnect Connect, const char *ConnectionFile, const char *ConnectParams, const char *LogFile)
{
    try {
        return { Connect(ConnectionFile, ConnectParams, LogFile), std::nullopt };
    } catch (const std::exception &e) {
        return { 112, QString::fromUtf8(e.what()) };
    } catch (...) {
        return { 112, QStringLiteral("unbekannte Ausnahme") };
    }
}

// Blocks the form's buttons for the length of a run, however it ends; the button that had the focus gets it back.
class RunScope {
public:
    // The focus is noted before the buttons are disabled, because disabling the focused button
    // moves the focus away.
    RunScope(bool &Running, QPushButton *Start, QPushButton *Close)
        : m_running(Running)
        , m_buttons { Start, Close }
        , m_focus(Start->window()->focusWidget())
    {
        m_running = true;
        for (QPushButton *button : m_buttons)
            button->setEnabled(false);
    }
    ~RunScope()
    {
        for (QPushButton *button : m_buttons)
            button->setEnabled(true);
        if (m_focus)
            m_focus->setFocus();
        m_running = false;
    }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    bool &m_running;
    QPushButton *m_buttons[2];
    // Becomes null if the widget is deleted during the run, which the destructor checks.
    QPointer<QWidget> m_focus;
};

} // namespace

TUpdateMain_Frm::TUpdateMain_Frm(const QString &ProgramDir, QWidget *Parent)
    : QWidget(Parent)
    , m_programDir(ProgramDir)
    , m_sysDll(ProgramDir)
{
    setWindowTitle(QStringLiteral("Update TAVEK"));
    resize(599, 233);

    edProtokoll = new QPlainTextEdit(this);
    edProtokoll->setReadOnly(true);
    edProtokoll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edProtokoll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edProtokoll->setLineWrapMode(QPlainTextEdit::NoWrap);
    edProtokoll->setBackgroundRole(QPalette::ToolTipBase);
    // The edit paints its background with the Base colour, so the tooltip colour is copied into
    // that role.
    QPalette info = edProtokoll->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    edProtokoll->setPalette(info);

    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnClose = new QPushButton(QStringLiteral("Beenden"), this);
    // Return presses the focused button, as in a dialog: the form is none.
    btnStart->setAutoDefault(true);
    btnClose->setAutoDefault(true);
    connect(btnStart, &QPushButton::clicked, this, &TUpdateMain_Frm::btnStartClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edProtokoll);
    layout->addLayout(buttons);
}

TUpdateMain_Frm::~TUpdateMain_Frm() = default;

void TUpdateMain_Frm::btnStartClick()
{
    Start();
}

void TUpdateMain_Frm::AddLog(const QString &Text)
{
    edProtokoll->appendPlainText(Text);
}

void TUpdateMain_Frm::closeEvent(QCloseEvent *event)
{
    // With Beenden disabled, the window frame can still send a close request during a run.
    if (m_running)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TUpdateMain_Frm::Start()
{
    // Start is public, so the disabled button alone does not keep a second run out.
    if (m_running)
        return;
    const RunScope run(m_running, btnStart, btnClose);
    edProtokoll->clear();
    const QDir dir(m_programDir);
    sIniFile = QDir::toNativeSeparators(dir.absoluteFilePath(QStringLiteral("update.ini")));
    StrToAnsiBuffer(m_logFileBuffer, QDir::toNativeSeparators(dir.absoluteFilePath(QStringLiteral("update.log"))));
    if (!QFileInfo(sIniFile).isFile()) {
        AddLog(QStringLiteral("Die Ini-Datei \"") + sIniFile + QStringLiteral("\" wurde nicht gefunden"));
        return;
    }
    AddLog(QStringLiteral("Starte Update mit Ini-Datei ") + sIniFile);
    sConnIniFile = readIniValue(sIniFile, QStringLiteral("App"), QStringLiteral("Connection"));
    // The file picked here serves this run only; it is not written back to update.ini. After a No
    // or a useless choice the check below ends the run.
    if (!isExistingFile(sConnIniFile)
        && AskYesNo(QStringLiteral("Es wurde festgestellt, dass keine Datenbankverbindung festgelegt wurde. Möchten "
                                   "Sie diese jetzt auswählen?"))) {
        sConnIniFile = SelectOpenFile(this, QStringLiteral("Datenbank-Verbindung nicht definiert"), m_programDir,
            QString(), QStringLiteral("Ini-Dateien"), QStringLiteral("ini"));
    }
    if (!isExistingFile(sConnIniFile)) {
        AddLog(QStringLiteral("Datenbankverbindung konnte nicht ermittelt werden"));
        return;
    }
    AddLog(QStringLiteral("Connection-Ini-Datei ") + sConnIniFile);
    StrToAnsiBuffer(m_connIniBuffer, sConnIniFile);
    StrToAnsiBuffer(m_iniBuffer, sIniFile);
    if (!connectFirst())
        return;
    // Declared after the RunScope and so destroyed before it: the buttons stay blocked until
    // Disconnect has returned.
    DisconnectAtEnd disconnect(m_sysDll);
    AddLog(QStringLiteral("Connect ok"));
    runConnected();
}

// Code 112 stands until Connect has given a result, so a library that cannot be bound logs its
// load error and then the text of 112.
bool TUpdateMain_Frm::connectFirst()
{
    AddLog(QStringLiteral("Connect ..."));
    int code = 112;
    QString error;
    // The library is bound on the first run; a library that cannot be bound fails the connect.
    if (m_sysDll.load(error)) {
        const ConnectOutcome outcome
            = connectLibrary(m_sysDll.Connect, m_connIniBuffer.constData(), "", m_logFileBuffer.constData());
        code = outcome.code;
        if (const std::optional<QString> reason = failureReason(outcome.code, outcome.exception))
            AddLog(QStringLiteral("Fehler beim Connect: ") + *reason);
    } else {
        AddLog(QStringLiteral("Fehler beim Connect: ") + error);
    }
    if (code == 0)
        return true;
    AddLog(QStringLiteral("Die Datenbankverbindung konnte nicht aufgebaut werden"));
    AddLog(codeLine(code));
    // Start sets up its disconnect guard only after success, so a failed connect is closed here.
    if (m_sysDll.isLoaded())
        m_sysDll.Disconnect();
    return false;
}

// An empty result does not mean success: with code 110 and a blank CONNECT_ERROR it is empty as
// well, so callers must still check the code.
std::optional<QString> TUpdateMain_Frm::failureReason(int Code, const std::optional<QString> &Exception)
{
    if (Exception)
        return Exception;
    if (Code == 0)
        return std::nullopt;
    // The library keeps why the set-up refused the connection file; no exception crosses its border.
    const QString reason = libraryParam("CONNECT_ERROR");
    return reason.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(reason);
}

QString TUpdateMain_Frm::libraryParam(const char *Name)
{
    QByteArray name;
    StrToAnsiBuffer(name, QString::fromLatin1(Name));
    return SysDllAnswer(m_sysDll.GetParam(name.constData()));
}

// Needs an open connection and has to run before the login question and the dialog, which both use
// these fields.
void TUpdateMain_Frm::askLibrary()
{
    bIsMSSQL = libraryParam("IsMSSQL") == u"1";
    sUser = libraryParam("USER");
    sDatabase = libraryParam("DATABASE");
    sServer = libraryParam("SERVER_NAME");
}

// Server "srv1" and database "tavek" give "srv1/tavek"; without a server it is just "tavek".
QString TUpdateMain_Frm::logOnTarget() const
{
    return sServer.isEmpty() ? sDatabase : sServer + u'/' + sDatabase;
}

void TUpdateMain_Frm::runConnected()
{
    askLibrary();
    if (readIniBool(sIniFile, QStringLiteral("App"), QStringLiteral("ConfirmLogin"), true)
        && !AskYesNo(QStringLiteral("Wollen Sie das Update für das Datenbank-Login ") + sUser + u'@' + logOnTarget()
            + QStringLiteral(" durchführen?"))) {
        AddLog(QStringLiteral("Abbruch durch Benutzer"));
        return;
    }
    // 0 means no structure update is needed, 1 that one is; any other value is an error code.
    int code = m_sysDll.StructUpdateRequired(m_connIniBuffer.constData(), m_iniBuffer.constData());
    if (code == 0)
        AddLog(QStringLiteral("Strukturupdate nicht erforderlich"));
    else if (code == 1)
        code = RunStructUpdateDialog();
    else
        AddLog(QStringLiteral("Fehler: ") + GetSysDllErrorText(code));
    // The dialog's -1 also stops here, without a further line, since the dialog step has already
    // logged why.
    if (code != 0)
        return;
    code = m_sysDll.ExecIniScript(m_iniBuffer.constData());
    if (code != 0) {
        AddLog(QStringLiteral("Fehler bei der Durchführung des Updates:"));
        AddLog(codeLine(code));
        return;
    }
    AddLog(QStringLiteral("Update erfolgreich durchgeführt"));
}

int TUpdateMain_Frm::RunStructUpdateDialog()
{
    TStrukturUpdateFrm dialog(this);
    // Replaces the login the library named; sUser keeps "sa" until askLibrary reads it again in
    // the next run.
    if (bIsMSSQL)
        sUser = QStringLiteral("sa");
    dialog.Init(sUser, sServer, sDatabase,
        [this](const QString &User, const QString &Password) { return CheckConnect(User, Password); });
    // A cancel may follow a successful test; the session opened by that test is then closed by the
    // guard in Start.
    if (dialog.exec() != QDialog::Accepted) {
        AddLog(QStringLiteral("Dialog \"Strukturupdate\" wurde abgebrochen"));
        return -1;
    }
    QByteArray lines;
    // The permission is given only after OK. Code 126 is the library's answer to an update that is
    // needed but not allowed.
    StrToAnsiBuffer(lines, QStringLiteral("StructUpdateAllowed=1"));
    if (m_sysDll.SetParams(lines.constData()) != 0) {
        AddLog(QStringLiteral("Fehler in Funktion SetParam"));
        return -1;
    }
    return 0;
}

// Called by the dialog's test button while the run's session is open. That session is closed
// first, and on success the new one stays open for the rest of the run. After a failure the old
// one is not restored.
int TUpdateMain_Frm::CheckConnect(const QString &User, const QString &Password)
{
    m_sysDll.Disconnect();
    QByteArray credentials;
    CredentialsBuffer(credentials, User, Password);
    const ConnectOutcome outcome = connectLibrary(
        m_sysDll.Connect, m_connIniBuffer.constData(), credentials.constData(), m_logFileBuffer.constData());
    // Wiped before anything is evaluated or logged, so no return below can skip it.
    wipe(credentials);
    if (const std::optional<QString> reason = failureReason(outcome.code, outcome.exception)) {
        AddLog(QStringLiteral("Connect fehlgeschlagen: ") + *reason);
        return -1;
    }
    if (outcome.code != 0) {
        AddLog(QStringLiteral("Connect fehlgeschlagen"));
        return -1;
    }
    return 0;
}
