/*
 * Finds where a dollar-quoted body ends by searching for its exact opening delimiter again.
 */
#include "platform/core/DollarQuote.h"

bool isIdentifierChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'$';
}

qsizetype dollarQuoteEnd(const QString &text, qsizetype i)
{
    const qsizetype length = text.size();
    if (text.at(i) != u'$' || (i > 0 && isIdentifierChar(text.at(i - 1))))
        return -1;
    qsizetype j = i + 1;
    if (j < length && (text.at(j).isLetter() || text.at(j) == u'_')) {
        while (j < length && (text.at(j).isLetterOrNumber() || text.at(j) == u'_'))
            ++j;
    }
    if (j >= length || text.at(j) != u'$')
        return -1;
    // For "$a$x$a$" at index 0 the delimiter is "$a$", found again at 4, so the result is 7.
    const QString delimiter = text.mid(i, j - i + 1);
    const qsizetype close = text.indexOf(delimiter, j + 1);
    return close < 0 ? length : close + delimiter.size();
}
