/*
 * Pins down the results of a library of free text functions: searching, trimming, padding,
 * quoting, replacing, reading German numbers, SQL fragments and string lists. Most tests hand a
 * table of named lambdas to a small helper that runs each one and compares its result, so a new
 * case is usually one more row. Several tables and loops fix behaviour that callers could depend
 * on though it may surprise, such as cut digits or dropped signs. The tests share no data except
 * one constant; only the test for offsets outside the text switches something beyond its own
 * scope, and it has to switch it back.
 */
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/Exception.h"
#include "platform/win/winSystem.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// One case of a function: a name for the failure message, the call and what it must give.
template <typename T> struct Case {
    // Streamed into the failure message. The reported source line is the one inside the shared
    // helper, so this name is what tells a reader which row failed.
    const char *name;
    // Stored as a callable so that the function under test runs inside the comparing loop, row by
    // row, and not while the table is being built.
    std::function<T()> call;
    // For texts, a null QString compares equal to an empty one, so rows that expect QString()
    // don't tell the two apart.
    T expected;
};

// Uses EXPECT and not ASSERT, so a wrong result in one row is reported and the following rows
// still run. An exception thrown by a call would end the whole test.
template <typename T> void expectCases(std::initializer_list<Case<T>> cases)
{
    for (const Case<T> &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
}

// T can't be deduced from nested braces, so the plain functions here each fix it to one type. That
// lets a test pass a bare braced table without spelling out Case<QString> for every row.
void expectTextCases(std::initializer_list<Case<QString>> cases)
{
    expectCases(cases);
}
void expectBoolCases(std::initializer_list<Case<bool>> cases)
{
    expectCases(cases);
}
void expectIntCases(std::initializer_list<Case<int>> cases)
{
    expectCases(cases);
}

} // namespace

TEST(qzvStrings, CaseRulesKeepSharpS)
{
    // Full Unicode upper-casing turns ß into SS and makes the text longer. These rows require it
    // to stay ß, so the length is kept. The AZ variant goes further and leaves every letter
    // outside a to z as it is: "aßäz" becomes "AßäZ".
    expectTextCases({
        { "system upper keeps ß", [] { return strUpperSys(QStringLiteral("straße äöü")); },
            QStringLiteral("STRAßE ÄÖÜ") },
        { "system lower", [] { return strLowerSys(QStringLiteral("ÄÖÜ ABC")); }, QStringLiteral("äöü abc") },
        { "upper a to z only", [] { return strUpperAZ(QStringLiteral("aßäz")); }, QStringLiteral("AßäZ") },
    });
    EXPECT_TRUE(sameTextAZ(QStringLiteral("Abc"), QStringLiteral("aBC")));
    // Folding covers A to Z only, so a pair of umlauts that differ in case counts as different.
    EXPECT_FALSE(sameTextAZ(QStringLiteral("ä"), QStringLiteral("Ä")));
}

TEST(qzvStrings, PositionSearch)
{
    // Positions count from 1, and 0 means not found. The last two arguments of strPosSearch are
    // forward and ignore case. A backward search gives the nearest match at or before the start:
    // in "abcb", starting at 3 passes over the b at 4 and gives 2. A start of 99 is accepted and
    // finds "cb" at 3, while an empty search text gives 0.
    expectIntCases({
        { "forward from start", [] { return strPosSearch("b", "abcb", 1, true, false); }, 2 },
        { "forward from later", [] { return strPosSearch("b", "abcb", 3, true, false); }, 4 },
        { "forward case-sensitive", [] { return strPosSearch("B", "abcb", 1, true, false); }, 0 },
        { "forward ignoring case", [] { return strPosSearch("B", "abcb", 1, true, true); }, 2 },
        { "backward from the end", [] { return strPosSearch("b", "abcb", 4, false, false); }, 4 },
        { "backward from before the last", [] { return strPosSearch("b", "abcb", 3, false, false); }, 2 },
        { "backward beyond the text", [] { return strPosSearch("cb", "abcb", 99, false, false); }, 3 },
        { "empty sub", [] { return strPosSearch("", "abc", 1, true, false); }, 0 },
        { "strPosFrom forward", [] { return strPosFrom("x", "axbx", 3); }, 4 },
        { "strPosFrom backward", [] { return strPosFrom("x", "axbx", 3, false); }, 2 },
    });
}

TEST(qzvStrings, TrimAndLines)
{
    // Control characters such as \x01 are trimmed along with blanks, tabs and breaks; the inner
    // blank stays. In the literal, the blank after \x01 also ends the hex escape, which would
    // otherwise swallow the following a.
    EXPECT_EQ(strTrim(QStringLiteral("\t\x01 a b \r\n")), QStringLiteral("a b"));
    // CR LF counts as one break, a lone CR or LF as one too, and a break at the very end opens no
    // further line.
    EXPECT_EQ(strTextToLines(QStringLiteral("a\r\nb\nc\rd\r\n")), QStringList({ "a", "b", "c", "d" }));
    EXPECT_EQ(strTextToLines(QStringLiteral("a\n\nb")), QStringList({ "a", "", "b" }));
    // An empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(strTextToLines(QString()).isEmpty());
    // The last line gets a break as well. Splitting "a\nb" and joining it again therefore gives
    // "a\r\nb\r\n", not the original text.
    EXPECT_EQ(strLinesToText({ "a", "b" }), QStringLiteral("a\r\nb\r\n"));
}

TEST(qzvStrings, TextsAndNumbers)
{
    // Padding gives a fixed width, so longer input is cut and keeps its left part: 123 at width 2
    // becomes "12", dropping the last digit. Zeros go in front of a minus sign, hence
    // "00000000-1". strCapitalize changes only A to Z: é ends a word, so "cafébar" becomes
    // "CaféBar", while ä, ß and digits belong to the word and suppress a capital after them. The
    // stop text of strDelBlanks is compared with single characters, so "==" never matches and all
    // blanks go.
    expectTextCases({
        { "yes", [] { return BoolToYesNo(true); }, QStringLiteral("Yes") },
        { "no", [] { return BoolToYesNo(false); }, QStringLiteral("No") },
        { "int64", [] { return Int64ToStr(-9000000000LL); }, QStringLiteral("-9000000000") },
        { "pad2 cut", [] { return IntToStrPad2(123); }, QStringLiteral("12") },
        { "pad3", [] { return IntToStrPad3(7); }, QStringLiteral("007") },
        { "pad3 cut", [] { return IntToStrPad3(12345); }, QStringLiteral("123") },
        { "pad10 negative", [] { return IntToStrPad10(-1); }, QStringLiteral("00000000-1") },
        { "padLeft", [] { return strPadLeft("abc", 5, u'0'); }, QStringLiteral("00abc") },
        { "padLeft cut", [] { return strPadLeft("abcdef", 5, u'0'); }, QStringLiteral("abcde") },
        { "padRight", [] { return strPadRight("ab", 4, u'.'); }, QStringLiteral("ab..") },
        { "padRightBlank cut", [] { return strPadRightBlank("abcdef", 3); }, QStringLiteral("abc") },
        { "padLeftBlank", [] { return strPadLeftBlank("7", 3); }, QStringLiteral("  7") },
        { "left", [] { return strLeft("abc", 2); }, QStringLiteral("ab") },
        { "left negative", [] { return strLeft("abc", -1); }, QString() },
        { "right", [] { return strRight("abc", 2); }, QStringLiteral("bc") },
        { "right longer", [] { return strRight("abc", 9); }, QStringLiteral("abc") },
        { "right zero", [] { return strRight("abc", 0); }, QString() },
        { "repeat", [] { return strRepeat("ab", 3); }, QStringLiteral("ababab") },
        { "repeat none", [] { return strRepeat("ab", 0); }, QString() },
        { "delBlanks all", [] { return strDelBlanks(" a b  c "); }, QStringLiteral("abc") },
        { "delBlanks until stop", [] { return strDelBlanks("my key = a b", "="); }, QStringLiteral("mykey= a b") },
        { "delBlanks stop is one character", [] { return strDelBlanks("a b == c", "=="); }, QStringLiteral("ab==c") },
        { "capitalize", [] { return strCapitalize("hALLO welt-x 1abc"); }, QStringLiteral("Hallo Welt-X 1abc") },
        { "capitalize umlaut word", [] { return strCapitalize("ÄPFEL über"); }, QStringLiteral("äpfel über") },
        { "capitalize accent separates", [] { return strCapitalize("caf\u00e9bar"); }, QStringLiteral("Caf\u00e9Bar") },
        { "capitalize ß inside word", [] { return strCapitalize("STRASSE großE"); }, QStringLiteral("Strasse Große") },
    });
}

TEST(qzvStrings, StrToIntSafe)
{
    // Clean numbers and hex forms are read with their sign. Anything behind the digits, even a
    // blank, leads to a reading that keeps the leading digits but not the minus: "-12a" gives 12
    // and "-3 " gives 3. Eight hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1.
    // Digits are added only while the value fits an int: 214748364 * 10 + 8 exceeds 2147483647, so
    // the final 8 is left out.
    expectIntCases({
        { "plain", [] { return StrToIntSafe("42"); }, 42 },
        { "trailing letter", [] { return StrToIntSafe("12a"); }, 12 },
        { "negative with trailing letter loses sign", [] { return StrToIntSafe("-12a"); }, 12 },
        { "blanks before negative", [] { return StrToIntSafe("   -7"); }, -7 },
        { "empty", [] { return StrToIntSafe(""); }, 0 },
        { "blank", [] { return StrToIntSafe(" \t "); }, 0 },
        { "plus sign", [] { return StrToIntSafe("+5"); }, 5 },
        { "dollar hex", [] { return StrToIntSafe("$1F"); }, 31 },
        { "x hex", [] { return StrToIntSafe("x10"); }, 16 },
        { "X hex", [] { return StrToIntSafe("X10"); }, 16 },
        { "0x hex", [] { return StrToIntSafe("0x1f"); }, 31 },
        { "negative hex", [] { return StrToIntSafe("-$10"); }, -16 },
        { "full 32-bit hex", [] { return StrToIntSafe("$FFFFFFFF"); }, -1 },
        { "sign alone", [] { return StrToIntSafe("-"); }, 0 },
        { "trailing blank", [] { return StrToIntSafe("-3 "); }, 3 },
        { "minimum", [] { return StrToIntSafe("-2147483648"); }, std::numeric_limits<int>::min() },
        { "overflow stops reading", [] { return StrToIntSafe("2147483648"); }, 214748364 },
        { "letter first", [] { return StrToIntSafe("a1"); }, 0 },
    });
}

TEST(qzvStrings, StrToFloatSafe)
{
    // Empty input and a lone sign count as 0 and don't throw, unlike the texts in the loop below.
    EXPECT_DOUBLE_EQ(StrToFloatSafe(""), 0);
    EXPECT_DOUBLE_EQ(StrToFloatSafe(" - "), 0);
    EXPECT_DOUBLE_EQ(StrToFloatSafe("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatSafe(" -2,25 "), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloatSafe("1,5E3"), 1500);
    EXPECT_DOUBLE_EQ(StrToFloatSafe("12"), 12);
    // A point is refused both as decimal and as thousands separator, and trailing letters are
    // refused too, where StrToIntSafe would keep the leading digits.
    for (const char *bad : { "1.5", "1.000,5", "abc", "1,5x" }) {
        try {
            StrToFloatSafe(QString::fromLatin1(bad));
            // Reached only if the call returns normally. Without it, a conversion that stopped
            // throwing would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            // The message is part of the contract: it quotes the input unchanged and its wording
            // is German.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(QLatin1String(bad)));
        }
    }
}

TEST(qzvStrings, GermanNumberTextsAreReadWithoutTheLocale)
{
    // This local type hides the Case template of the file within this test. Each row feeds one
    // text to both readers, because they disagree on some: "2,5e2" is the double 250 but no
    // integer, although its value is whole.
    struct Case {
        const char *text;
        bool isDouble;
        // Compared only when the flag before it is true; the zeros in the other rows are fillers.
        // What the readers leave in the output after a failure is not fixed here.
        double asDouble;
        bool isInt64;
        qint64 asInt64;
    } cases[] = {
        { "1,5", true, 1.5, false, 0 },
        { " -12 ", true, -12, true, -12 },
        { "+7", true, 7, true, 7 },
        { "1.5", false, 0, false, 0 }, // the point is no decimal separator
        { "1.000", false, 0, false, 0 }, // nor a thousands separator
        { "", false, 0, false, 0 },
        { "-", false, 0, false, 0 },
        { "2,5e2", true, 250, false, 0 },
        { "9223372036854775807", true, 9223372036854775807.0, true, std::numeric_limits<qint64>::max() },
        { "-9223372036854775808", true, -9223372036854775808.0, true, std::numeric_limits<qint64>::min() },
        { "9223372036854775808", true, 9223372036854775808.0, false, 0 }, // beyond 64 bits
        { "0x10", false, 0, false, 0 },
    };
    for (const Case &c : cases) {
        // Both outputs start afresh for each row, so a value left from the previous one can't make
        // a comparison succeed.
        double d = 0;
        qint64 i = 0;
        EXPECT_EQ(germanTextToDouble(QString::fromLatin1(c.text), d), c.isDouble) << c.text;
        if (c.isDouble) {
            // Near the 64-bit limits this check is coarse: 9223372036854775807 and
            // 9223372036854775808 are the same double. Only the integer comparison below tells
            // them apart.
            EXPECT_DOUBLE_EQ(d, c.asDouble) << c.text;
        }
        EXPECT_EQ(germanTextToInt64(QString::fromLatin1(c.text), i), c.isInt64) << c.text;
        if (c.isInt64) {
            EXPECT_EQ(i, c.asInt64) << c.text;
        }
    }
    // Missing decimals are filled with zeros, and no thousands separator is written.
    EXPECT_EQ(germanFixedText(1234.5, 2), "1234,50");
    EXPECT_EQ(germanFixedText(-0.125, 1), "-0,1");
    // Rounded half away from zero at the value's 15 significant digits, not by the double below 2.675.
    EXPECT_EQ(germanFixedText(2.675, 2), "2,68");
    EXPECT_EQ(germanFixedText(-1234.565, 2), "-1234,57");
    // Rounding may carry into the whole part and add a digit.
    EXPECT_EQ(germanFixedText(99.995, 2), "100,00");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(germanFixedText(-0.004, 2), "0,00");
    // With no decimals the comma goes too. Rounding half to even would give 2 here.
    EXPECT_EQ(germanFixedText(2.5, 0), "3");
}

TEST(qzvStrings, SeparatorByName)
{
    // Known names and character codes are matched without regard to case, and "(kein)" stands for
    // an empty separator. Anything else comes back exactly as given, which lets a caller pass
    // either a name or the separator itself.
    expectTextCases({
        { "leer any case", [] { return SeparatorByName("LEERZEICHEN"); }, QStringLiteral(" ") },
        { "tab upper", [] { return SeparatorByName("TAB"); }, QStringLiteral("\t") },
        { "semikolon", [] { return SeparatorByName("Semikolon"); }, QStringLiteral(";") },
        { "komma", [] { return SeparatorByName("komma"); }, QStringLiteral(",") },
        { "punkt", [] { return SeparatorByName("punkt"); }, QStringLiteral(".") },
        { "doppelpunkt", [] { return SeparatorByName("Doppelpunkt"); }, QStringLiteral(":") },
        { "#13#10", [] { return SeparatorByName("#13#10"); }, CRLF },
        { "crlf", [] { return SeparatorByName("CRLF"); }, CRLF },
        { "#13", [] { return SeparatorByName("#13"); }, QStringLiteral("\r") },
        { "cr", [] { return SeparatorByName("cr"); }, QStringLiteral("\r") },
        { "#10", [] { return SeparatorByName("#10"); }, QStringLiteral("\n") },
        { "lf", [] { return SeparatorByName("LF"); }, QStringLiteral("\n") },
        { "(kein) is none", [] { return SeparatorByName("(kein)"); }, QString() },
        { "(KEIN) is none", [] { return SeparatorByName("(KEIN)"); }, QString() },
        { "unknown stays", [] { return SeparatorByName(";"); }, QStringLiteral(";") },
        { "unknown keeps case", [] { return SeparatorByName("Pipe"); }, QStringLiteral("Pipe") },
    });
}

TEST(qzvStrings, OffsetToRowColEndsLinesAtCrLfCrAndLf)
{
    struct RowColCase {
        const char *text;
        int offset;
        int row;
        int col;
    };
    // Offset, row and column all count from 1. In "ab\r\ncd" offset 5 is the c, so row 2, column
    // 1. Offset 3 falls on the CR: a break already belongs to the next row, at column 0. In the
    // last row, CR LF, LF and CR each end one line, which puts the w at offset 8 in row 4.
    const RowColCase cases[] = {
        { "ab\r\ncd", 5, 2, 1 },
        { "ab\ncd", 4, 2, 1 },
        { "ab\rcd", 4, 2, 1 },
        { "abc", 1, 1, 1 },
        { "abc", 3, 1, 3 },
        { "a\n\nb", 4, 3, 1 },
        { "a\r\n\r\nb", 6, 3, 1 },
        { "\nab", 2, 2, 1 },
        { "ab\r\ncd", 3, 2, 0 },
        { "x\r\ny\nz\rw", 8, 4, 1 },
    };
    for (const RowColCase &c : cases) {
        // No row expects -1, so an output the function failed to set would show up as a failure.
        int row = -1;
        int col = -1;
        strOffsetToRowCol(QString::fromLatin1(c.text), c.offset, row, col);
        EXPECT_EQ(row, c.row) << c.text << " @" << c.offset;
        EXPECT_EQ(col, c.col) << c.text << " @" << c.offset;
    }
}

TEST(qzvStrings, OffsetOutsideTheTextWarnsAndGivesZeros)
{
    overrideDebuggerPresent(true);
    // Has to exist before the calls below, since the warnings they raise are read back from it.
    InstalledScriptedIO io;
    // The nearest offsets outside "abc" on either side: 0 lies before the first character and 4
    // behind the last.
    for (int offset : { 0, 4 }) {
        int row = -1;
        int col = -1;
        strOffsetToRowCol(QStringLiteral("abc"), offset, row, col);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(col, 0);
    }
    // Reset before the assertions on purpose: a failing ASSERT_EQ leaves the test at once, and a
    // reset placed after it would be skipped, leaving the override on for later tests.
    overrideDebuggerPresent(std::nullopt);
    const QStringList warnings = io.texts(QStringLiteral("IntWarn"));
    // One warning per call. ASSERT is needed here because the next check reads index 1, which must
    // exist.
    ASSERT_EQ(warnings.size(), 2);
    // Only the beginning is compared, so text may follow the quoted input without breaking the
    // test.
    EXPECT_TRUE(warnings.at(1).startsWith(
        QStringLiteral("strOffsetToRowCol: Offset groesser als Stringlaenge: 4") + CRLF + QStringLiteral("abc")))
        << warnings.at(1).toStdString();
}

TEST(qzvStrings, StrippingPrefixesAndSuffixes)
{
    // The optional number limits how many copies are removed. On the left, a remainder that is
    // itself the beginning of the prefix goes as well: "ababa" without "ab" loses two copies, then
    // the last a, and ends up empty. An empty prefix changes nothing.
    expectTextCases({
        { "trimLeft max 1", [] { return strTrimLeftStr("--a", "-", 1); }, QStringLiteral("-a") },
        { "trimLeft all", [] { return strTrimLeftStr("---a", "-"); }, QStringLiteral("a") },
        { "trimLeft remainder part of prefix", [] { return strTrimLeftStr("a", "ab"); }, QString() },
        { "trimLeft copies and rest", [] { return strTrimLeftStr("ababa", "ab"); }, QString() },
        { "trimLeft not a prefix", [] { return strTrimLeftStr("xab", "ab"); }, QStringLiteral("xab") },
        { "trimLeft empty prefix", [] { return strTrimLeftStr("abc", ""); }, QStringLiteral("abc") },
        { "trimRight", [] { return strTrimRightStr("a;;;", ";"); }, QStringLiteral("a") },
        { "trimRight max 2", [] { return strTrimRightStr("a;;;", ";", 2); }, QStringLiteral("a;") },
        { "trimRight multi-char", [] { return strTrimRightStr("x*/*/", "*/"); }, QStringLiteral("x") },
        { "removeLastChar", [] { return strRemoveLastChar("ab;", u';'); }, QStringLiteral("ab") },
        { "removeLastChar other", [] { return strRemoveLastChar("ab", u';'); }, QStringLiteral("ab") },
    });
    EXPECT_EQ(strCountLeading(QStringLiteral("---a"), QStringLiteral("-")), 3);
    EXPECT_EQ(strCountLeading(QStringLiteral("abab"), QStringLiteral("ab")), 2);
    EXPECT_EQ(strCountLeading(QStringLiteral("x"), QStringLiteral("-")), 0);
}

TEST(qzvStrings, Quotes)
{
    // strReplaceLineBreaks replaces CR and LF one by one, so CR LF yields two marks, while
    // strCRLFToBlank touches only the pair. strUnquote needs a quote at both ends. strStripQuotes
    // without the end check cuts the quote's length from both sides whatever stands there, so "ab
    // with a leading quote only becomes a. strEvenQuoteRuns shortens the longer run of quotes to
    // the shorter one, down to none if one end has no quotes.
    expectTextCases({
        { "escape", [] { return strEscapeQuotes("it's 'x'"); }, QStringLiteral("it''s ''x''") },
        { "crlf to blank", [] { return strCRLFToBlank("a\r\nb\nc"); }, QStringLiteral("a b\nc") },
        { "line breaks", [] { return strReplaceLineBreaks("a\r\nb\nc\rd", "|"); }, QStringLiteral("a||b|c|d") },
        { "unquote", [] { return strUnquote("  'abc' "); }, QStringLiteral("abc") },
        { "unquote one side", [] { return strUnquote("'abc"); }, QStringLiteral("'abc") },
        { "unquote lone quote", [] { return strUnquote("'"); }, QString() },
        { "strip check end", [] { return strStripQuotes("\"a\"", "\"", true); }, QStringLiteral("a") },
        { "strip check end missing", [] { return strStripQuotes("\"ab", "\"", true); }, QStringLiteral("\"ab") },
        { "strip without check end", [] { return strStripQuotes("\"ab", "\"", false); }, QStringLiteral("a") },
        { "strip long quote", [] { return strStripQuotes("<<a>>", "<<", false); }, QStringLiteral("a") },
        { "strip not quoted", [] { return strStripQuotes("ab", "\"", false); }, QStringLiteral("ab") },
        { "even runs longer start", [] { return strEvenQuoteRuns("\"\"a\"", u'"'); }, QStringLiteral("\"a\"") },
        { "even runs longer end", [] { return strEvenQuoteRuns("\"a\"\"\"", u'"'); }, QStringLiteral("\"a\"") },
        { "even runs equal", [] { return strEvenQuoteRuns("\"a\"", u'"'); }, QStringLiteral("\"a\"") },
        { "even runs none at end", [] { return strEvenQuoteRuns("\"\"a", u'"'); }, QStringLiteral("a") },
        { "unquote items", [] { return strUnquoteItems("\"a\"; \"\"b\" ;c", u'"', ";"); }, QStringLiteral("a;b;c") },
    });
}

TEST(qzvStrings, Replacing)
{
    // The last two arguments of strReplace are ignore case and replace all. Inserted text is not
    // searched again, so a replacement containing the old text can't loop. Collapsing keeps one
    // copy, spelled as in the argument: "aXxXb" becomes "axb". Word replacement skips quoted text.
    // The two word variants differ in their delimiters: a dot separates words for strReplaceWord
    // but not for strReplaceWordEx, which also leaves bracketed text alone.
    expectTextCases({
        { "replace all ignoring case", [] { return strReplace("aXbxc", "x", "-", true, true); },
            QStringLiteral("a-b-c") },
        { "replace first case-sensitive", [] { return strReplace("aXbxc", "x", "-", false, false); },
            QStringLiteral("aXb-c") },
        { "replaced text not searched again", [] { return strReplace("aa", "a", "aa", false, true); },
            QStringLiteral("aaaa") },
        { "empty old", [] { return strReplace("abc", "", "x", false, true); }, QStringLiteral("abc") },
        { "replaceFirst ignores case", [] { return strReplaceFirst("xAyA", "a", "-"); }, QStringLiteral("x-yA") },
        { "delete ignoring case", [] { return strDelete("aXbxc", "x"); }, QStringLiteral("abc") },
        { "collapse doubles", [] { return strCollapseDoubles("a;;;;;b", ";"); }, QStringLiteral("a;b") },
        { "collapse doubles ignoring case", [] { return strCollapseDoubles("aXxXb", "x"); }, QStringLiteral("axb") },
        { "collapse empty", [] { return strCollapseDoubles("aa", ""); }, QStringLiteral("aa") },
        { "replace word", [] { return strReplaceWord("select id, xid from t where id = 'id'", "ID", "sid"); },
            QStringLiteral("select sid, xid from t where sid = 'id'") },
        { "replace word dot delimits", [] { return strReplaceWord("t.id|id", "id", "x"); }, QStringLiteral("t.x|x") },
        { "replace word ex skips brackets", [] { return strReplaceWordEx("ab (ab) ab;", "ab", "c"); },
            QStringLiteral("c (ab) c;") },
        { "replace word ex dot does not delimit", [] { return strReplaceWordEx("t.ab ab;", "ab", "c"); },
            QStringLiteral("t.ab c;") },
        { "inserted text not searched again", [] { return strReplaceWord("ab ab;", "ab", "ab ab"); },
            QStringLiteral("ab ab ab ab;") },
    });
}

TEST(qzvStrings, DeleteBetween)
{
    // With true as the last argument, tags are found anywhere, even inside quotes; with false,
    // quoted tags are skipped and case is ignored. A block is removed together with its tags, and
    // a start without an end stays. If one tag is blank, the text is cut at the other: up to the
    // end tag, which remains, or from the start tag onwards, which goes too.
    expectTextCases({
        { "comment outside quotes", [] { return strDeleteBetween("select '/*' x /* c */ y", "/*", "*/", false); },
            QStringLiteral("select '/*' x  y") },
        { "plain search sees quotes", [] { return strDeleteBetween("a '/*' b */ c", "/*", "*/", true); },
            QStringLiteral("a ' c") },
        { "several blocks", [] { return strDeleteBetween("a<x>b<y>c", "<", ">", true); }, QStringLiteral("abc") },
        { "start without end", [] { return strDeleteBetween("a<x>b<y", "<", ">", true); }, QStringLiteral("ab<y") },
        { "ignoring case outside quotes", [] { return strDeleteBetween("a BEGIN x end b", "begin", "END", false); },
            QStringLiteral("a  b") },
        { "only end tag", [] { return strDeleteBetween("abc-->rest", "", "-->", true); }, QStringLiteral("-->rest") },
        { "only start tag", [] { return strDeleteBetween("abc--rest", "--", " ", true); }, QStringLiteral("abc") },
        { "both blank", [] { return strDeleteBetween("abc", "", "", true); }, QStringLiteral("abc") },
        { "end at the text end", [] { return strDeleteBetween("x /* c */", "/*", "*/", false); },
            QStringLiteral("x ") },
    });
}

TEST(qzvStrings, DeleteLines)
{
    QString text = QStringLiteral("keep\r\nDROP me\ndrop but KEEP\r\nlast\r\n");
    // A line goes if it contains the second argument, unless it also contains the third; both
    // ignore case. "DROP me" is removed, while "drop but KEEP" is protected.
    EXPECT_TRUE(strDeleteLines(text, QStringLiteral("drop"), QStringLiteral("keep")));
    EXPECT_EQ(text, QStringLiteral("keep\r\ndrop but KEEP\r\nlast"));

    text = QStringLiteral("a\nb\n");
    // False means that no line was removed, not that the text is untouched: it is still rewritten
    // with CR LF and without the final break.
    EXPECT_FALSE(strDeleteLines(text, QStringLiteral("x")));
    EXPECT_EQ(text, QStringLiteral("a\r\nb"));
}

TEST(qzvStrings, PositionsFrom)
{
    // The result counts from the beginning of the whole text, not from the start position. In
    // "a,'b,c',d" a search from 3 passes over the quoted comma at 5 and gives 8. For words, a
    // start inside one doesn't match its remainder: from 12, the "from" at 10 is ignored and the
    // one at 17 is found.
    expectIntCases({
        { "outside quotes from", [] { return strPosOutsideQuotesFrom(",", "a,'b,c',d", 3); }, 8 },
        { "outside quotes from start", [] { return strPosOutsideQuotesFrom(",", "a,'b,c',d", 1); }, 2 },
        { "outside from skips brackets", [] { return strPosOutsideFrom(",", "x,f(a,b),c", 3); }, 9 },
        { "outside brackets from", [] { return strPosOutsideBracketsFrom(",", "(a,b),'c,d'", 1); }, 6 },
        { "absent", [] { return strPosOutsideQuotesFrom(";", "a,b", 1); }, 0 },
        { "word ex from", [] { return strPosWordExFrom("from", "select x from y from z", 12); }, 17 },
        { "word from", [] { return strPosWordFrom("id", "t.id, id", 1); }, 3 },
        { "word from later", [] { return strPosWordFrom("id", "t.id, id", 4); }, 7 },
    });
    expectBoolCases({
        { "wildcard %", [] { return strStartsWithWildcard("%abc"); }, true },
        { "wildcard ?", [] { return strStartsWithWildcard("?"); }, true },
        { "no wildcard", [] { return strStartsWithWildcard("a*"); }, false },
        { "blank", [] { return strStartsWithWildcard("   "); }, false },
    });
    // The keyword is matched with exact case, unlike in many of the other searches, and an empty
    // text means that no word follows or the keyword is absent.
    expectTextCases({
        { "word after", [] { return strWordAfter("create  table x", "table"); }, QStringLiteral("x") },
        { "word after is exact", [] { return strWordAfter("create TABLE x", "table"); }, QString() },
        { "word last", [] { return strWordAfter("create table", "table"); }, QString() },
    });
}

TEST(qzvStrings, Comparisons)
{
    // The prefix is the first argument of SameTextStart; a third argument of true demands equality
    // of the whole texts, apart from outer blanks and case. SameTextNormalized also ignores blanks
    // inside the text and the no-break space.
    expectBoolCases({
        { "trim and case", [] { return SameTextTrim("  abc ", "ABC"); }, true },
        { "empty and blanks", [] { return SameTextTrim("", "   "); }, true },
        { "empty and letter", [] { return SameTextTrim("", "a"); }, false },
        { "umlauts not folded", [] { return SameTextTrim("ä", "Ä"); }, false },
        { "start", [] { return SameTextStart("ab", "ABcd"); }, true },
        { "start text shorter", [] { return SameTextStart("abc", "ab"); }, false },
        { "start empty prefix", [] { return SameTextStart("", "x"); }, true },
        { "start whole", [] { return SameTextStart("ab", "ABcd", true); }, false },
        { "start whole equal", [] { return SameTextStart(" ab", "AB ", true); }, true },
        { "normalized", [] { return SameTextNormalized("Gr\u00fc\u00dfe, Herr X", "gr\u00fc\u00dfe,herrx\u00a0"); },
            true },
        { "normalized differs", [] { return SameTextNormalized("a b", "a c"); }, false },
    });
}

TEST(qzvStrings, SqlHelpers)
{
    // Neighbouring wildcards merge into one, so "*%" becomes a single %. The exact blanks around
    // the line break in the joined conditions are fixed too and differ between the two forms. A
    // value holding "::GloUser::" is split into pieces joined by ||, so the SQL text contains no
    // double colon, yet the database puts the same value together again.
    expectTextCases({
        { "like pattern", [] { return strToLikePattern("ab*%cd?", false); }, QStringLiteral("ab%cd_") },
        { "like pattern runs", [] { return strToLikePattern("#a**b%", false); }, QStringLiteral("%a%b%") },
        { "like pattern trim", [] { return strToLikePattern(" a? ", true); }, QStringLiteral("a_") },
        { "where empty first", [] { return AddWhereCond("", "b = 1", true); }, QStringLiteral("b = 1") },
        { "where empty second", [] { return AddWhereCond("a = 1", " ", true); }, QStringLiteral("a = 1") },
        { "where bracket", [] { return AddWhereCond("a = 1", "b = 2", true); },
            QStringLiteral("(a = 1) \r\n and (b = 2)") },
        { "where plain", [] { return AddWhereCond("a = 1", "b = 2", false); }, QStringLiteral("a = 1\r\n and b = 2") },
        { "equals upper", [] { return MakeWhereEquals("name", "o'neil straße", true); },
            QStringLiteral("( upper(name) = 'O''NEIL STRAßE')") },
        { "equals plain", [] { return MakeWhereEquals("t.code", "Ab", false); }, QStringLiteral("( t.code = 'Ab')") },
        { "equals blank field", [] { return MakeWhereEquals(" ", "x", false); }, QString() },
        { "equals macro in value", [] { return MakeWhereEquals("code", "::GloUser::", false); },
            QStringLiteral("( code = (':' || ':GloUser:' || ':'))") },
    });
}

TEST(qzvStrings, StringLists)
{
    QStringList list { " a ", "b", " c" };
    // Trimming and upper-casing change the list in place, so the later checks work on the result
    // of the earlier ones.
    StringsTrim(list);
    EXPECT_EQ(list, QStringList({ "a", "b", "c" }));
    StringsUpper(list);
    EXPECT_EQ(list, QStringList({ "A", "B", "C" }));
    EXPECT_EQ(StringsIndexOf(list, QStringLiteral("b")), 1);
    EXPECT_EQ(StringsIndexOf(list, QStringLiteral("x")), -1);
    // The text as it stands is found at once; the first entry equal without regard to case comes first all the same.
    const QStringList tables { "VIS_S50", "vis_s50", "Straße", "" };
    const struct {
        const char *text;
        int index;
    } lookups[] = { { "VIS_S50", 0 }, { "vis_s50", 0 }, { "Vis_S50", 0 }, { "straße", 2 }, { "Straße", 2 },
        { "STRASSE", -1 }, { "", 3 }, { "vis_s5", -1 } };
    for (const auto &lookup : lookups)
        EXPECT_EQ(StringsIndexOf(tables, QString::fromUtf8(lookup.text)), lookup.index) << lookup.text;
    EXPECT_EQ(StringsIndexOf(tables, QString()), 3) << "a null text finds the empty one";

    QStringList rest { " a", "B ", "c" };
    // With true as the last argument, blanks around the entries are ignored; case is ignored
    // either way. The result tells whether any entry is left, not whether one was removed: the
    // second call removes its only entry and gives false.
    EXPECT_TRUE(StringsExcept(rest, { "b", "A " }, true));
    EXPECT_EQ(rest, QStringList({ "c" }));
    QStringList none { "a" };
    EXPECT_FALSE(StringsExcept(none, { "A" }, false));
    EXPECT_TRUE(none.isEmpty());

    EXPECT_EQ(StringsMaxLength({ "a", "abc", "ab" }), 3);
    EXPECT_EQ(StringsMaxLength({}), 0);

    const QStringList prefixes { "vis_s04", "VIS_S0401", "glo" };
    // The longest matching prefix wins regardless of its place in the list, and case is ignored:
    // entry 1 beats the shorter entry 0. The number is the least length a prefix needs, so "glo"
    // counts with 3 but not with 4.
    EXPECT_EQ(StringsIndexOfPrefix(prefixes, QStringLiteral("vis_s0401"), 3), 1);
    EXPECT_EQ(StringsIndexOfPrefix(prefixes, QStringLiteral("vis_s0499"), 3), 0);
    EXPECT_EQ(StringsIndexOfPrefix(prefixes, QStringLiteral("glo_a27"), 4), -1);
    EXPECT_EQ(StringsIndexOfPrefix(prefixes, QStringLiteral("glo_a27"), 3), 2);
}

TEST(qzvStrings, StripMarkedLines)
{
    QStringList lines { "select a, -- the a", "", "  -- whole line", "  , '--' b", "from t" };
    // With false as the last argument, a marker inside a line cuts off the rest, but a quoted one
    // doesn't count. Lines left without text are dropped, and so are lines that were empty before.
    EXPECT_TRUE(StringsStripMarkedLines(lines, QStringLiteral("--"), QString(), false));
    EXPECT_EQ(lines, QStringList({ "select a, ", "  , '--' b", "from t" }));

    QStringList kept { "a -- x", "", "-- y" };
    // With true, only lines that begin with the marker are affected; one further inside stays
    // along with its text.
    EXPECT_TRUE(StringsStripMarkedLines(kept, QStringLiteral("--"), QString(), true));
    EXPECT_EQ(kept, QStringList({ "a -- x" }));

    QStringList replaced { "REM one", "", "x" };
    // With a replacement text, the marked part gives way to it, so "REM one" becomes just "--".
    // Empty lines are kept in this mode, and the marker is found without regard to case.
    EXPECT_TRUE(StringsStripMarkedLines(replaced, QStringLiteral("rem"), QStringLiteral("--"), false));
    EXPECT_EQ(replaced, QStringList({ "--", "", "x" }));

    QStringList unchanged { "a", "b" };
    EXPECT_FALSE(StringsStripMarkedLines(unchanged, QStringLiteral("--"), QString(), false));
}

TEST(qzvStrings, FirstLine)
{
    EXPECT_EQ(strFirstLine(QStringLiteral("  erste Zeile \r\nzweite")), QStringLiteral("erste Zeile"));
    // A text without any break counts as one line and is trimmed the same way.
    EXPECT_EQ(strFirstLine(QStringLiteral(" nur eine ")), QStringLiteral("nur eine"));
}
