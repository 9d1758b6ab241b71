/*
 * Passes each read and write of a global parameter on to the context, testing the context pointer
 * on every call. Nothing is kept here: a value set without a context is dropped, not stored for a
 * later one.
 */
#include "lib/data/GloParams.h"

#include "lib/foundation/ovkContext.h"

QString gloText(const QString &Name, const QString &Default)
{
    return GlobalContext ? GlobalContext->GloParam(Name, Default) : Default;
}

int gloInt(const QString &Name, int Default)
{
    return GlobalContext ? GlobalContext->GloParamInt(Name, Default) : Default;
}

bool gloBool(const QString &Name, bool Default)
{
    return GlobalContext ? GlobalContext->GloParamBool(Name, Default) : Default;
}

void setGloText(const QString &Name, const QString &Value)
{
    if (GlobalContext)
        GlobalContext->SetGloParam(Name, Value);
}

void setGloInt(const QString &Name, int Value)
{
    if (GlobalContext)
        GlobalContext->SetGloParamInt(Name, Value);
}

void setGloBool(const QString &Name, bool Value)
{
    if (GlobalContext)
        GlobalContext->SetGloParamBool(Name, Value);
}
