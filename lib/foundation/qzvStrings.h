#pragma once

// String utilities of qzvLib: filling and cutting, prefix and suffix stripping (PrefixSuffix.h, included here),
// replacing and deleting, quotes, SQL condition building, comparisons and helpers on string lists.
// Positions are 1-based character positions; "ignoring case" means the upper case of a to z only,
// unless a function says otherwise.

#include "lib/foundation/PrefixSuffix.h"
#include "platform/core/SystemCase.h"

#include <QString>
#include <QStringList>

// --- Case -------------------------------------------------------------------------------------------------------

// Upper case of the letters a to z only; every other character stays.
QString strUpperAZ(const QString &text);
// Equality when the letters a to z are compared without regard to case.
bool sameTextAZ(const QString &a, const QString &b);
// The position search with a start position: forward finds the first occurrence that starts at or after
// From, backward the last one that starts at or before From; case-sensitive or ignoring the case of a to z.
// 0 when absent or when Sub is empty.
int strPosSearch(const QString &sub, const QString &text, int from, bool forward, bool ignoreCase);

// Trimming as the class library does it: blanks and control characters (everything up to the blank).
QString strTrim(const QString &text);
QString strTrimLeft(const QString &text);
QString strTrimRight(const QString &text);
// The class library's string-list text: lines end at CR LF, CR or LF; a final line break adds no line.
QStringList strTextToLines(const QString &text);
// Every line followed by CR LF.
QString strLinesToText(const QStringList &lines);

// --- Texts and numbers ------------------------------------------------------------------------------------------

QString BoolToYesNo(bool value);
QString Int64ToStr(qint64 value);
QString IntToStrPad2(int value);
QString IntToStrPad3(int value);
QString IntToStrPad10(int value);
QString strPadLeft(const QString &text, int len, QChar pad);
QString strPadRight(const QString &text, int len, QChar pad);
QString strPadLeftBlank(const QString &text, int len);
QString strPadRightBlank(const QString &text, int len);
QString strLeft(const QString &text, int n);
QString strRight(const QString &text, int n);
QString strRepeat(const QString &text, int n);
QString strDelBlanks(const QString &text, const QString &stop = QString());
QString strCapitalize(const QString &text);
int StrToIntSafe(const QString &text);
// Raises EConvertError for a text that is no number in the German form (decimal comma).
double StrToFloatSafe(const QString &text);
// A number in the German form (sign, digits with a decimal comma, exponent; no thousands separators), read without
// the process locale; false for any other text, a blank one included.
bool germanTextToDouble(const QString &text, double &value);
// A whole number with an optional sign that fits 64 bits; false for any other text, a blank one included.
bool germanTextToInt64(const QString &text, qint64 &value);
// The digits of a finite value that is not negative, rounded to Decimals places as the class library rounds: its 15
// significant digits, half away from zero (12.345 gives 12.35, although the double lies just below it).
void roundDecimal(double value, int decimals, QString &integerPart, QString &fractionPart);
// The number with Decimals places after a decimal comma, rounded as roundDecimal rounds, without thousands
// separators; no minus before a value that rounds to zero.
QString germanFixedText(double value, int decimals);
// The separator a name stands for ("Semikolon", "Tab", "CrLf", "#13#10", ...; "(kein)" none); another name is
// its own separator.
QString SeparatorByName(const QString &name);
// A line ends at CR LF, at a lone CR and at a lone LF.
void strOffsetToRowCol(const QString &text, int offset, int &row, int &col);

// --- Stripping and quotes ---------------------------------------------------------------------------------------

QString strRemoveLastChar(const QString &text, QChar ch);
QString strEscapeQuotes(const QString &text);
QString strCRLFToBlank(const QString &text);
QString strReplaceLineBreaks(const QString &text, const QString &repl);
QString strUnquote(const QString &text);
QString strStripQuotes(const QString &text, const QString &quote, bool checkEnd);
QString strEvenQuoteRuns(const QString &text, QChar quoteChar);

// --- Replacing and deleting -------------------------------------------------------------------------------------

QString strReplace(
    const QString &text, const QString &oldText, const QString &newText, bool ignoreCase, bool replaceAll);
QString strReplaceFirst(const QString &text, const QString &oldText, const QString &newText);
QString strDelete(const QString &text, const QString &sub);
QString strCollapseDoubles(const QString &text, const QString &s);
QString strReplaceWord(const QString &text, const QString &oldText, const QString &newText);
QString strReplaceWordEx(const QString &text, const QString &oldText, const QString &newText);
QString strDeleteBetween(const QString &text, const QString &startTag, const QString &endTag, bool plainSearch);
bool strDeleteLines(QString &text, const QString &contains, const QString &unless = QString());

// --- Positions --------------------------------------------------------------------------------------------------

int strPosFrom(const QString &sub, const QString &text, int from, bool forward = true);
int strPosOutsideFrom(const QString &sub, const QString &text, int from);
int strPosOutsideQuotesFrom(const QString &sub, const QString &text, int from);
int strPosOutsideBracketsFrom(const QString &sub, const QString &text, int from);
int strPosWordExFrom(const QString &word, const QString &text, int from);
int strPosWordFrom(const QString &word, const QString &text, int from);
bool strStartsWithWildcard(const QString &text);
QString strWordAfter(const QString &text, const QString &word);

// --- Comparisons ------------------------------------------------------------------------------------------------

bool SameTextTrim(const QString &a, const QString &b);
bool SameTextStart(const QString &prefix, const QString &text, bool whole = false);
bool SameTextNormalized(const QString &a, const QString &b);

// --- SQL helpers ------------------------------------------------------------------------------------------------

QString strToLikePattern(const QString &text, bool trim);
QString AddWhereCond(const QString &cond1, const QString &cond2, bool bracket);
// The value goes into the condition through sqlQuoted (lib/foundation/sqlQuote.h).
QString MakeWhereEquals(const QString &field, const QString &value, bool upper);

// --- String lists (searches ignore case, as the class library's string list does by default) -------------------

// Index of the first entry equal to Text without regard to case; -1 when none.
int StringsIndexOf(const QStringList &list, const QString &text);
QString StringsJoin(const QStringList &strings, const QString &sep);
bool StringsAddUnique(QStringList *strings, const QString &text, bool allowEmpty, bool allowDup);
bool StringsContains(const QStringList *strings, const QString &text);
void StringsTrim(QStringList &list);
void StringsUpper(QStringList &list);
bool StringsExcept(QStringList &list, const QStringList &list2, bool trim);
int StringsMaxLength(const QStringList &list);
int StringsIndexOfPrefix(const QStringList &list, const QString &text, int minLen);
bool StringsStripMarkedLines(QStringList &list, const QString &tag, const QString &replacement, bool keepTail);
QString strFirstLine(const QString &text);
