// Placeholders in SQL and other texts: found in the right order, filled by name and replaced.
#include "lib/data/Sqlparams.h"
#include "platform/core/DateTimeValue.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The names are read after initParams, the call that searches the text.
QStringList foundNames(const QString &sql, const QString &sep)
{
    TSqlParams p(sql, sep);
    p.initParams();
    return p.names;
}

// The order matters for nested placeholders: an outer block comes before the macros inside it. In
// the first row the block closes last and so stands first, then B, then A. A name that occurs
// twice is listed once, and a start without an end or an end without a start is ignored.
TEST(SqlParams, FindsMacrosAndBlocksLastFoundFirst)
{
    struct Case {
        const char *sql;
        QStringList names;
    } const cases[] = {
        { "select ::A:: from t where <:upper(::B::):>", { "upper(::B::)", "B", "A" } },
        { "select ::A::, ::A:: from t", { "A" } },
        { "select 1 from dual", {} },
        { "select ::A:: from t :> x", { "A" } },
        { "select <: ::A:: from t", { "A" } },
        // The character after a closing pair starts afresh: ":::" does not reopen, so ":>" can follow.
        { "::A:::B::", { "A" } },
        { "<:x ::A:::>", { "x ::A::", "A" } },
        { "<:<:inner:> outer:>", { "<:inner:> outer", "inner" } },
        { "::  spaced ::", { "spaced" } },
        // Names ignore case: the later spelling is the one kept.
        { "select ::a:: from t where x = ::A::", { "A" } },
        { "<:Upper(::b::):> <:UPPER(::B::):>", { "UPPER(::B::)", "B" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(foundNames(c.sql, "::"), c.names) << c.sql;
}

// With another delimiter the text is cut at each one and every second piece is a name, in upper
// case and in text order. "a %b% c %d" gives the pieces "a ", "b", " c ", "d" and so B and D; a
// last piece without closing delimiter still counts.
TEST(SqlParams, FindsEverySecondPieceWithOtherDelimiters)
{
    EXPECT_EQ(foundNames("select * from t where a like '%x%'", "%"), QStringList { "X" });
    EXPECT_EQ(foundNames("a %b% c %d", "%"), (QStringList { "B", "D" }));
    EXPECT_EQ(foundNames("select %rest of it", "%"), QStringList { "REST OF IT" });
    EXPECT_EQ(foundNames("no delimiter", "%"), QStringList {});
}

TEST(SqlParams, OptionsAreWhatFollowsTheFirstBracket)
{
    // The options run parallel to the names, last found first, so the empty one belongs to PLAIN.
    // CR and LF turn into one blank each, which makes three blanks before "bis".
    TSqlParams p("::DATUM(von, \r\nbis)::  ::PLAIN::", "::");
    ASSERT_EQ(p.initParams(), 2);
    EXPECT_EQ(p.options, (QStringList { "", "von,   bis" }));
}

TEST(SqlParams, TextWithoutPlaceholdersStaysUnchanged)
{
    TSqlParams p("select 1 from dual", "::");
    EXPECT_EQ(p.initParams(), 0);
    EXPECT_EQ(p.replaceParams(), "select 1 from dual");
}

TEST(SqlParams, ReplacesEveryOccurrenceIgnoringCase)
{
    TSqlParams p("select ::a:: from t where x = ::A:: and <:a:>", "::");
    p.initParams();
    // Names are trimmed and compared in any case, and one value fills both ::A:: and <:a:>. The
    // return value tells whether the placeholder exists.
    EXPECT_TRUE(p.setValue(" a ", "1"));
    EXPECT_FALSE(p.setValue("unknown", "2"));
    EXPECT_FALSE(p.isParam("  "));
    EXPECT_EQ(p.replaceParams(), "select 1 from t where x = 1 and 1");
    EXPECT_EQ(p.sqlResult, "select 1 from t where x = 1 and 1");
}

TEST(SqlParams, UnsetValuesBecomeEmptyAndTheKeepMarkerStays)
{
    TSqlParams p("a ::X:: b ::Y:: c", "::");
    p.initParams();
    // A value of character 2 means that the placeholder is to stay in the text, whereas X without
    // any value disappears.
    p.setValue("Y", QString(QChar(2)));
    EXPECT_EQ(p.replaceParams(), "a  b ::Y:: c");
}

// A placeholder with "#" answers to its name without it as long as no plain one exists.
TEST(SqlParams, OptionalPlaceholderFoundUnderItsPlainName)
{
    TSqlParams alone("where x = ::#OPT::", "::");
    alone.initParams();
    EXPECT_TRUE(alone.setValue("opt", "5"));
    EXPECT_EQ(alone.getValue("OPT"), "5");
    EXPECT_EQ(alone.replaceParams(), "where x = 5");

    TSqlParams both("::OPT:: ::#OPT::", "::");
    both.initParams();
    // With both present the value goes to the plain one and #OPT stays empty. A name list that
    // contains opt fills #OPT from it for that call; the next call without a list shows that
    // nothing was stored.
    both.setValue("OPT", "7");
    EXPECT_EQ(both.getValue("#OPT"), "");
    EXPECT_EQ(both.replaceParams(QString(), "x;opt"), "7 7");
    EXPECT_EQ(both.replaceParams(), "7 ");
}

// A placeholder outside the list stays in the text instead of becoming empty.
TEST(SqlParams, ListOfNamesLimitsTheReplacement)
{
    TSqlParams p("::A:: ::B::", "::");
    p.initParams();
    p.setValue("A", "1");
    p.setValue("B", "2");
    EXPECT_EQ(p.replaceParams(QString(), "b"), "::A:: 2");
    EXPECT_EQ(p.replaceParamsNames("b"), "1 2");
}

TEST(SqlParams, LinesAndDateRanges)
{
    // ZRBIS1 is an exclusive end and gets the following day, 01.03.2024 after the leap day, while
    // ZRBIS1_EQ gets the day itself.
    TSqlParams p("d >= ::ZRVON1:: and d < ::ZRBIS1:: and e <= ::ZRBIS1_EQ:: ::N::", "::");
    p.initParams();
    EXPECT_TRUE(p.setParamsZr1(encodeDateTime(2024, 2, 1), encodeDateTime(2024, 2, 29)));
    // The setters return false when the text has no placeholder for anything they were given. A
    // line is split at its first equals sign, so "a=b" arrives whole.
    EXPECT_FALSE(p.setParamsZr2(encodeDateTime(2024, 2, 1), encodeDateTime(2024, 2, 29)));
    EXPECT_FALSE(p.setParams({ "unknown=1", "no equals sign" }));
    EXPECT_TRUE(p.setParams({ " N =a=b" }));
    EXPECT_EQ(p.replaceParams(), "d >= '01.02.2024' and d < '01.03.2024' and e <= '29.02.2024' a=b");
}

TEST(SqlParams, PercentDelimiter)
{
    TSqlParams p("select %tab% from %tab%", "%");
    ASSERT_EQ(p.initParams(), 1);
    p.setValue("tab", "vis_d0101");
    EXPECT_EQ(p.replaceParams(), "select vis_d0101 from vis_d0101");
}

// A line with a longer name also fills placeholders that are the end of it, s.tab.STATUS thus
// filling tab.STATUS, but not the other way round. Placeholders without a line stay, in contrast
// to replaceParams.
TEST(SqlParams, ReplaceSqlParamsFromLines)
{
    struct Case {
        const char *sql;
        QStringList lines;
        const char *result;
    } const cases[] = {
        { "x = ::s.tab.STATUS:: and y = ::tab.STATUS::", { "s.tab.STATUS=1" }, "x = 1 and y = 1" },
        { "x = ::s.tab.STATUS:: and y = ::tab.STATUS::", { "tab.STATUS=1" }, "x = ::s.tab.STATUS:: and y = 1" },
        { "::A:: ::B::", { "A=1" }, "1 ::B::" },
        // A line without a name fills nothing, the other placeholders stay for later lines.
        { "::A:: ::B::", { "junk", "B=2" }, "::A:: 2" },
        { "no macros", { "A=1" }, "no macros" },
    };
    for (const auto &c : cases) {
        QString text;
        replaceSqlParams(c.sql, &c.lines, text);
        EXPECT_EQ(text, c.result) << c.sql;
    }
    QString text;
    replaceSqlParams("::A::", nullptr, text);
    EXPECT_EQ(text, "::A::");
}

// The start of a block counts under any delimiter, "::" just when it is the delimiter; an empty
// delimiter matches nothing.
TEST(SqlParams, TextHasParams)
{
    EXPECT_TRUE(textHasParams("a <: b", "%"));
    EXPECT_TRUE(textHasParams("a % b", "%"));
    EXPECT_FALSE(textHasParams("a :: b", "%"));
    EXPECT_FALSE(textHasParams("a b", ""));
}

} // namespace
