/*
 * Checks where a dollar-quoted body ends: just past its closing tag, at the text's end if it stays
 * open, or -1 if no quote starts at the position.
 */
#include "platform/core/DollarQuote.h"

#include <gtest/gtest.h>

TEST(DollarQuote, EndOfTheBody)
{
    struct Case {
        const char *text;
        qsizetype at;
        qsizetype end;
    };
    // In "x $f_1$ $$ $f_1$;" the inner $$ closes nothing, as the tags differ.
    const Case cases[] = {
        { "$$ a $$ b", 0, 7 },
        { "x $f_1$ $$ $f_1$;", 2, 16 },
        { "$$ open", 0, 7 },
        { "v$x$ y", 1, -1 },
        { "$1 $1", 0, -1 },
        { "a $ b", 2, -1 },
        { "$tag", 0, -1 },
        { "x", 0, -1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(dollarQuoteEnd(QString::fromUtf8(c.text), c.at), c.end) << c.text;
    EXPECT_TRUE(isIdentifierChar(u'ä'));
    EXPECT_TRUE(isIdentifierChar(u'$'));
    EXPECT_FALSE(isIdentifierChar(u'-'));
}
