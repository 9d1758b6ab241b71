/*
 * Decides whether a stand-alone start receives the administrator parameters. A developer build
 * grants them without asking; otherwise the installed check runs anew on each request, and a
 * missing check or a false answer leaves the parameters untouched.
 */
#include "lib/forms/StandAloneRights.h"

#include "lib/data/GloParams.h"

namespace {

TovkStandAloneLoginCheck &loginCheck()
{
    static TovkStandAloneLoginCheck check;
    return check;
}

#ifdef TAVEK_DEVELOPER_BUILD
constexpr bool DeveloperBuild = true;
#else
constexpr bool DeveloperBuild = false;
#endif

} // namespace

void SetStandAloneLoginCheck(TovkStandAloneLoginCheck Check)
{
    loginCheck() = std::move(Check);
}

bool standAloneGrantsAdmin()
{
    return DeveloperBuild || (loginCheck() && loginCheck()());
}

bool grantStandAloneAdmin()
{
    if (!standAloneGrantsAdmin())
        return false;
    for (const char *name : { "GloIsAdmin", "GloIsSuperAdmin", "GloIsTAVEKAdmin" })
        setGloBool(QString::fromLatin1(name), true);
    return true;
}
