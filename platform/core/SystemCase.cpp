#include "platform/core/SystemCase.h"

QString strUpperSys(const QString &text)
{
    QString s = text;
    for (QChar &ch : s)
        ch = ch.toUpper();
    return s;
}

QString strLowerSys(const QString &text)
{
    QString s = text;
    for (QChar &ch : s)
        ch = ch.toLower();
    return s;
}
