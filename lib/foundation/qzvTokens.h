#pragma once

// Tokens: items of texts such as ";"-lists, "="-lines and delimited import lines. Items and positions are
// 1-based. The separator is found without regard to the case of a to z; with Trim every item is trimmed;
// empty items stay unless the separator consists of blanks only (so runs of blanks separate once).

#include <QString>
#include <QStringList>

// Clears Strings and fills it with the items; returns their number (0 without a list).
int strSplit(QStringList *strings, const QString &text, const QString &sep, bool trim, bool allowDup);
int getTokenCount(const QString &text, const QString &sep);
int getTokenCountSemi(const QString &text);
// Item N; for Count above 1 followed by up to Count - 1 further items, each preceded by Sep.
QString getToken(const QString &text, const QString &sep, int n, int count = 1);
QString getTokenSemi(const QString &text, int n, int count = 1);
// Item N of a text separated by the character 2.
QString getTokenSTX(const QString &text, int n);
QString getLastToken(const QString &text, const QString &sep);
QString strRemoveLastToken(const QString &text, const QString &sep);
// 1-based position of Item among the items, compared without regard to case; 0 when absent.
int getTokenIndex(const QString &item, const QString &text, const QString &sep);
QString setToken(const QString &text, const QString &sep, int n, const QString &value);
// The text behind the (N-1)-th separator (found with regard to case); "" when Text has no separator at all.
QString getTokenRest(const QString &text, const QString &sep, int n);
QString getTokenRestSemi(const QString &text, int n);
void StringsSetCount(QStringList &strings, int n);
// Splits at every character of SepChars that stands outside brackets and quotes.
int strSplitOutside(QStringList *strings, const QString &text, const QString &sepChars, bool skipQuotedBrackets);
// Item N when Text is split at Sep outside brackets and quotes, or outside brackets only.
QString getTokenOutside(const QString &text, const QString &sep, int n);
QString getTokenOutsideBrackets(const QString &text, const QString &sep, int n);
// Splits one delimited line with a text qualifier into List; returns the number of fields, -1 when FieldSep
// and -2 when TextSep is not exactly one character (List is then left alone).
int getTokenEx(QStringList &list, const QString &line, const QString &fieldSep, const QString &textSep, bool doubled);
QString strFirstChar(const QString &text);
QString strCopyFrom(const QString &text, int from);
// Whether Text is one of the ";"-separated items of List.
bool strInList(const QString &text, const QString &list);
// Op ">=": Value is at least one item; "<=": at most one item; otherwise equal to one item.
bool strInListCmp(const QString &value, const QString &list, const QString &op);
// The word at "line;column" (both 1-based) of a multi-line text; "" when there is no word there.
QString strWordAtLineCol(const QString &text, const QString &lineCol);
QString strUnquoteItems(const QString &text, QChar quoteChar, const QString &sep);
