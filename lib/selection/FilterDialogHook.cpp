/*
 * Keeps the one installed filter dialog function, and reads and writes "Name=Value" lines in a
 * string list.
 */
#include "lib/selection/FilterDialogHook.h"

namespace {

TFilterDialogFunction installed = nullptr;

qsizetype lineOf(const QStringList &List, const QString &Name)
{
    // The "=" belongs to the prefix, so "Ort" does not match "Ortsteil=5".
    const QString prefix = Name + u'=';
    for (qsizetype i = 0; i < List.size(); ++i) {
        if (List.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

// Returns the replaced function so that the caller can put it back later; null uninstalls.
TFilterDialogFunction installFilterDialogFunction(TFilterDialogFunction Function)
{
    const TFilterDialogFunction previous = installed;
    installed = Function;
    return previous;
}

TFilterDialogFunction filterDialogFunction()
{
    return installed;
}

QString nameValueOf(const QStringList &List, const QString &Name)
{
    const qsizetype line = lineOf(List, Name);
    // A missing name and an empty value both give an empty string.
    return line < 0 ? QString() : List.at(line).mid(Name.size() + 1);
}

void setNameValue(QStringList &List, const QString &Name, const QString &Value)
{
    const qsizetype line = lineOf(List, Name);
    if (line < 0)
        List << Name + u'=' + Value;
    else
        List[line] = Name + u'=' + Value;
}
