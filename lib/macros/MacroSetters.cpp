/*
 * Carries out the setter macros, which write script variables into the global context.
 * runSetterMacro takes the target and value from the options and chooses the store; each write
 * first passes the name check for that store, and a refused name is only reported.
 */
#include "lib/macros/MacroSetters.h"

#include "lib/foundation/ovkContext.h"
#include "lib/macros/MacroOptions.h"
#include "platform/core/InternalWarning.h"

namespace {

const QString tempPrefix = QStringLiteral("TempVar_");

bool isName(const QString &Name, const char *Setter)
{
    return Name.compare(QLatin1String(Setter), Qt::CaseInsensitive) == 0;
}

void refuse(const QString &Setter, const QString &Name)
{
    reportInternalWarning(QStringLiteral("Makro ") + Setter + QStringLiteral(": Parameter '") + Name
        + QStringLiteral("' darf nicht aus einem SQL-Text gesetzt werden"));
}

void setGloParam(const QString &Setter, const QString &Name, const QString &Value)
{
    if (!mayWriteGloParam(Name)) {
        refuse(Setter, Name);
        return;
    }
    // Without a context an allowed name sets nothing, and no warning appears.
    if (GlobalContext)
        GlobalContext->SetGloParam(Name, Value);
}

void setTraceParam(const QString &Setter, const QString &Name, const QString &Value)
{
    if (!mayWriteTraceParam(Name)) {
        refuse(Setter, Name);
        return;
    }
    if (GlobalContext)
        GlobalContext->SetTraceParam(Name, Value);
}

} // namespace

bool mayWriteGloParam(const QString &Name)
{
    // The bare prefix is refused too, so SetTempParam with an empty name writes nothing.
    return Name.size() > tempPrefix.size() && Name.startsWith(tempPrefix, Qt::CaseInsensitive);
}

bool mayWriteTraceParam(const QString &Name)
{
    return !Name.isEmpty() && !Name.startsWith(QStringLiteral("Glo"), Qt::CaseInsensitive);
}

bool runSetterMacro(const QString &Name, const QString &Options)
{
    const QString target = positionalOptions(Options).value(0);
    // The value is everything after the first comma: "x, 'a,b'" sets x to a,b without the quotes.
    const QString value = withoutEnclosingQuotes(optionsRest(Options, 1));
    if (isName(Name, "set_glo_var") || isName(Name, "SetTraceParam"))
        setTraceParam(Name, target, value);
    else if (isName(Name, "set_glo_param") || isName(Name, "SetGloParam"))
        setGloParam(Name, target, value);
    else if (isName(Name, "SetTempParam"))
        setGloParam(Name, tempPrefix + target, value);
    else
        return false;
    // True means that the name was a setter, even when the write was refused.
    return true;
}
