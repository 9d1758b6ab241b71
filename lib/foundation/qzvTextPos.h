#pragma once

// Small tests and conversions, text files, character filters and the position searches of qzvLib on which the
// SQL handling rests. Positions are 1-based character positions.
//
// "Outside quotes" means outside single-quoted literals and outside PostgreSQL dollar-quoted bodies
// ($$ ... $$, $tag$ ... $tag$): a function body is opaque to every search that skips literals.

#include "platform/core/DollarQuote.h"

#include <QObject>
#include <QString>
#include <QStringList>

// --- Tests and conversions --------------------------------------------------------------------------------------

// Empty once blanks and control characters are trimmed from both ends.
bool IsEmptyText(const QString &text);
// Blank once every CR LF pair is removed.
bool IsEmptyMemoText(const QString &text);
// No record key: without blanks empty, "-1" or beginning with "-".
bool IsEmptyID(const QString &text);
bool StrToBool01(const QString &text);
QString BoolToStr01(bool flag);
bool IntToBool(int value);
int BoolToInt(bool flag);
QString IifStr(bool flag, const QString &trueText, const QString &falseText);
int IifInt(bool flag, int trueValue, int falseValue);
QString strIfEmpty(const QString &text, const QString &defaultText);
QString strNvl(const QString &text, const QString &defaultText);
QString DefaultIfEmpty(QString &text, const QString &defaultText);
int IntIfZero(int value, int defaultValue);
// Count characters from position From; positions below 1 count as 1.
QString strCopy(const QString &text, int from, int count);
// Position of Sub in Text, exact case; 0 when absent.
int strPosSub(const QString &text, const QString &sub);
// Keeps CR, LF, printable ASCII and the German umlauts and ß; drops the others or turns them into blanks.
QString strValidChars(const QString &text, bool blankOthers);
QString strPrintableOnly(const QString &text, bool blankOthers);

// --- Files ------------------------------------------------------------------------------------------------------

// Decodes by the byte-order mark (UTF-8, UTF-16 LE/BE), otherwise Windows-1252; the mark is dropped.
QString TextFromFileBytes(const QByteArray &bytes);
// Reads the file through TextFromFileBytes; true when the text is not empty. A missing file gives "" and false;
// an existing file that cannot be read raises EovkException.
bool FileReadText(const QString &fileName, QString &text);
QString FileToStr(const QString &fileName);
// Appends the text in Windows-1252 and CR LF; creates the file when missing. Raises EovkException on failure.
void FileAppendLine(const QString &fileName, const QString &text);

// --- Positions --------------------------------------------------------------------------------------------------

// The N-th occurrence ignoring case; negative N counts from the end, 0 counts as 1; 0 when there are fewer.
int strPosNth(const QString &text, const QString &sub, int n);
// Occurrences ignoring case, overlapping ones included.
int strCount(const QString &text, const QString &sub);
bool strInText(const QString &sub, const QString &text);
// The first Sub outside brackets and quotes / outside quotes / outside brackets. When there is none the
// result is the length of Text without its trailing repetitions of Sub, plus 1; 0 for an empty Text.
int strPosOutside(const QString &text, const QString &sub);
int strPosOutsideQuotes(const QString &text, const QString &sub);
int strPosOutsideBrackets(const QString &text, const QString &sub);
// The first character that is one of Chars (case ignored) and stands at bracket depth 0 outside quotes;
// with IgnoreQuotedBrackets brackets inside quotes do not count. 0 when there is none.
int strPosCharOutside(const QString &chars, const QString &text, bool ignoreQuotedBrackets);
// Word as a whole word, case ignored: outside brackets and quotes (delimiters blank ; ( ) , CR LF), outside
// quotes, or anywhere (both also with the delimiters . and |). 0 when absent.
int strPosWordEx(const QString &word, const QString &text);
int strPosWordOutsideQuotes(const QString &word, const QString &text);
int strPosWord(const QString &word, const QString &text);
// A-Z, a-z, 0-9, "_", "$", "-" and the German umlauts and ß.
bool IsWordChar(QChar ch);
int strCountWordChars(const QString &text, int index);

// --- Freeing ----------------------------------------------------------------------------------------------------

void FreeComponent(QObject *component);

template <typename T> void FreeObj(T *&obj)
{
    // The variable is cleared first, so that it is cleared also when the destructor fails.
    T *object = obj;
    obj = nullptr;
    delete object;
}
