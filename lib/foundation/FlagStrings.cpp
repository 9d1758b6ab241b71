/*
 * Converts single flags and reads or writes one in place; positions outside the text read as false
 * and leave it unchanged.
 */
#include "lib/foundation/FlagStrings.h"

QString BoolToFlagStr(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

bool FlagStrToBool(const QString &text)
{
    // Anything but exactly "0" counts as true, even an empty text.
    return text != QLatin1String("0");
}

bool GetFlagAt(const QString &flags, int index)
{
    return index >= 1 && index <= flags.size() && flags.at(index - 1) == QLatin1Char('1');
}

bool SetFlagAt(QString &flags, int index, bool value)
{
    if (index < 1 || index > flags.size())
        return false;
    flags[index - 1] = value ? QLatin1Char('1') : QLatin1Char('0');
    return true;
}
