/*
 * Pins the numeric values of the grid and toolbar option flags, the grid option sets composed from
 * them, and the text given for a grid mode. The two lists repeat the declared order, and one test
 * turns each position into the expected bit. The other tests compare against values written out
 * here.
 */
#include "lib/grid/ovkGridOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The members in their declared order: member n must be bit n.
const std::vector<TOvkGridOption> GridOptionsInOrder = {
    ovkSortable,
    ovkSortActive,
    ovkIncSearchable,
    ovkSortOnIncSearch,
    ovkSortGotoTop,
    ovkFilterable,
    ovkFilterActive,
    ovkGroupable,
    ovkGroupActive,
    ovkMultiSelect,
    ovkReadOnly,
    ovkCanInsert,
    ovkCanModify,
    ovkCanDelete,
    ovkCanMove,
    ovkEditModeable,
    ovkEditModeActive,
    ovkDeleteAskUser,
    ovkImmediateAutoEditable,
    ovkImmediateAutoEditActive,
    ovkFitColumnsInGridActive,
    ovkAutoHeight,
    ovkLoadAllRecords,
};

const std::vector<TovkToolbarOption> ToolbarOptionsInOrder = {
    ovkToolbarEnabled,
    ovkToolbarNew,
    ovkToolbarEdit,
    ovkToolbarDelete,
    ovkToolbarLfdNrUp,
    ovkToolbarLfdNrDown,
    ovkToolbarLfdNrReorg,
    ovkToolbarUser1,
    ovkToolbarUser2,
    ovkToolbarUser3,
};

TEST(GridOptionsTest, memberNIsBitN)
{
    // Position 3 expects 8 and the last one, 22, expects 0x400000, so a member inserted in the
    // middle shifts all that follow it.
    for (size_t n = 0; n < GridOptionsInOrder.size(); ++n)
        EXPECT_EQ(unsigned(GridOptionsInOrder[n]), 1u << n) << "member " << n;
    for (size_t n = 0; n < ToolbarOptionsInOrder.size(); ++n)
        EXPECT_EQ(unsigned(ToolbarOptionsInOrder[n]), 1u << n) << "member " << n;
}

TEST(GridOptionsTest, composedSetsHoldTheirMembers)
{
    EXPECT_EQ(ovkEditGridOptions, ovkCanModify | ovkEditModeable);
    EXPECT_EQ(ovkShowGridOptions, ovkSortable | ovkIncSearchable | ovkFilterable | ovkGroupable | ovkReadOnly);
    // Bits 11, 12, 13, 15, 16, 18 and 19: from ovkCanInsert to ovkImmediateAutoEditActive, without
    // ovkCanMove (14) and ovkDeleteAskUser (17).
    EXPECT_EQ(ovkFilterRowGridOptions.toInt(), 0xDB800u);
    EXPECT_TRUE(ovkFilterRowGridOptions.testFlag(ovkEditModeActive));
    // 0xCB800 lacks just bit 16, ovkEditModeActive.
    EXPECT_EQ(TOvkGridOptions::fromInt(0xCB800) | ovkEditModeActive, ovkFilterRowGridOptions);
}

TEST(GridOptionsTest, gridModusToStrNamesTheMemberOrSaysUnknown)
{
    // 4 and -1 match no named mode and must reach the fallback text.
    const std::vector<std::pair<int, QString>> cases = {
        { ovkUnspecified, "ovkUnspecified" },
        { ovkEditGrid, "ovkEditGrid" },
        { ovkShowGrid, "ovkShowGrid" },
        { ovkDxDefault, "ovkDxDefault" },
        { 4, "unknown" },
        { -1, "unknown" },
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(GridModusToStr(TovkGridModus(value)), expected) << value;
}

} // namespace
