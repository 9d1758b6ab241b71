/*
 * Keeps one program-wide log-on in a function-local static, created at first use, and forwards
 * calls to it.
 */
#include "lib/transport/DirectLogin.h"

#include <utility>

namespace {

TDirectLogin &installed()
{
    static TDirectLogin login;
    return login;
}

} // namespace

TDirectLogin installDirectLogin(TDirectLogin Login)
{
    // Installing an empty function removes the log-on again.
    return std::exchange(installed(), std::move(Login));
}

bool directLogin(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database, bool bShowDialog)
{
    return installed() && installed()(Connection, User, Password, Database, bShowDialog);
}
