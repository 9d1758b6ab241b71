/*
 * Pins the build report as exact text, with its column padding and CR LF separators, so that a
 * changed option or layout is noticed here.
 */
#include "lib/foundation/BuildInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(BuildInfo, Texts)
{
    EXPECT_EQ(MemoryManagerInfo(), QStringLiteral("MemoryManager           : ShareMem"));

    const QStringList lines = BuildOptionsText().split(QStringLiteral("\r\n"));
    // Asserted because the indexed reads below rely on it; a CR LF at the end would make split
    // yield a twelfth, empty line.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.first(), QStringLiteral("EUREKALOG               : True"));
    EXPECT_EQ(lines.at(4), QStringLiteral("RBTEECHART              : False"));
    EXPECT_EQ(lines.at(8), QStringLiteral("USE_SYNEDIT             : True"));
    EXPECT_EQ(lines.last(), QStringLiteral("DLL_NOGUI               : False"));
    EXPECT_FALSE(BuildOptionsText().endsWith(QStringLiteral("\r\n")));
}
