#include "platform/core/DateTimeValue.h"

#include <gtest/gtest.h>

TEST(DateTimeValue, CountsDaysSince1899)
{
    EXPECT_EQ(encodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDateTime(1920, 12, 31), NullDateLow);
    EXPECT_EQ(encodeDateTime(9999, 1, 1), NullDateHigh);
    EXPECT_EQ(encodeDateTime(1753, 1, 1), NullDate1753);
    EXPECT_DOUBLE_EQ(encodeDateTime(2024, 3, 5, 12), 45356.5);
    // Below 0 the fraction still counts forwards from midnight.
    EXPECT_DOUBLE_EQ(encodeDateTime(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(qDateTimeFromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 15, 250));
    EXPECT_EQ(qDateTimeFromDateTime(dateTimeFromQDateTime(moment)), moment);
    EXPECT_EQ(qDateFromDateTime(encodeDateTime(2024, 3, 5, 23, 59)), QDate(2024, 3, 5));
    EXPECT_EQ(dateTimeFromQDateTime(QDateTime()), 0.0);
}
