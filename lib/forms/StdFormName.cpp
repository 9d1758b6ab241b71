/*
 * Finds a form's base name by cutting a trailing instance number, so "Orders_12" gives "Orders".
 */
#include "lib/forms/StdFormName.h"

namespace {

bool isInstanceNumber(const QString &Suffix)
{
    // Numbers start without a zero, so "Orders_0" and "Orders_01" stay whole.
    if (Suffix.isEmpty() || Suffix.startsWith(u'0'))
        return false;
    for (const QChar c : Suffix) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

QString stdFormName(const QString &ComponentName, const QString &ClassName)
{
    // Comes first so that a class whose own name ends in a number, such as "TPlan_2", keeps it.
    if (ComponentName.trimmed().compare(ClassName.mid(1).trimmed(), Qt::CaseInsensitive) == 0)
        return ComponentName;
    const qsizetype underscore = ComponentName.lastIndexOf(u'_');
    if (underscore > 0 && isInstanceNumber(ComponentName.mid(underscore + 1)))
        return ComponentName.left(underscore);
    return ComponentName;
}
