/*
 * Checks padding to a width with a repeated filler, and integer recognition with and without a
 * range check.
 */
#include "lib/foundation/TextFill.h"

#include <gtest/gtest.h>

TEST(TextFill, FillsAndIntegers)
{
    EXPECT_EQ(strFillLeft(QStringLiteral("7"), 3, QStringLiteral("0")), QStringLiteral("007"));
    // Five characters are missing, so the filler ab is cut off in its third repetition: ababa,
    // then x.
    EXPECT_EQ(strFillLeft(QStringLiteral("x"), 6, QStringLiteral("ab")), QStringLiteral("ababax"));
    EXPECT_EQ(strFillLeft(QStringLiteral("abc"), 2, QStringLiteral("0")), QStringLiteral("abc"));
    EXPECT_EQ(strFillRight(QStringLiteral("x"), 4, QStringLiteral("-=")), QStringLiteral("x-=-"));

    struct Case {
        const char *text;
        bool plain;
        bool checked;
    };
    // The plain check looks at the form alone, so a lone sign passes; the checked one also needs a
    // 32-bit value, which 2147483648 exceeds by one.
    const Case cases[] = {
        { "12", true, true },
        { " -5 ", true, true },
        { "+", true, false },
        { "-", true, false },
        { "", false, false },
        { "1.5", false, false },
        { "1-2", false, false },
        { "99999999999", true, false },
        { "2147483647", true, true },
        { "-2147483648", true, true },
        { "2147483648", true, false },
        { "a1", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(strIsInteger(QString::fromLatin1(c.text)), c.plain) << c.text;
        EXPECT_EQ(strIsInteger(QString::fromLatin1(c.text), true), c.checked) << c.text;
    }
}
