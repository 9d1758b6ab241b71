#include "host/HostSession.h"

#include "host/UserRights.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/PluginFolder.h"
#include "lib/selection/UserContext.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// The colours of focused and disabled input fields, which an installation's main program keeps among its global
// parameters; read without them the fields paint their focus and their disabled state black.
void setControlColours(ProgramHost &Host)
{
    Host.SetGloParamInt(QStringLiteral("GloColor_Ctrl_Active_Back"), 0xE1FFFF); // pale yellow
    Host.SetGloParamInt(QStringLiteral("GloColor_Ctrl_Active_Text"), 0x000000);
    Host.SetGloParamInt(QStringLiteral("GloColor_Ctrl_Disable_Back"), 0xF0F0F0); // light grey
    Host.SetGloParamInt(QStringLiteral("GloColor_Ctrl_Disable_Text"), 0x000000);
}

const QString LoginChapter = QStringLiteral("Login");

QString loginSetting(ProgramHost &Host, const QString &Ident, const QString &Default = QString())
{
    return Host.GetConfig(LoginChapter, Ident, Default).trimmed();
}

// The user check of the connection file's log-on name and password for the client that config.ini names (the
// system client when it names none). Its refusals reach the user through the interaction service; the line on Err
// names user and client, never which of name or password was wrong.
bool checkUser(ProgramHost &Host, TovkCustomConnection &Connection, QTextStream &Err)
{
    const QString systemClient = loginSetting(Host, QStringLiteral("DBAMandant"));
    Host.SetGloParam(QStringLiteral("GloDBAMandant"), systemClient);
    Host.SetGloParam(QStringLiteral("GloDBAUser"), loginSetting(Host, QStringLiteral("DBAUser")));
    const QString client = loginSetting(Host, QStringLiteral("Mandant"), systemClient);
    const QString user = Connection.getUser();
    QString profile, clientSID, userSID;
    if (!LoadUserContext(
            &Connection, user, Connection.Ini()->sIniPassw, QString(), profile, clientSID, userSID, client)) {
        Err << QStringLiteral("Die Anmeldung von '%1' beim Mandanten '%2' wurde abgewiesen.").arg(user, client) << '\n';
        return false;
    }
    Host.SetGloParam(QStringLiteral("GloMandant"), client);
    return true;
}

} // namespace

HostSession::HostSession(const QString &ConfigFolder, TovkWinIO &IO)
    : m_host(new ProgramHost(ConfigFolder))
{
    SetIOService(&IO);
    GlobalContext = std::make_unique<TovkContext>(m_host->rootInterface());
    // Plug-ins find their own files there, their version among them.
    m_host->SetGloParam(QStringLiteral("GloPlugPath"), IncludeBackslash(pluginFolder()));
    setControlColours(*m_host);
}

HostSession::~HostSession()
{
    GlobalContext.reset();
    SetDefaultConnection(nullptr);
    ClearIOService();
}

bool HostSession::logOn(const QString &ConnectionFile, QTextStream &Err)
{
    // Said here rather than in a window: nothing of the program is up yet.
    if (!QFileInfo(ConnectionFile).isFile()) {
        Err << QStringLiteral("Die Verbindungsdatei %1 wurde nicht gefunden.").arg(ConnectionFile) << '\n';
        return false;
    }
    try {
        if (m_connection.Init(ConnectionFile) == 0)
            m_connection.Connect();
    } catch (const Exception &E) {
        Err << E.message() << '\n';
    }
    if (!m_connection.Connected())
        return false;
    SetDefaultConnection(&m_connection);
    // A user whose rights cannot be read would see an empty register: the log-on is refused instead.
    try {
        if (checkUser(*m_host, m_connection, Err)) {
            grantUserRights(*GlobalContext, m_connection.getUser());
            return true;
        }
    } catch (const Exception &E) {
        Err << E.message() << '\n';
    }
    SetDefaultConnection(nullptr);
    return false;
}

bool HostSession::logOff()
{
    bool committed = true;
    // The session commits when it ends as well, but nobody hears of a refusal then.
    try {
        m_connection.commit();
    } catch (const Exception &E) {
        committed = false;
        ShowError(QStringLiteral("logoff: Die offenen Änderungen konnten nicht gespeichert werden.") + CRLF
            + m_connection.getErrorText(E));
    }
    SetDefaultConnection(nullptr);
    m_connection.Disconnect();
    return committed;
}
