/*
 * Logs a connection on, after asking for the data if wanted, and turns a refusal or an exception
 * into one message and a false result.
 */
#include "lib/selection/LoginWithMessage.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/selection/LoginDlg.h"
#include "platform/core/Exception.h"

bool LoginWithMessage(TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database,
    bool bShowDialog, bool bShowMessage)
{
    if (bShowDialog) {
        // The old password is dropped before the dialog, so it stays empty after a cancel.
        Password.clear();
        if (!ShowLoginAlias(User, Password, Database))
            return false;
    }
    QString reason;
    bool ok = false;
    try {
        // 0 means success. Without a connection the log-in fails with an empty reason.
        ok = Connection && Connection->login(User, Password, Database, reason) == 0;
    } catch (const Exception &e) {
        reason = e.message();
    }
    if (!ok && bShowMessage) {
        QString text = QStringLiteral("Das Login von Benutzer '") + User + QStringLiteral("' an Datenbank '")
            + aliasWithoutSecrets(Database) + QStringLiteral("' ist fehlgeschlagen.");
        if (!reason.isEmpty())
            text += QStringLiteral("\r\n(") + reason + u')';
        ShowInfo(text);
    }
    return ok;
}
