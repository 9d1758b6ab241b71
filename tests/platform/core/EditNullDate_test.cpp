/*
 * Checks that EditNullDate and a null QDate convert into each other, while real dates keep their
 * day.
 */
#include "platform/core/EditNullDate.h"

#include <gtest/gtest.h>

namespace {

TDateTime d(int year, int month, int day, int hour = 0)
{
    return encodeDateTime(year, month, day, hour);
}

} // namespace

TEST(EditNullDate, IsANullDateInside)
{
    EXPECT_TRUE(qDateFromEditDate(EditNullDate).isNull());
    EXPECT_EQ(editDateFromQDate(QDate()), EditNullDate);
    // QDate holds no 30 February and becomes invalid, so it counts as no date.
    EXPECT_EQ(editDateFromQDate(QDate(2024, 2, 30)), EditNullDate);
    EXPECT_EQ(qDateFromEditDate(d(2024, 3, 5, 12)), QDate(2024, 3, 5));
    EXPECT_EQ(editDateFromQDate(QDate(2024, 3, 5)), d(2024, 3, 5));
    // 30.12.1899 is a date like any other.
    EXPECT_EQ(qDateFromEditDate(0), QDate(1899, 12, 30));
}
