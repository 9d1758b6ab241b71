#pragma once

// The session of a program of the host: the program host as the global context, the window user-interaction
// service as the process's service, and the database session logged on with a connection file and made the
// default connection. Everything is taken back when the object goes.

#include "host/ProgramHost.h"
#include "lib/data/ovkDBConnect.h"

#include <QString>

class QTextStream;
class TovkWinIO;

class HostSession {
public:
    // The host keeps its files in ConfigFolder; IO must outlive the session. "GloPlugPath" is the plug-in folder.
    HostSession(const QString &ConfigFolder, TovkWinIO &IO);
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    // Logs on: connects with the connection file and checks its log-on name and password as a user of the client
    // that config.ini's [Login] Mandant names (default: DBAMandant, the system client; DBAMandant and DBAUser become
    // GloDBAMandant and GloDBAUser). After a good check the session is the default connection, the user context
    // is loaded and the user has the rights that settings.ini keeps (host/UserRights.h). Errors go to Err, the
    // check's refusals through the interaction service.
    bool logOn(const QString &ConnectionFile, QTextStream &Err);
    // Logs off, committing what the session has written: false, told through the interaction service, when the
    // database refuses the commit or the connection has gone, and the work is lost.
    bool logOff();

    TovkODACConnection &connection() { return m_connection; }
    ProgramHost &host() const { return *m_host.get(); }

private:
    TovkODACConnection m_connection;
    InterfacePtr<ProgramHost> m_host;
};
