#include "lib/foundation/TimeZone.h"

#include <gtest/gtest.h>

// The tests run with TZ=Europe/Berlin: one hour ahead of UTC in winter, two in summer.

namespace {

constexpr double Hour = 1.0 / 24.0;

TDateTime d(int year, int month, int day, int hour = 0, int minute = 0)
{
    return encodeDateTime(year, month, day, hour, minute);
}

} // namespace

TEST(TimeZone, BiasFollowsTheSeasonOfTheMoment)
{
    EXPECT_DOUBLE_EQ(GetTimeZoneBiasAt(QDateTime(QDate(2024, 1, 15), QTime(12, 0))), -60.0 / 1440.0);
    EXPECT_DOUBLE_EQ(GetTimeZoneBiasAt(QDateTime(QDate(2024, 7, 15), QTime(12, 0))), -120.0 / 1440.0);
    const double now = GetTimeZoneBias();
    EXPECT_TRUE(now == -60.0 / 1440.0 || now == -120.0 / 1440.0) << now;
}

TEST(TimeZone, LocalTimesBecomeUtcByTheBiasOfNow)
{
    const double winter = -60.0 / 1440.0;
    const double summer = -120.0 / 1440.0;
    EXPECT_NEAR(ApplyTimeZoneBias(d(2024, 1, 1, 12), winter), d(2024, 1, 1, 11), 1e-9);
    // The bias of the moment applies whatever month the given date lies in.
    EXPECT_NEAR(ApplyTimeZoneBias(d(2024, 1, 1, 12), summer), d(2024, 1, 1, 10), 1e-9);
    EXPECT_NEAR(ApplyTimeZoneBias(d(2024, 7, 1, 12), summer), d(2024, 7, 1, 10), 1e-9);
    // Below 0 the time of day counts forwards: 29.12.1899 06:00 becomes 05:00.
    EXPECT_NEAR(ApplyTimeZoneBias(-1.25, winter), -1.25 + Hour, 1e-12);
    EXPECT_NEAR(ApplyTimeZoneBias(-1.25, winter), d(1899, 12, 29, 5), 1e-9);
    EXPECT_NEAR(ApplyTimeZoneBias(0, winter), -Hour, 1e-12);

    const TDateTime local = d(2024, 3, 5, 12);
    EXPECT_DOUBLE_EQ(LocalToUTC(local), local + GetTimeZoneBias());
}
