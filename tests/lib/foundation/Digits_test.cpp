/*
 * Checks the test for numeric text, with its optional sign, comma and length, and the helpers that
 * pull digits out of mixed text.
 */
#include "lib/foundation/Digits.h"

#include <gtest/gtest.h>

TEST(Digits, Checks)
{
    const struct {
        const char *text;
        // 0 sets no length; with 3, "12" fails and "123" passes.
        int len;
        // A sign counts in front but not inside, as "1-2" shows; the fullwidth digit of the last
        // row is no digit here.
        bool sign, comma, expected;
    } cases[] = {
        { "-12", 0, true, false, true },
        { "-12", 0, false, false, false },
        { "1,5", 0, false, true, true },
        { "1,5", 0, false, false, false },
        { "12", 3, false, false, false },
        { "123", 3, false, false, true },
        { "", 0, true, true, false },
        { "1-2", 0, true, false, false },
        { "１", 0, false, false, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(strIsNumber(QString::fromUtf8(c.text), c.len, c.sign, c.comma), c.expected) << c.text;

    EXPECT_EQ(strDigits(QStringLiteral("a1b2-3")), QStringLiteral("123"));
    // With true, collecting stops at the 'a', so the 3 is lost.
    EXPECT_EQ(strDigits(QStringLiteral("12a3"), true), QStringLiteral("12"));
    EXPECT_EQ(StrDigitsToInt(QStringLiteral("Tel. 0711/42")), 71142);
    EXPECT_EQ(StrDigitsToInt(QStringLiteral("keine")), 0);
}
