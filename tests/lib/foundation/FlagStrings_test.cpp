/*
 * Checks texts of '0' and '1' that serve as lists of flags, with positions counted from 1.
 */
#include "lib/foundation/FlagStrings.h"

#include <gtest/gtest.h>

TEST(FlagStrings, ReadAndSet)
{
    EXPECT_EQ(BoolToFlagStr(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToFlagStr(false), QStringLiteral("0"));
    EXPECT_FALSE(FlagStrToBool(QStringLiteral("0")));
    // Just "0" reads as false here; an empty text counts as true.
    EXPECT_TRUE(FlagStrToBool(QString()));
    EXPECT_TRUE(FlagStrToBool(QStringLiteral("00")));

    const QString flags = QStringLiteral("0101");
    EXPECT_FALSE(GetFlagAt(flags, 1));
    EXPECT_TRUE(GetFlagAt(flags, 2));
    // A position outside the text reads as false.
    EXPECT_FALSE(GetFlagAt(flags, 0));
    EXPECT_FALSE(GetFlagAt(flags, 5));

    QString changed = flags;
    EXPECT_TRUE(SetFlagAt(changed, 1, true));
    EXPECT_TRUE(SetFlagAt(changed, 4, false));
    EXPECT_EQ(changed, QStringLiteral("1100"));
    for (int index : { 0, 5, -1 }) {
        // A position outside the text is refused, and the text is not lengthened to reach it.
        EXPECT_FALSE(SetFlagAt(changed, index, true)) << index;
        EXPECT_EQ(changed, QStringLiteral("1100"));
    }
}
