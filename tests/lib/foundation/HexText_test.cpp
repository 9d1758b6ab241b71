/*
 * Checks the test for hex text and the conversions from hex to numbers and between hex and text.
 */
#include "lib/foundation/HexText.h"

#include <gtest/gtest.h>

TEST(HexTexts, IsHexText)
{
    EXPECT_TRUE(IsHexText(QString()));
    EXPECT_TRUE(IsHexText(QStringLiteral(" 0aFf9B ")));
    // An odd number of digits is refused, since two make a byte.
    EXPECT_FALSE(IsHexText(QStringLiteral("abc")));
    EXPECT_FALSE(IsHexText(QStringLiteral("0G")));
    EXPECT_FALSE(IsHexText(QStringLiteral("0a 1b")));
}

TEST(HexTexts, HexToIntWeighsDigitsFromTheRight)
{
    EXPECT_EQ(HexToInt(QStringLiteral("ff")), 255);
    // The 'x' counts as 0 but keeps its place: 1*256 + 0*16 + 1 = 257.
    EXPECT_EQ(HexToInt(QStringLiteral("1x1")), 257);
    EXPECT_EQ(HexToInt(QStringLiteral("7FFFFFFF")), 2147483647);
    // All 32 bits set read as a signed number.
    EXPECT_EQ(HexToInt(QStringLiteral("FFFFFFFF")), -1);
    EXPECT_EQ(HexToInt(QString()), 0);
}

TEST(HexTexts, StrToHexAndBack)
{
    // The euro sign, U+20AC, appears by its low byte AC; HexToStr below takes it from 80, its
    // place in Windows-1252.
    EXPECT_EQ(strToHex(QStringLiteral("AÄ€")), QStringLiteral("41C4AC"));
    EXPECT_EQ(HexToStr(QStringLiteral("41c480")), QStringLiteral("AÄ€"));
    EXPECT_EQ(HexToStr(QStringLiteral(" 41 ")), QStringLiteral("A"));
    EXPECT_EQ(HexToStr(QString()), QString());
    EXPECT_EQ(HexToStr(QStringLiteral("414")), QString());
    EXPECT_EQ(HexToStr(QStringLiteral("4G")), QString());
}
