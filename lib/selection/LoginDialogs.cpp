/*
 * Wires the log-in dialogs into the hooks through which the lower layers ask for a password, a
 * client log-in or a direct connection.
 */
#include "lib/selection/LoginDialogs.h"

#include "lib/files/MailFiles.h"
#include "lib/forms/LoginMandantDialog.h"
#include "lib/forms/StandAloneRights.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/selection/LoginDlg.h"
#include "lib/selection/LoginNewDlg.h"
#include "lib/selection/LoginWithMessage.h"
#include "lib/selection/UserContext.h"
#include "lib/transport/DirectLogin.h"

void installLoginDialogs()
{
    // Starts from the hooks already set, so that entries other than executeLoginNew survive the
    // call.
    TDialogHooks hooks = dialogHooks();
    hooks.executeLoginNew = ExecuteLoginNew;
    setDialogHooks(hooks);
    // The prompt gets the name as a constant, but ExecuteLoginNew writes it back, hence the copy,
    // whose result is dropped.
    setMailPasswordPrompt([](const QString &Caption, const QString &UserName, QString &Password) {
        QString name = UserName;
        return ExecuteLoginNew(nullptr, Caption, QStringLiteral("E"), name, Password, QString(), false, true);
    });
    installShowLoginMandant(ShowLoginMandantDialog);
    SetStandAloneLoginCheck(userContextLoaded);
    installDirectLogin(
        [](TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database, bool bShowDialog) {
            return LoginWithMessage(Connection, User, Password, Database, bShowDialog, true);
        });
}
