/*
 * Splits texts into tokens at a separator, and reads, replaces or counts tokens by their 1-based
 * number. Most plain token functions go through tokens(), which calls strSplit with trimming on
 * and duplicates kept, so their numbering agrees; getTokenRest walks the text itself.
 * strSplitOutside and the getTokenOutside functions find separators with the outside searches
 * instead. getTokenEx is a separate character loop for import lines with quoted fields. Lists,
 * words at a cursor position and the unquoting of items build on the same splitting.
 */
#include "lib/foundation/qzvTokens.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/InternalWarning.h"

#include <algorithm>
#include <climits>

namespace {

const QString kSemi = QStringLiteral(";");

// A separator of blanks only: empty items drop out and the rest behind it is trimmed.
bool isBlankSeparator(const QString &sep)
{
    // True for several blanks too, but not for tabs.
    return !sep.isEmpty() && sep.count(u' ') == sep.size();
}

QStringList tokens(const QString &text, const QString &sep)
{
    QStringList items;
    // Duplicates must stay, otherwise the token numbers would shift.
    strSplit(&items, text, sep, true, true);
    return items;
}

QString tokenOutside(
    const QString &text, const QString &sep, int n, int (*search)(const QString &, const QString &, int))
{
    if (n < 1)
        return QString();
    QString rest = text;
    for (int item = 1;; ++item) {
        // Searches just the rest, from its start, so every round deals with the first item still
        // left.
        const int at = search(sep, rest, 1);
        // Checked before the missing separator, so that the last item, which has none behind it,
        // is still returned.
        if (item == n)
            return strTrim(at > 0 ? rest.left(at - 1) : rest);
        if (at <= 0)
            return QString();
        rest = rest.mid(at - 1 + sep.size());
        // A run of blanks thus works as one separator: "a   b" has b as its second item.
        if (sep == QLatin1String(" "))
            rest = strTrim(rest);
    }
}

} // namespace

int strSplit(QStringList *strings, const QString &text, const QString &sep, bool trim, bool allowDup)
{
    if (!strings)
        return 0;
    // The list is emptied before the text is read, so text must not be a reference to one of its
    // own items.
    strings->clear();
    if (text.isEmpty())
        return 0;
    const bool dropEmpty = isBlankSeparator(sep);
    // The order matters: an item is trimmed first, then tested for emptiness and for duplicates.
    // "a  b" split at a blank gives two items, "a;;b" split at ";" gives three with an empty one
    // in the middle.
    const auto add = [&](const QString &raw) {
        const QString item = trim ? strTrim(raw) : raw;
        if (dropEmpty && IsEmptyText(item))
            return;
        if (!allowDup && StringsIndexOf(*strings, item) >= 0)
            return;
        strings->append(item);
    };
    // An empty separator would be found again and again at the same index, and the loop below
    // would never end.
    if (sep.isEmpty()) {
        add(text);
        return int(strings->size());
    }
    // The separator is found in either case of a to z; both texts have the same length in upper case.
    const QString upperText = strUpperAZ(text);
    const QString upperSep = strUpperAZ(sep);
    qsizetype from = 0;
    for (qsizetype at = upperText.indexOf(upperSep); at >= 0; at = upperText.indexOf(upperSep, from)) {
        // Found in the upper-case copy but cut from the original, so the items keep their case.
        add(text.mid(from, at - from));
        from = at + sep.size();
    }
    // The part behind the last separator is an item even if empty: "a;" split at ";" gives "a" and
    // "".
    add(text.mid(from));
    return int(strings->size());
}

int getTokenCount(const QString &text, const QString &sep)
{
    return int(tokens(text, sep).size());
}

int getTokenCountSemi(const QString &text)
{
    return getTokenCount(text, kSemi);
}

QString getToken(const QString &text, const QString &sep, int n, int count)
{
    const QStringList items = tokens(text, sep);
    if (n < 1 || n > items.size())
        return QString();
    // The first item is taken whatever count says; only further ones depend on it.
    QString result = items.at(n - 1);
    // For "a;b;c;d" with n 2 and count 2 the result starts with "b", i runs from 2 to below 3, and
    // "b;c" comes out. Widening n keeps a very large count from overflowing int.
    for (qsizetype i = n; i < items.size() && i < qsizetype(n) - 1 + count; ++i)
        result += sep + items.at(i);
    return result;
}

QString getTokenSemi(const QString &text, int n, int count)
{
    return getToken(text, kSemi, n, count);
}

QString getTokenSTX(const QString &text, int n)
{
    return getToken(text, QString(QChar(2)), n, 1);
}

QString getLastToken(const QString &text, const QString &sep)
{
    const QStringList items = tokens(text, sep);
    return items.isEmpty() ? QString() : items.last();
}

QString strRemoveLastToken(const QString &text, const QString &sep)
{
    if (IsEmptyText(text))
        return text;
    const QStringList items = tokens(text, sep);
    // A single token leaves nothing, so "a" becomes "", whereas a blank text comes back unchanged
    // above.
    if (items.size() < 2)
        return QString();
    return text.left(text.size() - sep.size() - items.last().size());
}

int getTokenIndex(const QString &item, const QString &text, const QString &sep)
{
    return StringsIndexOf(tokens(text, sep), item) + 1;
}

QString setToken(const QString &text, const QString &sep, int n, const QString &value)
{
    if (n < 1)
        return QString();
    QStringList items = tokens(text, sep);
    // Missing items are filled up with empty ones: writing "x" as token 3 of "a" makes the items
    // "a", "" and "x".
    if (items.size() < n)
        StringsSetCount(items, n);
    items[n - 1] = value;
    return StringsJoin(items, sep);
}

QString getTokenRest(const QString &text, const QString &sep, int n)
{
    // A text without the separator gives "" even for n = 1. The separator must match in exact case
    // here, unlike in strSplit.
    if (n < 1 || sep.isEmpty() || !text.contains(sep))
        return QString();
    QString rest = text;
    // Each round cuts off one token with its separator: "a;b;c" with n 2 gives "b;c", and n 1
    // returns the text as it is.
    for (int i = 1; i < n; ++i) {
        const qsizetype at = rest.indexOf(sep);
        if (at < 0)
            return QString();
        rest = rest.mid(at + sep.size());
        if (isBlankSeparator(sep))
            rest = strTrim(rest);
    }
    return rest;
}

QString getTokenRestSemi(const QString &text, int n)
{
    return getTokenRest(text, kSemi, n);
}

void StringsSetCount(QStringList &strings, int n)
{
    // A negative count empties the list.
    const qsizetype count = qMax(n, 0);
    if (strings.size() > count)
        strings.erase(strings.begin() + count, strings.end());
    while (strings.size() < count)
        strings.append(QString());
}

int strSplitOutside(QStringList *strings, const QString &text, const QString &sepChars, bool skipQuotedBrackets)
{
    if (!strings)
        return 0;
    strings->clear();
    if (text.isEmpty())
        return 0;
    const bool trimItems = isBlankSeparator(sepChars);
    const bool trimRest = sepChars == QLatin1String(" ");
    QString rest = text;
    // Each character of sepChars separates on its own. A cut is made only outside literals and
    // brackets, so the search can start afresh on the rest.
    for (int at = strPosCharOutside(sepChars, rest, skipQuotedBrackets); at > 0;
         at = strPosCharOutside(sepChars, rest, skipQuotedBrackets)) {
        const QString item = rest.left(at - 1);
        strings->append(trimItems ? strTrim(item) : item);
        // Position at is 1-based, so mid(at) drops exactly the one separator character.
        rest = rest.mid(at);
        if (trimRest)
            rest = strTrim(rest);
    }
    // Appended even when empty, so a final separator adds an item. This last item is always
    // trimmed, the earlier ones only with a separator of blanks.
    strings->append(strTrim(rest));
    return int(strings->size());
}

QString getTokenOutside(const QString &text, const QString &sep, int n)
{
    return tokenOutside(text, sep, n, strPosOutsideFrom);
}

QString getTokenOutsideBrackets(const QString &text, const QString &sep, int n)
{
    return tokenOutside(text, sep, n, strPosOutsideBracketsFrom);
}

int getTokenEx(QStringList &list, const QString &line, const QString &fieldSep, const QString &textSep, bool doubled)
{
    // Both checks come before the list is cleared, so with a negative result it still holds its
    // old content.
    if (fieldSep.size() != 1) {
        reportInternalWarning(QStringLiteral("Import : getTokenEx - einstelligen Feld-Trenner erwartet"));
        return -1;
    }
    if (textSep.size() != 1) {
        reportInternalWarning(QStringLiteral("Import : getTokenEx - einstelligen Text-Trenner erwartet"));
        return -2;
    }
    list.clear();
    if (line.isEmpty())
        return 0;
    const QChar fs = fieldSep.at(0);
    const QChar ts = textSep.at(0);
    const qsizetype length = line.size();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = line.at(i);
        const bool last = i == length - 1;
        // Inside a quoted field the separator is ordinary text: with ; and " the line "a;b";c
        // gives a;b and c.
        if (!quoted && ch == fs) {
            list.append(field);
            field.clear();
        } else if (ch != ts) {
            field += ch;
        } else if (!quoted) {
            // A qualifier opens a quoted field only at its start (blanks before it are dropped).
            if (field.count(u' ') == field.size()) {
                field.clear();
                quoted = true;
            } else {
                field += ch;
            }
        } else if (doubled && !last && line.at(i + 1) == ts) {
            // Two qualifiers give one and the second is skipped, so "a""b" becomes a"b. Without
            // doubled both are kept as content.
            field += ts;
            ++i;
        } else if (last || line.at(i + 1) == fs) {
            // A qualifier closes the field only directly before a separator or at the end of the
            // line; elsewhere it is content, as in "a"b", which gives a"b.
            quoted = false;
        } else {
            field += ch;
        }
    }
    // The open field: empty behind a final field separator.
    list.append(field);
    return int(list.size());
}

QString strFirstChar(const QString &text)
{
    return text.left(1);
}

QString strCopyFrom(const QString &text, int from)
{
    return strCopy(text, from, INT_MAX);
}

bool strInList(const QString &text, const QString &list)
{
    QStringList items;
    strSplit(&items, list, QStringLiteral(";"), true, true);
    // The list items are trimmed, the text is compared as passed. An empty list gives false.
    return std::any_of(items.cbegin(), items.cend(), [&](const QString &item) { return sameTextAZ(text, item); });
}

bool strInListCmp(const QString &value, const QString &list, const QString &op)
{
    QStringList items;
    strSplit(&items, list, QStringLiteral(";"), true, true);
    const QString v = strLowerSys(value);
    return std::any_of(items.cbegin(), items.cend(), [&](const QString &item) {
        // Compares as text, not as numbers: "10" comes before "9".
        const int order = QString::compare(v, strLowerSys(item), Qt::CaseSensitive);
        if (op == QLatin1String(">="))
            return order >= 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        // An operator other than >= and <= is treated as equality. One matching item is enough for
        // true.
        return order == 0;
    });
}

QString strWordAtLineCol(const QString &text, const QString &lineCol)
{
    if (IsEmptyText(lineCol))
        return QString();
    // lineCol holds line and column separated by a semicolon, both counted from 1.
    const int line = StrToIntSafe(getTokenSemi(lineCol, 1, 1));
    const int column = StrToIntSafe(getTokenSemi(lineCol, 2, 1));
    const QStringList lines = strTextToLines(text);
    if (line < 1 || line > lines.size())
        return QString();
    const QString &row = lines.at(line - 1);
    // The column must lie on a word character; directly behind a word the result is empty.
    if (column < 1 || column > row.size() || !IsWordChar(row.at(column - 1)))
        return QString();
    // begin is the index of the first character and end the one behind the last. In "ab cd" column
    // 4 starts with 3 and 4, end grows to 5, and "cd" is cut out.
    qsizetype begin = column - 1;
    while (begin > 0 && IsWordChar(row.at(begin - 1)))
        --begin;
    qsizetype end = column;
    while (end < row.size() && IsWordChar(row.at(end)))
        ++end;
    return row.mid(begin, end - begin);
}

QString strUnquoteItems(const QString &text, QChar quoteChar, const QString &sep)
{
    QStringList items;
    // The split comes before the unquoting, so a separator inside quotes divides an item too.
    strSplit(&items, text, sep, true, true);
    for (QString &item : items)
        item = strStripQuotes(strEvenQuoteRuns(item, quoteChar), QString(quoteChar), false);
    return items.join(sep);
}
