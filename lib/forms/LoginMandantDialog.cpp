/*
 * Keeps one replaceable log-in routine in a function-local static, built on first use; installing
 * hands back the previous routine, so a caller can restore it afterwards.
 */
#include "lib/forms/LoginMandantDialog.h"

#include <utility>

namespace {

TShowLoginMandant &installed()
{
    static TShowLoginMandant dialog;
    return dialog;
}

} // namespace

TShowLoginMandant installShowLoginMandant(TShowLoginMandant Dialog)
{
    return std::exchange(installed(), std::move(Dialog));
}

bool ShowLoginMandant(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Mandant, const QString &Caption)
{
    return installed() && installed()(Connection, User, Password, Mandant, Caption);
}
