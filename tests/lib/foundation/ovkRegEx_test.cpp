/*
 * Checks a regular expression class and the free functions built on it, with German text and mixed
 * line ends as the hard cases. A TovkRegEx takes pattern, options and subject, Match() searches
 * from the beginning and MatchAgain() from Start(), and a replacement changes the subject and
 * moves Start() behind the inserted text. Positions are counted from 1 in UTF-8 bytes, not in
 * characters. The class reports a bad pattern, or a read without a match, as ERegExError, while
 * RegExMatch answers a bad pattern with -1.
 */
#include "lib/foundation/ovkRegEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// One character but two bytes in UTF-8, so a mix-up of byte and character positions shows up as a
// wrong number or a broken text.
const QString kUmlaut = QStringLiteral("ä");

// Puts the arguments in the order the tests read best and passes the number of replacements back
// through count.
QString replaceCount(const QString &pattern, const QString &with, const QString &subject, int maxCount, int &count,
    bool caseSensitive = true)
{
    return RegExReplaceCount(pattern, with, subject, count, caseSensitive, maxCount);
}

} // namespace

TEST(ovkRegEx, MatchReturnsTheGroupsThatTookPart)
{
    // The result is 1 for a match, 0 for none and -1 for a pattern that cannot be used, the empty
    // one included. After 0 and -1 the caller's array must keep its old contents. Element 0 is the
    // whole match, and the groups follow from 1.
    struct Case {
        const char *pattern;
        const char *subject;
        bool caseSensitive;
        int result;
        QStringList groups;
    };
    // A content no case can produce, so an array that was cleared or filled without a match is
    // noticed.
    const QStringList untouched { QStringLiteral("untouched") };
    const Case cases[] = {
        { "(\\d+)-(\\d+)", "Nr 12-345 x", true, 1, { "12-345", "12", "345" } },
        { "(ab)(c)", "xABC", true, 0, untouched },
        { "(ab)(c)", "xABC", false, 1, { "ABC", "AB", "C" } },
        // The optional time part is missing, so its groups are not in the array.
        { "(\\d\\d)\\.(\\d\\d)\\.(\\d{4})( (\\d\\d):(\\d\\d))?", "am 01.02.2024", true, 1,
            { "01.02.2024", "01", "02", "2024" } },
        { "(\\d\\d)\\.(\\d\\d)\\.(\\d{4})( (\\d\\d):(\\d\\d))?", "am 01.02.2024 13:45", true, 1,
            { "01.02.2024 13:45", "01", "02", "2024", " 13:45", "13", "45" } },
        // A group in the middle that did not take part stays as an empty element.
        { "(a)(x)?(b)", "ab", true, 1, { "ab", "a", "", "b" } },
        { "(ab", "ab", true, -1, untouched },
        { "", "ab", true, -1, untouched },
        { "[", "ab", true, -1, untouched },
    };
    for (const Case &c : cases) {
        TPReg_Strings groups = untouched;
        EXPECT_EQ(RegExMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.subject), groups, c.caseSensitive, 0),
            c.result)
            << c.pattern << " / " << c.subject;
        EXPECT_EQ(groups, c.groups) << c.pattern << " / " << c.subject;
    }
}

TEST(ovkRegEx, MatchSearchesTheWholeSubjectWhateverTheStart)
{
    TPReg_Strings groups;
    // The only match lies at the first character, so a search that really began at 3 would find
    // nothing.
    EXPECT_EQ(RegExMatch(QStringLiteral("a(b)"), QStringLiteral("abxx"), groups, true, 3), 1);
    EXPECT_EQ(groups, (QStringList { "ab", "b" }));
}

TEST(ovkRegEx, OffsetsAndLengthsCountUtf8Bytes)
{
    TovkRegEx regEx;
    regEx.SetRegEx(QStringLiteral("b+"));
    // Bytes 1 and 2 are the umlaut, 3 is the x, 4 and 5 are the two b.
    regEx.SetSubject(kUmlaut + QStringLiteral("xbb") + kUmlaut);
    ASSERT_TRUE(regEx.Match());
    // "b" stands at character 3 but byte 4, because the umlaut takes two bytes.
    EXPECT_EQ(regEx.MatchedOffset(), 4);
    EXPECT_EQ(regEx.MatchedLength(), 2);
    // Start() is the first byte after the match, 4 + 2, where MatchAgain() goes on.
    EXPECT_EQ(regEx.Start(), 6);
    EXPECT_EQ(regEx.MatchedText(), QStringLiteral("bb"));

    regEx.SetRegEx(kUmlaut + QStringLiteral("+"));
    regEx.SetSubject(QStringLiteral("x") + kUmlaut + kUmlaut + QStringLiteral("y"));
    ASSERT_TRUE(regEx.Match());
    // The x is byte 1, so the first umlaut begins at 2, and two umlauts make a length of 4 bytes.
    EXPECT_EQ(regEx.MatchedOffset(), 2);
    EXPECT_EQ(regEx.MatchedLength(), 4);
    EXPECT_EQ(regEx.MatchedExpression(), kUmlaut + kUmlaut);
}

TEST(ovkRegEx, EmptyMatchesStepOverWholeCharacters)
{
    // A byte step after the empty match in front of the umlaut would land inside it.
    int count = 0;
    // The pattern matches the empty text in front of each of the three characters and once at the
    // end, which makes four.
    EXPECT_EQ(replaceCount(QStringLiteral("x*"), QStringLiteral("-"),
                  QStringLiteral("a") + kUmlaut + QStringLiteral("b"), -1, count),
        QStringLiteral("-a-") + kUmlaut + QStringLiteral("-b-"));
    EXPECT_EQ(count, 4);
    // Two characters of two and three bytes: a match in front of each and one at the end make
    // three.
    EXPECT_EQ(replaceCount(QStringLiteral("x*"), QStringLiteral("-"), kUmlaut + QStringLiteral("€"), -1, count),
        QStringLiteral("-") + kUmlaut + QStringLiteral("-€-"));
    EXPECT_EQ(count, 3);

    TovkRegEx regEx;
    regEx.SetRegEx(QStringLiteral("q?"));
    regEx.SetSubject(kUmlaut + QStringLiteral("q"));
    ASSERT_TRUE(regEx.Match());
    EXPECT_EQ(regEx.MatchedLength(), 0);
    // The match was empty at byte 1, so Start() has to step on or the search would stay there for
    // ever. It skips both bytes of the umlaut and lands on 3.
    EXPECT_EQ(regEx.Start(), 3);
    ASSERT_TRUE(regEx.MatchAgain());
    EXPECT_EQ(regEx.MatchedOffset(), 3);
    EXPECT_EQ(regEx.MatchedText(), QStringLiteral("q"));
    ASSERT_TRUE(regEx.MatchAgain());
    // The subject has three bytes, so 4 is the place behind the last one, where the empty match is
    // still allowed once.
    EXPECT_EQ(regEx.MatchedOffset(), 4);
    EXPECT_FALSE(regEx.MatchAgain());
    EXPECT_FALSE(regEx.FoundMatch());
}

TEST(ovkRegEx, EmptyMatchesKeepLineBreakPairsWhole)
{
    // The lines are joined by CR LF: a line end must not also match between CR and LF.
    QStringList lines { "a", "", "b" };
    // The fourth line of the result comes from the very end of the text: the last line also gets a
    // CR LF, and the end behind it matches once more.
    RegExReplaceStrings(QStringLiteral("$"), QStringLiteral(";"), lines, true, -1);
    EXPECT_EQ(lines, (QStringList { "a;", ";", "b;", ";" }));
    // CR LF, LF and CR each end a line, and a CR LF pair counts as one end, so four lines get four
    // marks.
    EXPECT_EQ(RegExReplace(QStringLiteral("$"), QStringLiteral("X"), QStringLiteral("a\r\nb\nc\rd"), true, -1),
        QStringLiteral("aX\r\nbX\ncX\rdX"));
}

TEST(ovkRegEx, MaxCountLimitsTheReplacementsPerPatternAndSubject)
{
    struct Case {
        int maxCount;
        const char *result;
        int count;
    };
    const Case cases[] = {
        { 0, "a1b22c333", 0 },
        { -1, "a#b#c#", 3 },
        { 1, "a#b22c333", 1 },
        { 2, "a#b#c333", 2 },
        { 9, "a#b#c#", 3 },
    };
    for (const Case &c : cases) {
        // A value no run can return, so it shows that the function sets the count itself, even
        // when a limit of 0 stops it from replacing anything.
        int count = -7;
        EXPECT_EQ(
            replaceCount(QStringLiteral("\\d+"), QStringLiteral("#"), QStringLiteral("a1b22c333"), c.maxCount, count),
            QString::fromUtf8(c.result))
            << c.maxCount;
        EXPECT_EQ(count, c.count) << c.maxCount;
    }
    EXPECT_EQ(
        RegExReplace(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("aA"), false, -1), QStringLiteral("xx"));
    EXPECT_EQ(
        RegExReplace(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("aA"), true, -1), QStringLiteral("ax"));
}

TEST(ovkRegEx, ReplacementNotations)
{
    // Groups can be named by number or by name, with $ or a backslash, bare or in braces. "$$" and
    // a doubled backslash give the plain sign, so "$$1" stays "$1". An unknown group such as $9 or
    // ${nix} gives nothing, while a $ or backslash with no group after it stays as it is.
    struct Case {
        const char *replacement;
        const char *result;
    };
    const Case cases[] = {
        { "[$2/$1]", "x [cd/ab] y" },
        { "[\\2/\\1]", "x [cd/ab] y" },
        { "[$0]", "x [ab=cd] y" },
        { "[${key}]", "x [ab] y" },
        { "[\\{val}]", "x [cd] y" },
        { "[${2}]", "x [cd] y" },
        { "$$1 \\\\2", "x $1 \\2 y" },
        { "$9|${nix}", "x | y" },
        { "$x \\y $", "x $x \\y $ y" },
        { "plain", "x plain y" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RegExReplace(QStringLiteral("(?<key>\\w+)=(?<val>\\w+)"), QString::fromUtf8(c.replacement),
                      QStringLiteral("x ab=cd y"), true, -1),
            QString::fromUtf8(c.result))
            << c.replacement;
    }
    // Two digits name group 12 only when the pattern has twelve groups.
    EXPECT_EQ(RegExReplace(QStringLiteral("(a)(b)"), QStringLiteral("$12"), QStringLiteral("ab"), true, -1),
        QStringLiteral("a2"));
    EXPECT_EQ(RegExReplace(QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"), QStringLiteral("$12"),
                  QStringLiteral("abcdefghijkl"), true, -1),
        QStringLiteral("l"));
}

TEST(ovkRegEx, ReplacedTextIsNotSearchedAgain)
{
    // If the inserted "aa" were searched too, the replacement would never come to an end.
    EXPECT_EQ(RegExReplace(QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("a-a"), true, -1),
        QStringLiteral("aa-aa"));
    TovkRegEx regEx;
    regEx.SetRegEx(QStringLiteral("o"));
    regEx.SetReplacement(QStringLiteral("0") + kUmlaut);
    regEx.SetSubject(QStringLiteral("foo"));
    ASSERT_TRUE(regEx.Match());
    EXPECT_EQ(regEx.Start(), 3);
    EXPECT_EQ(regEx.Replace(), QStringLiteral("0") + kUmlaut);
    // The match was one byte at 2. The replacement has three, one for the 0 and two for the
    // umlaut, so the next search starts at 2 + 3.
    EXPECT_EQ(regEx.Start(), 5);
    EXPECT_EQ(regEx.Subject(), QStringLiteral("f0") + kUmlaut + QStringLiteral("o"));
    // The match is used up by its replacement.
    EXPECT_THROW(regEx.Replace(), ERegExError);
}

TEST(ovkRegEx, PatternsWorkInTurnOnEachSubject)
{
    int count = 0;
    // Every pattern works on what the one before it left. "abbc" becomes "bbbc", then "c", then
    // empty, one replacement each. "aca" becomes "bcb" with two, "c" with two more and empty with
    // one. "xyz" adds none, so the total is 8.
    const TPReg_Strings result
        = RegExReplaceMulti({ "a", "b+", "c" }, { "b" }, { "abbc", "xyz", "aca" }, count, true, -1);
    // Patterns without a replacement of their own remove what they match.
    EXPECT_EQ(result, (QStringList { "", "xyz", "" }));
    EXPECT_EQ(count, 1 + 1 + 1 + 2 + 2 + 1);
}

TEST(ovkRegEx, StringListReplacementCoversEveryLine)
{
    QStringList lines { "select ::MC_REFSKZ:: from t", "where a = ::mc_refskz::", "and b = ::MC_REFSKZ::" };
    RegExReplaceStrings(QStringLiteral("::MC_REFSKZ::"), QStringLiteral("42"), lines, false, -1);
    EXPECT_EQ(lines, (QStringList { "select 42 from t", "where a = 42", "and b = 42" }));

    QStringList anchored { "ab", "ab", "" };
    // The lines are searched as one text, yet ^ matches at the start of every line and not just of
    // the first. The empty last line must not get lost when the text is split again.
    RegExReplaceStrings(QStringLiteral("^a"), QStringLiteral("X"), anchored, true, -1);
    EXPECT_EQ(anchored, (QStringList { "Xb", "Xb", "" }));
}

TEST(ovkRegEx, ErrorsOfTheEngine)
{
    int count = 0;
    try {
        // The missing bracket is noticed at the end of the pattern, hence offset 3.
        RegExReplaceCount(QStringLiteral("a(b"), QStringLiteral("x"), QStringLiteral("ab"), count, true, -1);
        FAIL() << "no error";
    } catch (const ERegExError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fehler in regulärem Ausdruck bei Offset 3: ")))
            << e.message().toStdString();
    }
    TovkRegEx regEx;
    try {
        // Compiling without a pattern is an error of its own, with a message that has no offset.
        regEx.Compile();
        FAIL() << "no error";
    } catch (const ERegExError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ein in RegEx angegebener regulärer Ausdruck ist erforderlich"));
    }
    regEx.SetRegEx(QStringLiteral("z"));
    regEx.SetSubject(QStringLiteral("abc"));
    EXPECT_FALSE(regEx.Match());
    // After a failed search there is nothing to read, so each accessor must throw instead of
    // returning old values. The lambdas are wrapped because each has a type of its own and the
    // list needs a common one.
    for (const auto &read :
        { std::function<void()>([&] { regEx.MatchedText(); }), std::function<void()>([&] { regEx.MatchedOffset(); }),
            std::function<void()>([&] { regEx.GroupCount(); }), std::function<void()>([&] { regEx.Replace(); }) }) {
        try {
            read();
            // ADD_FAILURE lets the loop go on to the other accessors, whereas FAIL would leave the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const ERegExError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Übereinstimmung erforderlich"));
        }
    }
}

TEST(ovkRegEx, SingleBytePatternIsRefusedSoNoCharacterIsSplit)
{
    // "\\C" would match the first byte of "ä" and leave half a character behind.
    for (const QString &pattern : { QStringLiteral("\\C"), QStringLiteral("x\\C+"), QStringLiteral("(?:\\C)") }) {
        int count = 0;
        try {
            replaceCount(pattern, QStringLiteral("-"), QStringLiteral("x") + kUmlaut, -1, count);
            ADD_FAILURE() << "no error for " << pattern.toStdString();
        } catch (const ERegExError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fehler in regulärem Ausdruck bei Offset ")))
                << e.message().toStdString();
        }
        // The pattern is refused before anything is replaced.
        EXPECT_EQ(count, 0);
    }
}

TEST(ovkRegEx, PropertiesAndCompiledState)
{
    TovkRegEx regEx;
    EXPECT_EQ(regEx.Options(), TRegExOptions());
    regEx.SetRegEx(QStringLiteral("^b"));
    EXPECT_FALSE(regEx.Compiled());
    regEx.Compile();
    EXPECT_TRUE(regEx.Compiled());
    // Setting the same pattern again keeps the compiled state; a change of the options below drops
    // it.
    regEx.SetRegEx(QStringLiteral("^b"));
    EXPECT_TRUE(regEx.Compiled());
    regEx.SetOptions(preMultiLine);
    EXPECT_FALSE(regEx.Compiled());

    // Every line-break convention ends a line.
    for (const char *text : { "a\nb", "a\rb", "a\r\nb" }) {
        regEx.SetSubject(QString::fromUtf8(text));
        ASSERT_TRUE(regEx.Match()) << text;
        // The b is the last byte, so its position counted from 1 equals the length, 4 for
        // "a\r\nb".
        EXPECT_EQ(regEx.MatchedOffset(), int(strlen(text)));
    }
    // A start below 1 is raised to 1. A start behind the end, such as 9 in a text of 4 bytes,
    // simply finds nothing.
    regEx.SetStart(-4);
    EXPECT_EQ(regEx.Start(), 1);
    regEx.SetStart(9);
    EXPECT_FALSE(regEx.MatchAgain());
    regEx.SetSubject(QStringLiteral("bb"));
    // A new subject puts the start back to 1, so the 9 set before has no effect on it.
    EXPECT_EQ(regEx.Start(), 1);

    regEx.SetRegEx(QStringLiteral("(x)?(y)?b"));
    regEx.SetSubject(QStringLiteral("yb xb"));
    ASSERT_TRUE(regEx.Match());
    // The first match is "yb": group 1 took no part but still counts, because group 2 behind it
    // did. It reads as empty, and so does a number the pattern does not have.
    EXPECT_EQ(regEx.GroupCount(), 2);
    EXPECT_EQ(regEx.Groups(1), QString());
    EXPECT_EQ(regEx.SubExpressions(2), QStringLiteral("y"));
    EXPECT_EQ(regEx.GetGroup(7), QString());
    ASSERT_TRUE(regEx.MatchAgain());
    // The second match is "xb", where group 2 took no part. Groups missing at the end are not
    // counted, which leaves 1.
    EXPECT_EQ(regEx.SubExpressionCount(), 1);
}

TEST(ovkRegEx, ReplaceHandlerMayChangeTheText)
{
    TovkRegEx regEx;
    QStringList seen;
    // The handler gets the text with the groups already filled in, "<a>" and not "<$1>", and what
    // it leaves in with is what goes into the subject.
    regEx.SetOnReplace([&](TovkRegEx *sender, QString &with) {
        EXPECT_EQ(sender, &regEx);
        seen << with;
        with = with.toUpper();
    });
    regEx.SetRegEx(QStringLiteral("(\\w)\\d"));
    regEx.SetReplacement(QStringLiteral("<$1>"));
    regEx.SetSubject(QStringLiteral("a1 b2 c"));
    EXPECT_TRUE(regEx.ReplaceAll());
    EXPECT_EQ(regEx.Subject(), QStringLiteral("<A> <B> c"));
    EXPECT_EQ(seen, (QStringList { "<a>", "<b>" }));
    regEx.SetSubject(QStringLiteral("none"));
    // Without a match ReplaceAll() returns false.
    EXPECT_FALSE(regEx.ReplaceAll());

    // Through the interface the object is the same.
    IovkRegEx &intf = regEx;
    intf.SetSubject(QStringLiteral("z9"));
    // Pattern, replacement and handler set on the object still apply, so "z9" becomes "<Z>".
    EXPECT_TRUE(intf.ReplaceAll());
    EXPECT_EQ(intf.Subject(), QStringLiteral("<Z>"));
}

TEST(ovkRegEx, FitWholeTellsCompleteTextsFromBeginningsAndMisfits)
{
    // "1.3" alone is complete, but in "1.3." the point can still begin the second alternative, so
    // the answer is Partial and not None. "1.3X" can no longer become a match, however it goes on.
    // In the last subject the b has a literal of its own, because directly after \xa4 it would be
    // read as another hex digit.
    const struct {
        const char *pattern;
        const char *subject;
        TRegExFit fit;
    } cases[] = {
        // A shorter complete match must not hide a longer alternative that the rest of the text begins.
        { "1\\.[0-9]([a-z]?|(\\.[0-9]{1,3}))", "1.3.", TRegExFit::Partial },
        { "1\\.[0-9]([a-z]?|(\\.[0-9]{1,3}))", "1.3.12", TRegExFit::Whole },
        { "1\\.[0-9]([a-z]?|(\\.[0-9]{1,3}))", "1.3x", TRegExFit::Whole },
        { "1\\.[0-9]([a-z]?|(\\.[0-9]{1,3}))", "1.3X", TRegExFit::None },
        { "ab|cd", "xab", TRegExFit::None }, // anchored at the start
        { "ab", "abc", TRegExFit::None }, // and at the end
        { "", "", TRegExFit::None },
        { "\xc3\xa4+b", "\xc3\xa4\xc3\xa4", TRegExFit::Partial }, // characters, not bytes
        { "\xc3\xa4+b",
            "\xc3\xa4\xc3\xa4"
            "b",
            TRegExFit::Whole },
    };
    for (const auto &c : cases) {
        TovkRegEx regEx;
        regEx.SetRegEx(QString::fromUtf8(c.pattern));
        regEx.SetSubject(QString::fromUtf8(c.subject));
        // An empty pattern throws, so the fit given in its row is never compared.
        if (!*c.pattern) {
            EXPECT_THROW(regEx.FitWhole(), ERegExError);
            continue;
        }
        EXPECT_EQ(regEx.FitWhole(), c.fit) << c.pattern << " / " << c.subject;
        // Even a text that fits as a whole leaves no match behind for the accessors to read.
        EXPECT_FALSE(regEx.FoundMatch());
    }
    TovkRegEx bad;
    bad.SetRegEx(QStringLiteral("(a"));
    // A pattern that does not compile throws too; it is not reported as None.
    EXPECT_THROW(bad.FitWhole(), ERegExError);
}
