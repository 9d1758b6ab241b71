/*
 * Checks how texts are cut into tokens, counted, read, replaced and put together again. Tokens are
 * numbered from 1, and the index search answers 0 for a token it does not find. A blank as
 * separator is special throughout, since a run of blanks separates only once. The plain functions
 * cut at every separator, the outside variants leave bracketed or quoted parts whole, and
 * getTokenEx reads a delimited line with a text qualifier.
 */
#include "lib/foundation/qzvTokens.h"

#include <gtest/gtest.h>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(qzvTokens, TokenCount)
{
    struct Case {
        const char *text;
        const char *sep;
        int count;
    };
    // Empty tokens count, also after a trailing separator, so "a;b;" has three. Blanks are the
    // exception: their runs collapse and those at the ends are ignored, whereas two tabs do
    // enclose an empty token. The empty text has no token, but two blanks split at ";" are one.
    // The separator ignores case, which gives "xANDyandz" three tokens.
    const Case cases[] = {
        { "a;b;;c", ";", 4 },
        { "a  b   c", " ", 3 },
        { " a b ", " ", 2 },
        { "a;b;", ";", 3 },
        { "", ";", 0 },
        { "  ", ";", 1 },
        { "x and y", "AND", 2 },
        { "xANDyandz", "And", 3 },
        { "a;A;a", ";", 3 },
        { "abc", "", 1 },
        { "a\tb\t\tc", "\t", 4 },
        { "a--b", "--", 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(getTokenCount(text(c.text), text(c.sep)), c.count) << c.text << " / " << c.sep;
    EXPECT_EQ(getTokenCountSemi(QStringLiteral("1;2;3")), 3);
}

TEST(qzvTokens, SplitKeepsOrDropsDuplicatesAndTrims)
{
    // The old content of the list is replaced, not extended.
    QStringList list { "old" };
    // After trimming, "A" and the last "a" repeat the first token without regard to case, so two
    // remain, in their first spelling.
    EXPECT_EQ(strSplit(&list, QStringLiteral(" a ;A; b;a"), QStringLiteral(";"), true, false), 2);
    EXPECT_EQ(list, (QStringList { "a", "b" }));
    EXPECT_EQ(strSplit(&list, QStringLiteral(" a ;A"), QStringLiteral(";"), false, true), 2);
    EXPECT_EQ(list, (QStringList { " a ", "A" }));
    EXPECT_EQ(strSplit(&list, QString(), QStringLiteral(";"), true, true), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(strSplit(nullptr, QStringLiteral("a;b"), QStringLiteral(";"), true, true), 0);
}

TEST(qzvTokens, TokenN)
{
    struct Case {
        const char *text;
        const char *sep;
        int n;
        int count;
        const char *result;
    };
    // The last number is how many tokens to return. They are trimmed one by one and joined by the
    // separator as passed in, so "1 AND 2 and 3" gives "2and3" and not the original wording. A
    // count reaching past the end returns what is there, and a position below 1 or beyond the last
    // token returns an empty text.
    const Case cases[] = {
        { "a; b ;c", ";", 2, 2, "b;c" },
        { "a; b ;c", ";", 1, 1, "a" },
        { "a; b ;c", ";", 3, 5, "c" },
        { "a; b ;c", ";", 4, 1, "" },
        { "a; b ;c", ";", 0, 1, "" },
        { "a; b ;c", ";", -1, 1, "" },
        { "a;;c", ";", 2, 1, "" },
        { "1 AND 2 and 3", "and", 2, 2, "2and3" },
        { "x  y", " ", 2, 1, "y" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(getToken(text(c.text), text(c.sep), c.n, c.count), text(c.result)) << c.text << " " << c.n;
    EXPECT_EQ(getTokenSemi(QStringLiteral("a;b;c"), 2, 1), QStringLiteral("b"));
    // Three separators make four tokens, of which the last two are empty.
    const QString stx = QStringLiteral("eins") + QChar(2) + QStringLiteral(" zwei ") + QChar(2) + QChar(2);
    EXPECT_EQ(getTokenSTX(stx, 2), QStringLiteral("zwei"));
    EXPECT_EQ(getTokenSTX(stx, 3), QString());
    EXPECT_EQ(getTokenCount(stx, QString(QChar(2))), 4);
    EXPECT_EQ(getLastToken(QStringLiteral("a;b; c "), QStringLiteral(";")), QStringLiteral("c"));
    EXPECT_EQ(getLastToken(QString(), QStringLiteral(";")), QString());
}

TEST(qzvTokens, IndexOfAToken)
{
    // Case and surrounding blanks are ignored, but empty tokens keep their number, so "c" in
    // "a;;c" is the third.
    EXPECT_EQ(getTokenIndex(QStringLiteral("B"), QStringLiteral("a; b ;c"), QStringLiteral(";")), 2);
    EXPECT_EQ(getTokenIndex(QStringLiteral("c"), QStringLiteral("a;;c"), QStringLiteral(";")), 3);
    EXPECT_EQ(getTokenIndex(QStringLiteral("d"), QStringLiteral("a;b"), QStringLiteral(";")), 0);
}

TEST(qzvTokens, SetAndRemoveTokens)
{
    struct SetCase {
        const char *text;
        int n;
        const char *result;
    };
    // Missing tokens are filled in as empty ones: setting the fourth of "a;b" gives "a;b;;x". The
    // other tokens survive as they were. A position of 0 returns an empty text and not the
    // unchanged input, so a caller assigning the result loses the text.
    const SetCase sets[] = {
        { "a;b", 4, "a;b;;x" },
        { "a; b ;c", 2, "a;x;c" },
        { "", 1, "x" },
        { "a;b", 0, "" },
    };
    for (const SetCase &c : sets)
        EXPECT_EQ(setToken(text(c.text), QStringLiteral(";"), c.n, QStringLiteral("x")), text(c.result)) << c.text;

    struct RemoveCase {
        const char *text;
        const char *result;
    };
    // A single token leaves nothing, but a text of blanks only comes back unchanged.
    const RemoveCase removes[] = {
        { "a;b;c", "a;b" },
        { "a", "" },
        { "", "" },
        { "  ", "  " },
        { "a;bb", "a" },
    };
    for (const RemoveCase &c : removes)
        EXPECT_EQ(strRemoveLastToken(text(c.text), QStringLiteral(";")), text(c.result)) << c.text;
}

TEST(qzvTokens, TokenRest)
{
    struct Case {
        const char *text;
        const char *sep;
        int n;
        const char *result;
    };
    // The rest keeps later separators as written: cutting "a  b   c" at 2 drops the run before b
    // and leaves the three blanks behind it. Asking for the rest from 1 returns the whole text
    // only if it contains a separator, hence the empty result for "novalue".
    const Case cases[] = {
        { "key=value=more", "=", 2, "value=more" },
        { "key=value=more", "=", 3, "more" },
        { "key=value=more", "=", 4, "" },
        { "key=value", "=", 1, "key=value" },
        { "novalue", "=", 1, "" },
        { "key=value", "=", 0, "" },
        { "a  b   c", " ", 2, "b   c" },
        { "a  b   c", " ", 3, "c" },
        // Here the separator is found with regard to case.
        { "aXb", "x", 2, "" },
        { "a;b;", ";", 3, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(getTokenRest(text(c.text), text(c.sep), c.n), text(c.result)) << c.text << " " << c.n;
    EXPECT_EQ(getTokenRestSemi(QStringLiteral("a;b;c"), 2), QStringLiteral("b;c"));
}

TEST(qzvTokens, StringsSetCount)
{
    QStringList list { "a", "b", "c" };
    // Shrinking drops entries from the end, and growing appends empty ones.
    StringsSetCount(list, 1);
    EXPECT_EQ(list, QStringList { "a" });
    StringsSetCount(list, 3);
    EXPECT_EQ(list, (QStringList { "a", "", "" }));
}

TEST(qzvTokens, SplitOutsideBracketsAndQuotes)
{
    struct Case {
        const char *text;
        const char *sepChars;
        bool skipQuotedBrackets;
        QStringList items;
    };
    // Each character of the second text is a separator of its own, and case is ignored, so "A"
    // cuts "xAyaz" twice. In the first case the blanks around "(b,c)" stay in the item, while the
    // one after f is gone.
    const Case cases[] = {
        { "a, (b,c) ,'d,e',f ", ",", false, { "a", " (b,c) ", "'d,e'", "f" } },
        { "a  b (c d)", " ", false, { "a", "b", "(c d)" } },
        { "a;b,c", ";,", false, { "a", "b", "c" } },
        { "xAyaz", "A", false, { "x", "y", "z" } },
        // A bracket inside quotes counts unless skipped.
        { "'(',a,b", ",", false, { "'(',a,b" } },
        { "'(',a,b", ",", true, { "'('", "a", "b" } },
        { "do $$ a,b $$,c", ",", false, { "do $$ a,b $$", "c" } },
        { "", ",", false, {} },
    };
    for (const Case &c : cases) {
        QStringList list { "old" };
        EXPECT_EQ(strSplitOutside(&list, text(c.text), text(c.sepChars), c.skipQuotedBrackets), c.items.size())
            << c.text;
        EXPECT_EQ(list, c.items) << c.text;
    }
}

TEST(qzvTokens, TokenOutside)
{
    // The commas inside the brackets and the quotes do not separate, which leaves three tokens.
    // They are returned trimmed.
    const QString sql = QStringLiteral("f(a,b), 'x,y' ,z");
    EXPECT_EQ(getTokenOutside(sql, QStringLiteral(","), 1), QStringLiteral("f(a,b)"));
    EXPECT_EQ(getTokenOutside(sql, QStringLiteral(","), 2), QStringLiteral("'x,y'"));
    EXPECT_EQ(getTokenOutside(sql, QStringLiteral(","), 3), QStringLiteral("z"));
    EXPECT_EQ(getTokenOutside(sql, QStringLiteral(","), 4), QString());
    EXPECT_EQ(getTokenOutside(sql, QStringLiteral(","), 0), QString());
    EXPECT_EQ(getTokenOutside(QStringLiteral("select  a   from"), QStringLiteral(" "), 3), QStringLiteral("from"));
    // Only brackets protect here, so the quoted comma cuts and the tokens are "'a", "b'", "(c,d)"
    // and "e".
    EXPECT_EQ(getTokenOutsideBrackets(QStringLiteral("'a,b',(c,d),e"), QStringLiteral(","), 2), QStringLiteral("b'"));
    EXPECT_EQ(
        getTokenOutsideBrackets(QStringLiteral("'a,b',(c,d),e"), QStringLiteral(","), 3), QStringLiteral("(c,d)"));
}

TEST(qzvTokens, DelimitedLineWithTextQualifier)
{
    struct Case {
        const char *line;
        bool doubled;
        int result;
        QStringList fields;
    };
    // The result is the number of fields, and a trailing separator adds an empty one. Unquoted
    // fields keep their blanks, but blanks before an opening qualifier are dropped. A qualifier
    // inside an unquoted field is ordinary text, as is one in a quoted field that no separator
    // follows: "a"b" reads as a"b. Doubled qualifiers become one only when the flag is set.
    const Case cases[] = {
        { "12;\"x;y\"\"z\";", true, 3, { "12", "x;y\"z", "" } },
        { "a;b", true, 2, { "a", "b" } },
        { "a;", true, 2, { "a", "" } },
        { "a;;", true, 3, { "a", "", "" } },
        { "", true, 0, {} },
        { " a ; b", true, 2, { " a ", " b" } },
        { "  \"q\";b", true, 2, { "q", "b" } },
        { "a\"b;c", true, 2, { "a\"b", "c" } },
        { "\"a\"b\";c", true, 2, { "a\"b", "c" } },
        { "\"x\"\"y\";z", false, 2, { "x\"\"y", "z" } },
        { "\"a;b\"", true, 1, { "a;b" } },
        { "a;\"\"", true, 2, { "a", "" } },
    };
    for (const Case &c : cases) {
        QStringList list { "old" };
        EXPECT_EQ(getTokenEx(list, text(c.line), QStringLiteral(";"), QStringLiteral("\""), c.doubled), c.result)
            << c.line;
        EXPECT_EQ(list, c.fields) << c.line;
    }

    struct BadCase {
        const char *fieldSep;
        const char *textSep;
        int result;
    };
    // Both separators must be exactly one character long. A wrong field separator gives -1 and a
    // wrong qualifier -2, and the list is then left as it was.
    const BadCase bad[] = { { ";;", "\"", -1 }, { "", "\"", -1 }, { ";", "", -2 }, { ";", "''", -2 } };
    for (const BadCase &c : bad) {
        QStringList list { "untouched" };
        EXPECT_EQ(getTokenEx(list, QStringLiteral("a;b"), text(c.fieldSep), text(c.textSep), true), c.result);
        EXPECT_EQ(list, QStringList { "untouched" });
    }
}

TEST(qzvTokens, FirstCharAndCopyFrom)
{
    EXPECT_EQ(strFirstChar(QStringLiteral("abc")), QStringLiteral("a"));
    EXPECT_EQ(strFirstChar(QString()), QString());
    EXPECT_EQ(strCopyFrom(QStringLiteral("abcdef"), 3), QStringLiteral("cdef"));
    // A start of 0 acts like 1, and a start past the end gives an empty text.
    EXPECT_EQ(strCopyFrom(QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(strCopyFrom(QStringLiteral("abc"), 4), QString());
}
