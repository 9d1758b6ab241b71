/*
 * Ends each value with the character 2, so even one alone stays whole.
 */
#include "lib/source/BoundValues.h"

QString boundValues(const QStringList &Values)
{
    const QChar separator(2);
    QString text;
    for (const QString &value : Values)
        text += QString(value).remove(separator) + separator;
    return text;
}
