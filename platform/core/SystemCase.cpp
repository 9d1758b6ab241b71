/*
 * Changes case one character at a time, which keeps a text's length, and searches for an ASCII
 * needle without making a folded copy of the text. The search folds text and needle with separate
 * helpers, since only the text can hold characters beyond ASCII that fold into it.
 */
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

namespace {

// The case-folded form of a character where it is an ASCII one; any other character can match no ASCII needle.
char16_t foldedAscii(char16_t ch)
{
    if (ch >= u'A' && ch <= u'Z')
        return char16_t(ch + (u'a' - u'A'));
    // This and the Kelvin sign below are the only characters beyond ASCII whose simple case
    // folding is an ASCII letter.
    if (ch == u'\u017F')
        return u's';
    if (ch == u'\u212A')
        return u'k';
    return ch;
}

char16_t lowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char16_t(ch + ('a' - 'A')) : char16_t(static_cast<unsigned char>(ch));
}

} // namespace

bool containsAsciiCaseless(QStringView text, QLatin1StringView needle)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return true;
    const char *chars = needle.data();
    const char16_t first = lowerAscii(chars[0]);
    // The bound keeps text[at + i] inside the text; a needle longer than the text gets no round.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        if (foldedAscii(text[at].unicode()) != first)
            continue;
        qsizetype i = 1;
        while (i < n && foldedAscii(text[at + i].unicode()) == lowerAscii(chars[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
