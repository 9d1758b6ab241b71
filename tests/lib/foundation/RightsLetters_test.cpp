/*
 * Runs strIntersectChars over a table of letter pairs, where % stands for all letters of the other
 * side.
 */
#include "lib/foundation/RightsLetters.h"

#include <gtest/gtest.h>

TEST(RightsLetters, RightsLetters)
{
    struct Case {
        const char *a;
        const char *b;
        const char *expected;
    };
    // HhW with h gives Hh: case is ignored, and every matching letter of the first text stays.
    const Case cases[] = {
        { "HWF", "wd", "W" },
        { "%", "", "" },
        { "", "%", "" },
        { "%", "%", "%" },
        { "HWF", "%", "HWF" },
        { "%", "DP", "DP" },
        { "HhW", "h", "Hh" },
        { "HWF", " ", "" },
        { "HWF", "x", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            strIntersectChars(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.expected))
            << c.a << " / " << c.b;
    }
}
