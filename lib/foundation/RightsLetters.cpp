/*
 * Intersects two strings of rights letters, and joins letters with a separator for display or
 * lists.
 */
#include "lib/foundation/RightsLetters.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

QString strIntersectChars(const QString &a, const QString &b)
{
    if (a == u"%")
        return b;
    if (b == u"%")
        return a;
    if (IsEmptyText(a) || IsEmptyText(b))
        return QString();
    // Both sides pass through strUpperAZ before comparison; the result keeps the spelling, order
    // and duplicates of a.
    const QString upperB = strUpperAZ(b);
    QString result;
    for (const QChar ch : a) {
        if (upperB.contains(strUpperAZ(QString(ch))))
            result += ch;
    }
    return result;
}

QString joinedLetters(const QString &letters, const QString &sep)
{
    QString result;
    for (const QChar c : letters) {
        if (!result.isEmpty())
            result += sep;
        result += c;
    }
    return result;
}
