/*
 * Finds the first argument whose part before "=" matches a switch name and hands back what
 * follows. The short overload only passes on the process's arguments.
 */
#include "lib/foundation/CommandLine.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTokens.h"

#include <QCoreApplication>

bool GetCmdLineParam(const QString &name, QString &value, bool allowInitial, bool lowerValue)
{
    return GetCmdLineParam(QCoreApplication::arguments(), name, value, allowInitial, lowerValue);
}

bool GetCmdLineParam(
    const QStringList &arguments, const QString &name, QString &value, bool allowInitial, bool lowerValue)
{
    // Cleared first, so that a failed search never leaves the caller's old value.
    value.clear();
    if (name.isEmpty())
        return false;
    const QString wanted = strLowerSys(name);
    const QString initial = wanted.left(1);
    for (const QString &argument : arguments) {
        const QString lower = strLowerSys(argument);
        const QString key = getToken(lower, QStringLiteral("="), 1, 1).trimmed();
        if (key.isEmpty())
            return false;
        // With allowInitial, "user" is also found as "u", "/u" or "-u".
        const bool matches = key == wanted || key == QLatin1Char('/') + wanted || key == QLatin1Char('-') + wanted
            || (allowInitial
                && (key == initial || key == QLatin1Char('/') + initial || key == QLatin1Char('-') + initial));
        if (matches) {
            // Matching used the lowered copy; the value keeps its case unless lowerValue is set.
            value = getTokenRest(lowerValue ? lower : argument, QStringLiteral("="), 2);
            return true;
        }
    }
    return false;
}
