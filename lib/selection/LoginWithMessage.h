#pragma once

// Logging a connection on and telling the user why it failed.

#include <QString>

class TovkCustomConnection;

// With bShowDialog the log-in dialog asks for user, password and database first (cancel gives false). True when
// the connection logged on; with bShowMessage a failure is shown with the server's reason, never the password.
bool LoginWithMessage(TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database,
    bool bShowDialog, bool bShowMessage);
