/*
 * Compares two access levels and answers the level and description queries with fixed values,
 * whatever the arguments.
 */
#include "lib/source/AccessLevels.h"

bool isLowerLevel(int a, int b)
{
    // (3, -1) and (2, 5) give true; (-1, 2) and (4, 4) give false.
    return (b <= 0 && a > b) || (a > 0 && a < b);
}

int getFBAccessLevel(const QString &Letters, const QString &D0101_ID)
{
    Q_UNUSED(Letters);
    Q_UNUSED(D0101_ID);
    return -1;
}

int getZBAccessLevel(const QString &Code)
{
    Q_UNUSED(Code);
    return -1;
}

QString getFBAccessText(const QString &Letters)
{
    Q_UNUSED(Letters);
    return QString();
}

QString getZBAccessText(const QString &Code)
{
    Q_UNUSED(Code);
    return QString();
}
