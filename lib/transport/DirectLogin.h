#pragma once

// The log-on of the replication's direct connection to a second database. The log-in dialogs live above this
// library; the program installs the log-on with its dialog and message here. Without one the direct connection
// refuses to log on.

#include <QString>

#include <functional>

class TovkCustomConnection;

// Logs Connection on (with bShowDialog the user is asked first); true when it is logged on.
using TDirectLogin = std::function<bool(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database, bool bShowDialog)>;

// Returns the log-on installed before.
TDirectLogin installDirectLogin(TDirectLogin Login);
// False without an installed log-on.
bool directLogin(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database, bool bShowDialog);
