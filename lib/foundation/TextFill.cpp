/*
 * Pads texts to a width with a repeated fill, never shortening them, and tests whether a trimmed
 * text is an integer.
 */
#include "lib/foundation/TextFill.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

#include <limits>

QString strFillLeft(const QString &text, int width, const QString &fill)
{
    const int missing = width - int(text.size());
    if (missing <= 0 || fill.isEmpty())
        return text;
    // One repeat beyond the whole division covers the remainder and left() cuts the excess: 5
    // missing with a two-character fill gives 3 repeats, 6 characters, cut to 5.
    return strRepeat(fill, missing / int(fill.size()) + 1).left(missing) + text;
}

QString strFillRight(const QString &text, int width, const QString &fill)
{
    const int missing = width - int(text.size());
    if (missing <= 0 || fill.isEmpty())
        return text;
    return text + strRepeat(fill, missing / int(fill.size()) + 1).left(missing);
}

bool strIsInteger(const QString &text, bool checkRange)
{
    const QString s = strTrim(text);
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        const bool sign = i == 0 && (ch == u'+' || ch == u'-');
        if (!sign && (ch < u'0' || ch > u'9'))
            return false;
    }
    if (!checkRange)
        return true;
    // The digits are already checked, so toInt fails here on range: 2147483648 does not fit.
    bool ok = false;
    s.toInt(&ok);
    return ok;
}
