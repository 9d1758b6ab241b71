/*
 * Checks how a table's name alone decides whether its key column is "id" or "sid", and how a short
 * alias is made from that name.
 */
#include "lib/foundation/KeyColumns.h"

#include <gtest/gtest.h>

TEST(KeyColumns, TableKeyColumns)
{
    // Near misses matter as much as hits: "vis_s0401" gives "id", but "vis_s040", one digit
    // shorter, gives "sid". Case and outer blanks are ignored.
    struct Case {
        const char *table;
        const char *expected;
    };
    const Case cases[] = {
        { "vis_s0401", "id" },
        { " VIS_S99 ", "id" },
        { "glo_a2701", "id" },
        { "vis_s07", "id" },
        { "vis_s0712", "id" },
        { "VIS_A008801", "id" },
        { "vis_a00890x", "id" },
        { "vis_s50", "sid" },
        { "vis_a0051", "sid" },
        { "GLO_X", "sid" },
        { "vis_d0101", "id" },
        { "ein_d_firma", "id" },
        { "vis_s040", "sid" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetTableKeyColumn(QString::fromLatin1(c.table)), QString::fromLatin1(c.expected)) << c.table;

    QString preset = QStringLiteral("nr");
    // A preset column wins over the derived "sid".
    EXPECT_EQ(TableKeyColumn(QStringLiteral("vis_s50"), preset), QStringLiteral("nr"));
    QString blank = QStringLiteral(" ");
    // A blank preset counts as none, and the derived column is written back into the variable.
    EXPECT_EQ(TableKeyColumn(QStringLiteral("vis_s50"), blank), QStringLiteral("sid"));
    EXPECT_EQ(blank, QStringLiteral("sid"));
}

TEST(KeyColumns, TableAliasNames)
{
    EXPECT_EQ(TableAliasName(QStringLiteral("vis_a00880")), QStringLiteral("a00880"));
    // The number is padded to two digits.
    EXPECT_EQ(TableAliasName(QStringLiteral("vis_s0401"), QStringLiteral("3")), QStringLiteral("s0401_03"));
    // Without a '_' in the name nothing is left in front of the number.
    EXPECT_EQ(TableAliasName(QStringLiteral("plain"), QStringLiteral("12")), QStringLiteral("_12"));
    EXPECT_EQ(TableAliasName(QStringLiteral(" vis_s 04 "), QStringLiteral(" 1 2 ")), QStringLiteral("s04_12"));
    // The cut is made at the first '_', so later ones stay; a blank number adds no suffix.
    EXPECT_EQ(TableAliasName(QStringLiteral("glo_a27_x"), QStringLiteral(" ")), QStringLiteral("a27_x"));
}
