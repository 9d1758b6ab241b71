/*
 * Sends user parameters to one of two stores, the ini file or the global context, by whether
 * GloUserSID holds a record key. Reading and writing use the same test and so meet in the same
 * store.
 */
#include "lib/macros/UserParams.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"

namespace {

bool withoutUserRecord()
{
    return IsEmptyID(gloText(QStringLiteral("GloUserSID")));
}

QString iniFile()
{
    return gloText(QStringLiteral("GloIniFile"));
}

} // namespace

QString getUserParam(const QString &Module, const QString &Chapter, const QString &Ident, const QString &Default)
{
    // The ini file has no place for Module: two modules using the same chapter and ident share one
    // value there.
    if (withoutUserRecord())
        return readIni(iniFile(), Chapter, Ident, Default);
    return GlobalContext ? GlobalContext->GetParam(Module, Chapter, Ident, Default) : Default;
}

void setUserParam(const QString &Module, const QString &Chapter, const QString &Ident, const QString &Value)
{
    if (withoutUserRecord())
        writeIni(iniFile(), Chapter, Ident, Value, true);
    else if (GlobalContext)
        GlobalContext->SetParam(Module, Chapter, Ident, Value);
}
