#pragma once

// The connection through which the database logger writes: a server connection of its own with the caller's
// log-on, so that the log rows are committed at once and stay when the caller's transaction is rolled back
// (Oracle's run logs wrote in an autonomous transaction of their own).

#include "lib/data/ovkDBConnect.h"

class TovkLogConnection : public TovkODACConnection {
    Q_OBJECT
public:
    explicit TovkLogConnection(QObject *Owner = nullptr);

    // Logs on with Source's log-on (also when Source is a clone). False with the reason in Error when Source is no
    // Oracle connection, is not connected or the log-on fails; the reason never holds the password.
    bool logOnLike(TovkCustomConnection *Source, QString &Error);
};
