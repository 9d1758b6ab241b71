/*
 * Answers two yes/no questions from the process's surroundings: an attached debugger, and two
 * environment variables of which either suffices.
 */
#include "lib/foundation/SiteSwitches.h"

#include "lib/foundation/Environment.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/win/winSystem.h"

bool IsDebugMode()
{
    return isDebuggerPresent();
}

bool IsMakerSite()
{
    return SameTextTrim(GetEnvVar(QStringLiteral("USERDOMAIN")), QStringLiteral("TAVEK"))
        || strTrim(GetEnvVar(QStringLiteral("IS_TAVEK"))) == u"1";
}
