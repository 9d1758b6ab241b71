/*
 * Checks date-time values kept as a floating-point count of days, where 0 is 30 December 1899 and
 * the fraction is the time of day. Values are built from calendar parts or a QDateTime and turned
 * back, and the tests expect the same wall-clock time without any zone shift. Parts that form no
 * real date or time must raise EConvertError. The clock behind the current time is shared state
 * that a test can replace and has to put back.
 */
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TDateTime d(int year, int month, int day, int hour = 0, int minute = 0)
{
    return encodeDateTime(year, month, day, hour, minute);
}

} // namespace

TEST(DateTimeValue, CountsDaysSince1899)
{
    EXPECT_EQ(d(1899, 12, 30), 0.0);
    EXPECT_EQ(d(1920, 12, 31), NullDateLow);
    EXPECT_EQ(d(9999, 1, 1), NullDateHigh);
    EXPECT_EQ(d(1753, 1, 1), NullDate1753);
    // 5 March 2024 is day 45356, and noon adds half a day.
    EXPECT_DOUBLE_EQ(d(2024, 3, 5, 12), 45356.5);
    // Below 0 the fraction still counts forwards from midnight.
    EXPECT_DOUBLE_EQ(d(1899, 12, 29, 6), -1.25);
    // The day is -1 and the fraction 0.25 is added to it as 6 hours, giving 06:00 on the 29th.
    // Plain arithmetic on -1.25 would give 18:00 on the 28th.
    EXPECT_EQ(qDateTimeFromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 15, 250), Qt::UTC);
    EXPECT_EQ(qDateTimeFromDateTime(dateTimeFromQDateTime(moment)), moment);
    // Wall-clock values: no zone arithmetic, so the hours the local clock skips (2026 and 1945 in Berlin) exist.
    for (const QDateTime &skipped : { QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC),
             QDateTime(QDate(1945, 5, 24), QTime(2, 30), Qt::UTC) }) {
        const TDateTime value = dateTimeFromQDateTime(skipped);
        EXPECT_EQ(qDateFromDateTime(value), skipped.date());
        EXPECT_EQ(qDateTimeFromDateTime(value), skipped);
    }
    EXPECT_EQ(dateTimeFromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30))), d(2024, 3, 5, 14, 30))
        << "a local time counts by its own date and time";
    // Qt takes a zone's time that its clock skips for invalid, yet it keeps the date and time it was given.
    EXPECT_EQ(dateTimeFromQDateTime(QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone("Europe/Berlin"))),
        d(2026, 3, 29, 2, 30));
    // The fraction is cut off, not rounded, so a minute before midnight still belongs to its own
    // day.
    EXPECT_EQ(qDateFromDateTime(d(2024, 3, 5, 23, 59)), QDate(2024, 3, 5));
    // An invalid QDateTime gives 0.0, the same value as 30 December 1899, so a caller cannot tell
    // the two apart afterwards.
    EXPECT_EQ(dateTimeFromQDateTime(QDateTime()), 0.0);
}

TEST(DateTimeValue, PartsOutsideTheCalendarOrTheClockAreRefused)
{
    const struct {
        int year, month, day, hour, minute, second, msec;
    } cases[] = {
        { 2023, 2, 29, 0, 0, 0, 0 },
        { 2026, 4, 31, 0, 0, 0, 0 },
        { 2026, 13, 1, 0, 0, 0, 0 },
        { 0, 1, 1, 0, 0, 0, 0 },
        { 10000, 1, 1, 0, 0, 0, 0 },
        { 2026, 3, 29, 24, 0, 0, 0 },
        { 2026, 3, 29, 10, 60, 0, 0 },
        { 2026, 3, 29, 10, 0, 60, 0 },
        { 2026, 3, 29, 10, 0, 0, 1000 },
        { 2026, 3, 29, -1, 0, 0, 0 },
    };
    // Each row breaks one part only, such as 29 February in a year without one, or hour 24, which
    // is not taken as midnight of the next day.
    for (const auto &c : cases)
        EXPECT_THROW(encodeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.msec), EConvertError)
            << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':' << c.second << '.'
            << c.msec;
    // The accepted edges: a real leap day, the first day of year 1, and the last millisecond of
    // year 9999, which is 86399999 of the day's 86400000.
    EXPECT_EQ(encodeDateTime(2024, 2, 29), 45351.0);
    EXPECT_EQ(encodeDateTime(1, 1, 1), -693593.0);
    EXPECT_DOUBLE_EQ(encodeDateTime(9999, 12, 31, 23, 59, 59, 999), 2958465.0 + 86399999.0 / 86400000.0);
}

TEST(DateTimeValue, NowAndTodayFollowTheClockATestSets)
{
    setDateTimeClock([] { return d(2024, 12, 31, 23, 59); });
    EXPECT_EQ(nowDateTime(), d(2024, 12, 31, 23, 59));
    EXPECT_EQ(todayDateTime(), d(2024, 12, 31));
    EXPECT_EQ(DateTimeParts::currentDate(), QDate(2024, 12, 31));
    // An empty function restores the real clock. Without this, later tests in the same process
    // would keep seeing 2024.
    setDateTimeClock({});
    EXPECT_EQ(DateTimeParts::currentDate(), QDate::currentDate()) << "Qt's clock again";
}
