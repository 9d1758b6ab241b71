/*
 * Cuts, pads, converts, searches, replaces and compares texts, builds SQL conditions and edits
 * string lists. Plain searching runs through strPosSearch, which the replace, collapse and
 * line-delete routines build on; the searches that respect quotes, brackets or words live
 * elsewhere and are adapted here to a start position by posInRemainder and wordPosInRemainder.
 * Positions are 1-based with 0 for absent, so they are shifted by one wherever they meet a QString
 * index. Three case rules coexist: a to z only (strUpperAZ), the system's (strUpperSys,
 * strLowerSys) and Qt's Unicode folding in the list lookups. No mutable state is shared; results
 * come back as new texts, through reference parameters or by changing the list or text passed in.
 */
#include "lib/foundation/qzvStrings.h"

#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/InternalWarning.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Unlike QString::trimmed, this leaves Unicode spaces such as the no-break space U+00A0 alone, and
// it takes every control character, NUL included.
bool isTrimmed(QChar ch)
{
    return ch.unicode() <= u' ';
}

// Runs an outside search on the text from From on; the trailing "not found" answer of those searches
// (a position not below the length of the remainder) counts as absent.
int posInRemainder(int (*search)(const QString &, const QString &), const QString &sub, const QString &text, int from)
{
    from = qMax(from, 1);
    const QString rest = text.mid(from - 1);
    const int pos = search(rest, sub);
    if (pos <= 0 || pos >= rest.size())
        return 0;
    // Both positions are 1-based, hence the minus one: a hit at 3 in the remainder that starts at
    // 5 is position 7 of the whole text.
    return from + pos - 1;
}

// A whole-word search on the text from From on, counted in the whole text.
int wordPosInRemainder(
    int (*search)(const QString &, const QString &), const QString &word, const QString &text, int from)
{
    from = qMax(from, 1);
    // The word searches take the word first and the text second, the reverse of the outside
    // searches above. Both kinds have the same pointer type, so the compiler does not notice when
    // one is passed to the wrong helper.
    const int pos = search(word, text.mid(from - 1));
    return pos > 0 ? from + pos - 1 : 0;
}

// Find must be one of the searches with a start position that return 0 when the word is absent. An
// empty oldText returns the text unchanged.
QString replaceWords(int (*find)(const QString &, const QString &, int), const QString &text, const QString &oldText,
    const QString &newText)
{
    QString s = text;
    if (oldText.isEmpty())
        return s;
    int pos = find(oldText, s, 1);
    while (pos > 0) {
        s.replace(pos - 1, oldText.size(), newText);
        // The search goes on behind the inserted text, so a newText that contains oldText is not
        // replaced again and the loop ends. With a hit at 4 and a newText of three characters it
        // resumes at 7.
        pos = find(oldText, s, pos + int(newText.size()));
    }
    return s;
}

// An empty sub counts as not contained, because strPosSearch answers 0 for it.
bool containsAZ(const QString &text, const QString &sub)
{
    return strPosSearch(sub, text, 1, true, true) > 0;
}

// Knows small letters only, so the text must be in lower case before it is asked; a capital would
// count as a word break.
bool isCapitalizeWordChar(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || ch == u'ß' || ch == u'ä' || ch == u'ö'
        || ch == u'ü';
}

// Tabs, other control characters and letters outside this set, such as é, fail the test and so
// drop out of the comparison in SameTextNormalized. The blank passes here and is dropped there.
bool isNormalizedChar(QChar ch)
{
    return (ch >= u' ' && ch <= u'~') || ch == u'\r' || ch == u'\n' || QStringView(u"ÄÖÜßäöü").contains(ch);
}

// Gives -1 for a character that is no digit in the base; the letters a to f count for base 16
// only.
int digitValue(QChar ch, int base)
{
    int d = -1;
    if (ch >= u'0' && ch <= u'9')
        d = ch.unicode() - u'0';
    else if (base == 16 && ch >= u'a' && ch <= u'f')
        d = ch.unicode() - u'a' + 10;
    else if (base == 16 && ch >= u'A' && ch <= u'F')
        d = ch.unicode() - u'A' + 10;
    return d;
}

} // namespace

// --- Case -------------------------------------------------------------------------------------------------------

QString strUpperAZ(const QString &text)
{
    QString s = text;
    for (QChar &ch : s) {
        // One character is exchanged for one character, so the length stays and a position found
        // in the upper-case copy is valid in the original. strPosSearch depends on this.
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    }
    return s;
}

bool sameTextAZ(const QString &a, const QString &b)
{
    // Comparing the sizes first saves two upper-case copies for most unequal texts.
    return a.size() == b.size() && strUpperAZ(a) == strUpperAZ(b);
}

int strPosSearch(const QString &sub, const QString &text, int from, bool forward, bool ignoreCase)
{
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    const QString s = ignoreCase ? strUpperAZ(text) : text;
    const QString f = ignoreCase ? strUpperAZ(sub) : sub;
    qsizetype index;
    if (forward) {
        // A start below 1 searches from the beginning, and one behind the end finds nothing.
        index = s.indexOf(f, qMax(from, 1) - 1);
    } else {
        // Needed because lastIndexOf reads a negative start as counted from the end: from 0 would
        // become -1 and search the whole text instead of finding nothing.
        if (from < 1)
            return 0;
        index = s.lastIndexOf(f, qMin<qsizetype>(from - 1, s.size() - 1));
    }
    // Qt's -1 for "not found" becomes 0, and an index becomes a 1-based position.
    return int(index + 1);
}

// --- Trimming and lines -----------------------------------------------------------------------------------------

QString strTrim(const QString &text)
{
    return strTrimRight(strTrimLeft(text));
}

QString strTrimLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isTrimmed(text.at(i)))
        ++i;
    return text.mid(i);
}

QString strTrimRight(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && isTrimmed(text.at(n - 1)))
        --n;
    return text.left(n);
}

QStringList strTextToLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        // Steps onto the LF of a CR LF pair, so that the pair ends one line and not two. "a", CR
        // LF, CR LF, "b" gives three lines, the middle one empty.
        if (end < n && text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// The last line gets a line break too; strTextToLines reads the result back as the same list,
// provided no entry holds a line break itself.
QString strLinesToText(const QStringList &lines)
{
    QString s;
    for (const QString &line : lines)
        s += line + CRLF;
    return s;
}

// --- Texts and numbers ------------------------------------------------------------------------------------------

QString BoolToYesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString Int64ToStr(qint64 value)
{
    return QString::number(value);
}

QString IntToStrPad2(int value)
{
    return strPadLeft(QString::number(value), 2, u'0');
}

QString IntToStrPad3(int value)
{
    return strPadLeft(QString::number(value), 3, u'0');
}

QString IntToStrPad10(int value)
{
    return strPadLeft(QString::number(value), 10, u'0');
}

// The text is first cut to its first len characters, so for a positive len the result has exactly
// that length: with width 2 and pad 0, "7" gives "07" and "123" gives "12".
QString strPadLeft(const QString &text, int len, QChar pad)
{
    const QString s = strLeft(text, len);
    return QString(qMax<qsizetype>(len - s.size(), 0), pad) + s;
}

QString strPadRight(const QString &text, int len, QChar pad)
{
    const QString s = strLeft(text, len);
    return s + QString(qMax<qsizetype>(len - s.size(), 0), pad);
}

QString strPadLeftBlank(const QString &text, int len)
{
    return strPadLeft(text, len, u' ');
}

QString strPadRightBlank(const QString &text, int len)
{
    return strPadRight(text, len, u' ');
}

QString strLeft(const QString &text, int n)
{
    // QString::left returns the whole text for a negative count, so the test is what makes such a
    // count give an empty one. strRight guards against the same.
    return n < 1 ? QString() : text.left(n);
}

QString strRight(const QString &text, int n)
{
    return n < 1 ? QString() : text.right(n);
}

QString strRepeat(const QString &text, int n)
{
    return n < 1 ? QString() : text.repeated(n);
}

// Removes blanks up to the first stop character and copies everything from there on unchanged: "a
// b'c d" with the stop ' gives "ab'c d". A stop that is not exactly one character long is ignored,
// and then all blanks go.
QString strDelBlanks(const QString &text, const QString &stop)
{
    QString s;
    s.reserve(text.size());
    bool stopped = false;
    for (const QChar ch : text) {
        if (!stopped && stop.size() == 1 && ch == stop.at(0))
            stopped = true;
        if (stopped || ch != u' ')
            s += ch;
    }
    return s;
}

// Puts the text in lower case, then raises the first character of each word if it lies in a to z.
// A word that starts with a digit or an umlaut stays as it is, since its next letter is already
// inside the word: "world-wide 3d über" gives "World-Wide 3d über".
QString strCapitalize(const QString &text)
{
    QString s = strLowerSys(text);
    bool inWord = false;
    for (QChar &ch : s) {
        const bool wordChar = isCapitalizeWordChar(ch);
        if (wordChar && !inWord && ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
        inWord = wordChar;
    }
    return s;
}

// Reads leading blanks, a sign, a hexadecimal prefix ($, x or 0x) and then digits. It never raises
// an error: when a character is no digit or the number grows too large, the digits read so far
// give the result, so "12abc" is 12.
int StrToIntSafe(const QString &text)
{
    if (IsEmptyText(text))
        return 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // Hexadecimal texts may use all 32 bits; decimal ones must fit the signed range.
    const quint64 limit = base == 16 ? 0xFFFFFFFFu : quint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    quint64 value = 0;
    bool valid = i < n;
    for (; i < n; ++i) {
        const int d = digitValue(text.at(i), base);
        // The limit is tested before the value is stored, so value never exceeds it, and the
        // 64-bit product cannot overflow for either base.
        if (d < 0 || value * base + d > limit) {
            valid = false;
            break;
        }
        value = value * base + d;
    }
    if (valid) {
        // A hexadecimal text is taken as a 32-bit pattern, so $FFFFFFFF is -1. Decimal values are
        // negated in 64 bits, which lets -2147483648 through although its positive counterpart
        // does not fit an int.
        const qint64 signedValue = base == 16 ? qint64(qint32(quint32(value))) : qint64(value);
        return int(negative ? -signedValue : signedValue);
    }
    if (base == 16)
        return qint32(quint32(value));
    // With a minus sign the limit is one higher, so value can stand at 2147483648 when the loop
    // breaks off. That does not fit an int, and the last digit is dropped: 214748364.
    return int(value > quint64(std::numeric_limits<int>::max()) ? value / 10 : value);
}

// The pattern accepts ASCII digits with a comma and refuses a point, so "1,5" is read and "1.5" or
// "1.234,5" is not. When the pattern does not match, value keeps what it held.
bool germanTextToDouble(const QString &text, double &value)
{
    static const QRegularExpression germanNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?")));
    const QString s = strTrim(text);
    bool ok = false;
    if (germanNumber.match(s).hasMatch())
        value = QString(s).replace(u',', u'.').toDouble(&ok);
    return ok;
}

// A text of another form leaves value untouched, but digits beyond the 64-bit range match the
// pattern and set it to 0 while the result is false. Callers must go by the result, not by value.
bool germanTextToInt64(const QString &text, qint64 &value)
{
    static const QRegularExpression wholeNumber(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString s = strTrim(text);
    bool ok = false;
    if (wholeNumber.match(s).hasMatch())
        value = s.toLongLong(&ok);
    return ok;
}

namespace {

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    // Carries from the right: "129" becomes "130". When every digit is 9 the text grows by one,
    // "99" to "100", which roundDecimal allows for.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

} // namespace

// Rounds on decimal digits instead of the binary value. For 12.345 with two places the 15 digits
// are 123450000000000 with the point after the second; "1234" is kept, the next digit 5 raises it
// to "1235", and the parts are "12" and "35".
void roundDecimal(double value, int decimals, QString &integerPart, QString &fractionPart)
{
    const QString scientific = QString::number(value, 'e', 14);
    const QString mantissa = scientific.section(QLatin1Char('e'), 0, 0).remove(QLatin1Char('.'));
    // The exponent of the scientific form plus one is the number of digits before the point: e+01
    // gives 2. For values below 1 it is zero or negative.
    const int integerDigits = scientific.section(QLatin1Char('e'), 1).toInt() + 1;
    QString digits = mantissa;
    int pointAt = integerDigits;
    if (pointAt <= 0) {
        // Fills in zeros so that one digit stands before the point: 0.05 has the exponent -2,
        // hence pointAt -1, gets two zeros and becomes "005..." with the point after the first
        // digit.
        digits.prepend(QString(1 - pointAt, QLatin1Char('0')));
        pointAt = 1;
    } else if (pointAt > digits.size()) {
        digits.append(QString(pointAt - digits.size(), QLatin1Char('0')));
    }
    // Guarantees that the digit behind the last kept one exists; the rounding test below reads it
    // without checking the length.
    digits.append(QString(decimals + 1, QLatin1Char('0')));
    QString kept = digits.left(pointAt + decimals);
    if (digits.at(pointAt + decimals) >= QLatin1Char('5'))
        kept = incremented(kept);
    // Counted from the right end, so a carry that adds a digit goes to the integer part: 9.99 with
    // one place becomes "100" and splits into "10" and "0".
    const int integerLength = int(kept.size()) - decimals;
    integerPart = kept.left(integerLength);
    fractionPart = kept.mid(integerLength);
    while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
}

QString germanFixedText(double value, int decimals)
{
    // Infinity and NaN have no digits for roundDecimal to split, so Qt's own text for them is
    // returned.
    if (!std::isfinite(value))
        return QString::number(value, 'f', decimals);
    QString integerPart, fractionPart;
    roundDecimal(std::fabs(value), decimals, integerPart, fractionPart);
    QString text = fractionPart.isEmpty() ? integerPart : integerPart + u',' + fractionPart;
    // Looks at the rounded text, not at the value: -0.004 with two places gives "0,00" without a
    // minus.
    const bool zero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0' || c == u','; });
    return value < 0 && !zero ? u'-' + text : text;
}

double StrToFloatSafe(const QString &text)
{
    const QString s = strTrim(text);
    // A blank text and a lone minus sign count as 0; other texts that are no number raise the
    // error below.
    if (s.isEmpty() || s == u"-")
        return 0;
    double value = 0;
    if (!germanTextToDouble(s, value))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return value;
}

// Names are compared in lower case. For the blank the beginning "leer" is enough, while the other
// names must match in full.
QString SeparatorByName(const QString &name)
{
    const QString s = strLowerSys(name);
    if (s.startsWith(u"leer"))
        return QStringLiteral(" ");
    if (s == u"tab")
        return QStringLiteral("\t");
    if (s == u"semikolon")
        return QStringLiteral(";");
    if (s == u"komma")
        return QStringLiteral(",");
    if (s == u"punkt")
        return QStringLiteral(".");
    if (s == u"doppelpunkt")
        return QStringLiteral(":");
    // The export dialog's choice "(kein)": no separator at all.
    if (s == u"(kein)")
        return QString();
    if (s == u"#13#10" || s == u"crlf")
        return CRLF;
    if (s == u"#13" || s == u"cr")
        return QStringLiteral("\r");
    if (s == u"#10" || s == u"lf")
        return QStringLiteral("\n");
    // Returns the name as it was passed in, not the lower-case copy, because here it is the
    // separator itself.
    return name;
}

// Row and column count from 1 and describe the character at the offset. The line break characters
// themselves already report the next row with column 0: in "ab", LF, "cd" the offset 3 is row 2,
// column 0, and 4 is row 2, column 1. An offset outside the text leaves both at 0 and reports a
// warning.
void strOffsetToRowCol(const QString &text, int offset, int &row, int &col)
{
    row = 0;
    col = 0;
    if (offset < 1 || offset > text.size()) {
        reportInternalWarning(QStringLiteral("strOffsetToRowCol: Offset groesser als Stringlaenge: ")
            + QString::number(offset) + CRLF + text);
        return;
    }
    row = 1;
    for (int i = 0; i < offset; ++i) {
        const QChar ch = text.at(i);
        ++col;
        if (ch == u'\r') {
            ++row;
            col = 0;
        } else if (ch == u'\n') {
            // An LF after a CR belongs to that line end; a lone LF ends a line of its own.
            if (i == 0 || text.at(i - 1) != u'\r')
                ++row;
            col = 0;
        }
    }
}

// --- Stripping and quotes ---------------------------------------------------------------------------------------

QString strRemoveLastChar(const QString &text, QChar ch)
{
    return text.endsWith(ch) ? text.chopped(1) : text;
}

QString strEscapeQuotes(const QString &text)
{
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

QString strCRLFToBlank(const QString &text)
{
    return QString(text).replace(CRLF, QStringLiteral(" "));
}

// Replaces CR and LF one by one, so a CR LF pair gives repl twice; strCRLFToBlank turns the pair
// into a single blank and leaves lone CRs and LFs.
QString strReplaceLineBreaks(const QString &text, const QString &repl)
{
    QString s;
    s.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\r' || ch == u'\n')
            s += repl;
        else
            s += ch;
    }
    return s;
}

// Trims first, then takes off one pair of outer quotes; doubled quotes inside stay doubled, so
// this does not undo strEscapeQuotes.
QString strUnquote(const QString &text)
{
    const QString s = strTrim(text);
    if (s.startsWith(u'\'') && s.endsWith(u'\''))
        return s.mid(1, s.size() - 2);
    return s;
}

QString strStripQuotes(const QString &text, const QString &quote, bool checkEnd)
{
    if (!text.startsWith(quote) || (checkEnd && !text.endsWith(quote)))
        return text;
    // Cuts the quote's length off both ends. Without checkEnd the characters at the end go unread,
    // so the caller must know that a closing quote is there. The lower bound of 0 matters for a
    // text that is a single quote: a negative length would make mid return everything that
    // follows.
    return text.mid(quote.size(), qMax<qsizetype>(text.size() - 2 * quote.size(), 0));
}

// Shortens the longer of the two outer quote runs to the length of the shorter: ''a' becomes 'a'.
// A text of nothing but quotes has equal runs and stays.
QString strEvenQuoteRuns(const QString &text, QChar quoteChar)
{
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) == quoteChar)
        ++lead;
    qsizetype trail = 0;
    while (trail < text.size() && text.at(text.size() - 1 - trail) == quoteChar)
        ++trail;
    if (lead > trail)
        return text.mid(lead - trail);
    if (trail > lead)
        return text.chopped(trail - lead);
    return text;
}

// --- Replacing and deleting -------------------------------------------------------------------------------------

QString strReplace(
    const QString &text, const QString &oldText, const QString &newText, bool ignoreCase, bool replaceAll)
{
    if (oldText.isEmpty() || text.isEmpty())
        return text;
    QString result;
    int from = 1;
    bool replaced = false;
    for (;;) {
        // Searches the original text, never the result, so inserted text is not examined and a
        // newText that contains oldText does no harm.
        const int pos = strPosSearch(oldText, text, from, true, ignoreCase);
        // Without replaceAll the second round ends here and copies the rest, even if there is
        // another hit.
        if (pos == 0 || (replaced && !replaceAll)) {
            result += text.mid(from - 1);
            break;
        }
        result += text.mid(from - 1, pos - from) + newText;
        from = pos + int(oldText.size());
        replaced = true;
    }
    return result;
}

QString strReplaceFirst(const QString &text, const QString &oldText, const QString &newText)
{
    return strReplace(text, oldText, newText, true, false);
}

QString strDelete(const QString &text, const QString &sub)
{
    return strReplace(text, sub, QString(), true, true);
}

QString strCollapseDoubles(const QString &text, const QString &s)
{
    if (s.isEmpty())
        return text;
    const QString doubled = s + s;
    QString result = text;
    // One pass does not see doubles that arise from its own replacements: four in a row become
    // two, and the next pass makes them one. Each pass shortens the text, so the loop ends.
    while (containsAZ(result, doubled))
        result = strReplace(result, doubled, s, true, true);
    return result;
}

QString strReplaceWord(const QString &text, const QString &oldText, const QString &newText)
{
    return replaceWords(strPosWordFrom, text, oldText, newText);
}

QString strReplaceWordEx(const QString &text, const QString &oldText, const QString &newText)
{
    return replaceWords(strPosWordExFrom, text, oldText, newText);
}

// With both tags it removes every stretch from a start tag to its end tag, tags included. With an
// end tag only, everything before that tag goes and the tag stays; with a start tag only, the tag
// and everything after it go.
QString strDeleteBetween(const QString &text, const QString &startTag, const QString &endTag, bool plainSearch)
{
    const auto pos = [plainSearch](const QString &sub, const QString &s, int from) {
        return plainSearch ? strPosFrom(sub, s, from, true) : strPosOutsideQuotesFrom(sub, s, from);
    };
    const bool hasStart = !IsEmptyText(startTag);
    const bool hasEnd = !IsEmptyText(endTag);
    if (!hasStart && !hasEnd)
        return text;
    if (!hasStart) {
        const int e = pos(endTag, text, 1);
        return e > 0 ? text.mid(e - 1) : text;
    }
    if (!hasEnd) {
        const int i = pos(startTag, text, 1);
        return i > 0 ? text.left(i - 1) : text;
    }
    QString s = text;
    int i = pos(startTag, s, 1);
    while (i > 0) {
        const int e = pos(endTag, s, i);
        // A start tag without an end tag behind it leaves the rest of the text as it is.
        if (e == 0)
            break;
        // The length covers both tags: in "a<b>c" with i = 2 and e = 4 three characters go,
        // leaving "ac". The next search starts at i again, where the text behind the end tag has
        // moved up.
        s.remove(i - 1, e + endTag.size() - i);
        i = pos(startTag, s, i);
    }
    return s;
}

bool strDeleteLines(QString &text, const QString &contains, const QString &unless)
{
    const bool hasUnless = !IsEmptyText(unless);
    QStringList kept;
    bool deleted = false;
    for (const QString &line : strTextToLines(text)) {
        if (containsAZ(line, contains) && !(hasUnless && containsAZ(line, unless)))
            deleted = true;
        else
            kept.append(line);
    }
    // The text is written back even if no line was deleted, so its line breaks all become CR LF
    // and a final one is lost.
    text = kept.join(CRLF);
    return deleted;
}

// --- Positions --------------------------------------------------------------------------------------------------

int strPosFrom(const QString &sub, const QString &text, int from, bool forward)
{
    return strPosSearch(sub, text, from, forward, false);
}

int strPosOutsideFrom(const QString &sub, const QString &text, int from)
{
    return posInRemainder(strPosOutside, sub, text, from);
}

int strPosOutsideQuotesFrom(const QString &sub, const QString &text, int from)
{
    return posInRemainder(strPosOutsideQuotes, sub, text, from);
}

int strPosOutsideBracketsFrom(const QString &sub, const QString &text, int from)
{
    return posInRemainder(strPosOutsideBrackets, sub, text, from);
}

int strPosWordExFrom(const QString &word, const QString &text, int from)
{
    return wordPosInRemainder(strPosWordEx, word, text, from);
}

int strPosWordFrom(const QString &word, const QString &text, int from)
{
    return wordPosInRemainder(strPosWordOutsideQuotes, word, text, from);
}

// Tests the first character only, for the same four signs that strToLikePattern turns into LIKE
// wildcards.
bool strStartsWithWildcard(const QString &text)
{
    return !IsEmptyText(text) && QStringView(u"#%*?").contains(text.at(0));
}

// Splits at blanks, not at tabs or line breaks, and compares the word with regard to case. Only
// its first occurrence counts; when that is the last item the result is empty.
QString strWordAfter(const QString &text, const QString &word)
{
    const QStringList items = text.split(u' ', Qt::SkipEmptyParts);
    const qsizetype index = items.indexOf(word);
    return index >= 0 && index + 1 < items.size() ? items.at(index + 1) : QString();
}

// --- Comparisons ------------------------------------------------------------------------------------------------

bool SameTextTrim(const QString &a, const QString &b)
{
    const QString ta = strTrim(a);
    const QString tb = strTrim(b);
    if (ta.isEmpty() || tb.isEmpty())
        return ta.isEmpty() && tb.isEmpty();
    return sameTextAZ(ta, tb);
}

// An empty prefix fits every text unless whole is set. The text is cut to the prefix's length
// before both are trimmed, so leading blanks use up that length: "ab" does not fit " ab".
bool SameTextStart(const QString &prefix, const QString &text, bool whole)
{
    if (whole)
        return SameTextTrim(prefix, text);
    if (text.size() < prefix.size())
        return false;
    if (prefix.isEmpty())
        return true;
    return SameTextTrim(prefix, text.left(prefix.size()));
}

// Blanks do not count, so "a b" equals "ab", but a line break between two letters does. Umlauts
// are kept and compared with regard to case, since SameTextTrim folds a to z only.
bool SameTextNormalized(const QString &a, const QString &b)
{
    const auto normalized = [](const QString &text) {
        QString s;
        for (const QChar ch : text) {
            if (isNormalizedChar(ch) && ch != u' ')
                s += ch;
        }
        return s;
    };
    return SameTextTrim(normalized(a), normalized(b));
}

// --- SQL helpers ------------------------------------------------------------------------------------------------

QString strToLikePattern(const QString &text, bool trim)
{
    QString s;
    bool inRun = false;
    for (const QChar ch : text) {
        const bool wildcard = ch == u'#' || ch == u'%' || ch == u'*';
        if (wildcard) {
            // A run of these signs gives one percent sign, as several in a row would match nothing
            // more: "a*#b?" becomes "a%b_".
            if (!inRun)
                s += u'%';
        } else {
            s += ch == u'?' ? QChar(u'_') : ch;
        }
        inRun = wildcard;
    }
    return trim ? strTrim(s) : s;
}

QString AddWhereCond(const QString &cond1, const QString &cond2, bool bracket)
{
    if (IsEmptyText(cond2))
        return cond1;
    if (IsEmptyText(cond1))
        return cond2;
    // Brackets are needed as soon as a condition contains an "or", because "and" binds tighter:
    // "a=1 or b=2" joined plainly with "c=3" would mean a=1 or (b=2 and c=3).
    if (bracket)
        return u'(' + cond1 + QStringLiteral(") ") + CRLF + QStringLiteral(" and (") + cond2 + u')';
    return cond1 + CRLF + QStringLiteral(" and ") + cond2;
}

// The field enters the condition as SQL text, so it can also be an expression; the value becomes a
// quoted literal. With upper, the database raises the field and strUpperSys raises the value here.
QString MakeWhereEquals(const QString &field, const QString &value, bool upper)
{
    if (IsEmptyText(field))
        return QString();
    if (upper)
        return QStringLiteral("( upper(") + field + QStringLiteral(") = ") + sqlQuoted(strUpperSys(value)) + u')';
    return QStringLiteral("( ") + field + QStringLiteral(" = ") + sqlQuoted(value) + u')';
}

// --- String lists -----------------------------------------------------------------------------------------------

// A list mostly holds the text asked for as it is asked: that one is found without folding the case of each
// character.
int StringsIndexOf(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Qt's comparison folds all letters, so "Ä" equals "ä" here, unlike in sameTextAZ.
        if (list.at(i) == text || list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString StringsJoin(const QStringList &strings, const QString &sep)
{
    return strings.join(sep);
}

bool StringsAddUnique(QStringList *strings, const QString &text, bool allowEmpty, bool allowDup)
{
    // The null test must come first, since the duplicate test dereferences the pointer.
    if (!strings || (!allowEmpty && IsEmptyText(text)) || (!allowDup && StringsIndexOf(*strings, text) >= 0))
        return false;
    strings->append(text);
    return true;
}

bool StringsContains(const QStringList *strings, const QString &text)
{
    return strings && StringsIndexOf(*strings, text) >= 0;
}

void StringsTrim(QStringList &list)
{
    for (QString &s : list)
        s = strTrim(s);
}

void StringsUpper(QStringList &list)
{
    for (QString &s : list)
        s = strUpperSys(s);
}

// Removes from list what also occurs in list2. With trim the entries of list stay trimmed
// afterwards, while list2 is only trimmed in a copy. The result tells whether anything is left,
// not whether something was removed.
bool StringsExcept(QStringList &list, const QStringList &list2, bool trim)
{
    QStringList other = list2;
    if (trim) {
        StringsTrim(list);
        StringsTrim(other);
    }
    list.removeIf([&other](const QString &s) { return StringsIndexOf(other, s) >= 0; });
    return !list.isEmpty();
}

int StringsMaxLength(const QStringList &list)
{
    qsizetype longest = 0;
    for (const QString &s : list)
        longest = qMax(longest, s.size());
    return int(longest);
}

// Tries the whole text first, then ever shorter beginnings, so the longest match wins: "abcd"
// finds "abc" before "ab". The whole text is looked up even if it is shorter than minLen; with a
// minLen of 0 or less an empty entry can match at last.
int StringsIndexOfPrefix(const QStringList &list, const QString &text, int minLen)
{
    int index = StringsIndexOf(list, text);
    for (int len = int(text.size()) - 1; index < 0 && len >= minLen && len >= 0; --len)
        index = StringsIndexOf(list, text.left(len));
    return index;
}

// With a replacement, lines that start with the tag are replaced whole and the others stay.
// Without one, blank and marked lines are removed, and unless keepTail is set a tag further along
// cuts the line off there: "x -- y" becomes "x " for "--". The result tells whether anything
// changed.
bool StringsStripMarkedLines(QStringList &list, const QString &tag, const QString &replacement, bool keepTail)
{
    const bool replace = !IsEmptyText(replacement);
    // A tag of ASCII signs only ("--") is found as it is written: no other character folds to one of them.
    const Qt::CaseSensitivity tagCase
        = std::all_of(tag.cbegin(), tag.cend(), [](QChar ch) { return ch.unicode() < 0x80 && !ch.isLetter(); })
        ? Qt::CaseSensitive
        : Qt::CaseInsensitive;
    const auto isMarked
        = [&tag](const QString &line) { return !tag.isEmpty() && sameTextAZ(strTrim(line).left(tag.size()), tag); };
    bool changed = false;
    // Runs backwards so that removeAt shifts only lines that were already handled.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString line = list.at(i);
        if (replace) {
            if (isMarked(line)) {
                list[i] = replacement;
                changed = true;
            }
        } else if (IsEmptyText(line) || isMarked(line)) {
            list.removeAt(i);
            changed = true;
        } else if (!keepTail && !tag.isEmpty() && line.contains(tag, tagCase)) {
            // The outside search finds no more than the plain one.
            const int pos = strPosOutsideQuotesFrom(tag, line, 1);
            if (pos > 0) {
                list[i] = line.left(pos - 1);
                changed = true;
            }
        }
    }
    return changed;
}

// Only CR LF ends the first line; a lone CR or LF stays inside it. A text that begins with CR LF
// gives an empty result.
QString strFirstLine(const QString &text)
{
    const int end = int(text.indexOf(QLatin1String("\r\n")));
    return (end < 0 ? text : text.left(end)).trimmed();
}
