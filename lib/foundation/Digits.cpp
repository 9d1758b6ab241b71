/*
 * Tests and extracts the ASCII digits 0 to 9; digits of other scripts do not count. StrDigitsToInt
 * builds on strDigits.
 */
#include "lib/foundation/Digits.h"

#include "lib/foundation/qzvStrings.h"

bool strIsNumber(const QString &text, int len, bool allowSign, bool allowComma)
{
    // A len of 0 or less accepts any length; an allowed sign counts towards it.
    if (text.isEmpty() || (len > 0 && text.size() != len))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        const bool sign = allowSign && i == 0 && (c == u'+' || c == u'-');
        const bool comma = allowComma && c == u',';
        if (!digit && !sign && !comma)
            return false;
    }
    return true;
}

QString strDigits(const QString &text, bool stopAtNonDigit)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (stopAtNonDigit)
            break;
    }
    return digits;
}

int StrDigitsToInt(const QString &text)
{
    // Signs and separators are dropped: "-1.234" becomes "1234".
    return StrToIntSafe(strDigits(text, false));
}
