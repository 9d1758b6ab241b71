// The position codes of tree rows: the TV_CODE part of a position, the next sibling CODE (with the refusal once
// the width is used up) and the sibling filter with its quoting.
#include "lib/grid/TreeCodes.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Positions count from zero and codes from one, so position 2 gives "03". The sibling count sets
// the width: 120 has three digits, hence "011" for position 10.
TEST(TreeCodes, ThePositionPartIsPaddedToTheSiblingCount)
{
    EXPECT_EQ(treePositionCode(2, 3), "03");
    EXPECT_EQ(treePositionCode(2, 12), "03") << "at least two digits";
    EXPECT_EQ(treePositionCode(10, 120), "011");
    EXPECT_EQ(treePositionCode(0, 0), "01");
}

TEST(TreeCodes, TheNextSiblingCodeFollowsTheLargestNumber)
{
    // An empty optional means the width is used up; an optional holding an empty string is a
    // different result, given for the siblings of "A", and the comparison tells them apart.
    struct Case {
        const char *parent;
        QStringList siblings;
        std::optional<QString> next;
    };
    // The number after the parent's code keeps its siblings' width: "01009" gives 009 + 1 = "010",
    // but "0199" would need a third digit and is refused. Blank codes are skipped, and without a
    // usable one numbering starts at "01".
    const Case cases[] = {
        { "01", { "0109", "0105", "" }, QStringLiteral("0110") },
        { "01", {}, QStringLiteral("0101") },
        { "01", { "", "" }, QStringLiteral("0101") },
        { "01", { "0198", "0199" }, std::nullopt },
        { "01", { "01009", "01002" }, QStringLiteral("01010") },
        { "", { "01", "10", "02" }, QStringLiteral("11") },
        { "", { "09" }, QStringLiteral("10") },
        { "A", { "A01" }, QString() },
        { "0'3", {}, QStringLiteral("0'301") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.siblings.join(u',').toStdString());
        EXPECT_EQ(nextSiblingCode(QString::fromLatin1(c.parent), c.siblings), c.next);
    }
}

TEST(TreeCodes, TheSiblingFilterQuotesTextsAndWritesNumbersOnly)
{
    struct Case {
        QVariant parent;
        bool numeric;
        const char *code;
        QVariant root;
        const char *filter;
    };
    // A null parent, or one equal to the root value, selects the root rows; a null root drops the
    // OR part. Text under the numeric flag that is no number yields an empty filter. Blanks count,
    // as the strings are compared exactly.
    const Case cases[] = {
        { 5, true, "01", -1, "TV_OWN = 5 AND CODE = '01*'" },
        { QVariant(), true, "", -1, "TV_OWN IS NULL  OR TV_OWN = -1" },
        { -1, true, "", -1, "TV_OWN IS NULL  OR TV_OWN = -1" },
        { QVariant(), true, "", QVariant(), "TV_OWN IS NULL " },
        { QVariant(), false, "", QStringLiteral("X"), "TV_OWN IS NULL  OR TV_OWN = 'X' " },
        { QStringLiteral("O'Brien"), false, "0'1", -1, "TV_OWN = 'O''Brien' AND CODE = '0''1*'" },
        { QStringLiteral("5 OR 1=1"), true, "01", -1, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(siblingCodeFilter(QStringLiteral("TV_OWN"), c.parent, c.numeric, QString::fromLatin1(c.code), c.root),
            QString::fromLatin1(c.filter));
    }
}

} // namespace
