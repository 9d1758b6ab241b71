/*
 * Checks the conversions between TDateTime values and German date, time and duration texts,
 * together with the month, week and year arithmetic. Inputs come from d(), and matches() judges
 * texts that depend on the clock by their shape alone. Two ranges run through the tests: dates
 * from 1921 to 9998 count as real dates, while years 1 to 9999 can be converted at all and
 * anything beyond raises EConvertError. Zero is special, since several functions read it as the
 * current day and others as no date. The stopwatch keeps state for the whole program, so its first
 * check needs a process in which nothing has started it.
 */
#include "lib/foundation/qzvDates.h"
#include "platform/core/Exception.h"
#include "tests/support/ScriptedIO.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The whole part of the result is the day number and the fraction is the time, so d(2024, 3, 5,
// 12) is 45356.5. Omitted time parts are zero, which gives midnight and a value without fraction.
TDateTime d(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return encodeDateTime(year, month, day, hour, minute, second, msec);
}

// The anchored pattern has to cover the whole text. Without the anchoring, the pattern for a time
// alone would also accept a text with a date in front of it.
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

} // namespace

TEST(qzvDates, NullDatesAndDateTexts)
{
    // Accepted dates start at 01.01.1921 and stop before 01.01.9999. The day just before the
    // start, 31.12.1920, already collapses to 0.
    EXPECT_EQ(ValidDateOrZero(d(1920, 12, 31)), 0.0);
    EXPECT_EQ(ValidDateOrZero(d(9999, 1, 1)), 0.0);
    EXPECT_EQ(ValidDateOrZero(d(1921, 1, 1)), d(1921, 1, 1));
    EXPECT_EQ(ValidDateOrZero(d(1753, 1, 1)), 0.0);
    EXPECT_TRUE(IsEmptyDate(0));
    EXPECT_FALSE(IsEmptyDate(d(2024, 1, 1)));
    // A date outside the range counts as empty too, so 31.12.1920 gives the fallback 7.0 although
    // its value is not 0.
    EXPECT_EQ(DateIfEmpty(d(1920, 12, 31), 7.0), 7.0);
    EXPECT_EQ(DateIfEmpty(d(2024, 1, 1), 7.0), d(2024, 1, 1));

    for (const char *nullText : { "31.12.1920", "01.01.9999", "01.01.1753" })
        EXPECT_FALSE(DateStrIsSet(QLatin1String(nullText))) << nullText;
    // A null text is not one of the null dates and therefore counts as set. Callers that care
    // about missing text have to test for it themselves.
    EXPECT_TRUE(DateStrIsSet(QString()));
    EXPECT_TRUE(DateStrIsSet(QStringLiteral("02.01.1921")));

    // Only the shape is judged, not the calendar. The first digit of the day may go up to 3 and
    // that of the month up to 1, so 31.19.2024 passes while 41.01.2024 and 01.21.2024 fail. Digits
    // must fill two, two and four places, and a trailing blank is refused.
    const struct {
        const char *text;
        bool shape;
    } shapes[] = { { "05.03.2024", true }, { "31.19.2024", true }, { "41.01.2024", false }, { "01.21.2024", false },
        { "5.3.2024", false }, { "05-03-2024", false }, { "05.03.20x4", false }, { "05.03.2024 ", false } };
    for (const auto &c : shapes)
        EXPECT_EQ(IsDateStrDE(QLatin1String(c.text)), c.shape) << c.text;

    EXPECT_EQ(DateToStrDE(d(2024, 3, 5, 14)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(DateToStrQuoted(d(2024, 3, 5), true), QStringLiteral("'05.03.2024'"));
    EXPECT_EQ(DateToStrQuoted(d(2024, 3, 5), false), QStringLiteral("05.03.2024"));
}

TEST(qzvDates, MacroTextsHaveTheirFixedShapes)
{
    EXPECT_TRUE(matches(TodayStr(), R"(\d\d\.\d\d\.\d{4})")) << TodayStr().toStdString();
    EXPECT_TRUE(matches(TimeStr(), R"(\d\d:\d\d:\d\d)"));
    EXPECT_TRUE(matches(NowStr(), R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"));
    EXPECT_TRUE(matches(TodayFileStr(), R"(\d{4}_\d\d_\d\d)"));
    EXPECT_TRUE(matches(TimeFileStr(), R"(\d{6})"));
    EXPECT_TRUE(matches(NowFileStr(), R"(\d{4}_\d\d_\d\d_\d{6})"));
    // Ties the macro to DateToStrDE, so a change of the date format has to reach both.
    EXPECT_EQ(TodayStr(), DateToStrDE(todayDateTime()));
}

TEST(qzvDates, YearAndMonthOfZeroAreTheCurrentOnes)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(YearOf(0), today.year());
    EXPECT_EQ(MonthOf(0), today.month());
    EXPECT_EQ(YearStr(0), QString::number(today.year()));
    // Only 0 stands for today. A negative value has no year or month here and gives 0.
    EXPECT_EQ(YearOf(-5), 0);
    EXPECT_EQ(MonthOf(-5), 0);
    EXPECT_EQ(YearOf(d(2024, 3, 5)), 2024);
    EXPECT_EQ(MonthOf(d(2024, 3, 5)), 3);
    EXPECT_EQ(YearStr(d(1999, 12, 31)), QStringLiteral("1999"));
}

TEST(qzvDates, RoundedTimesCarryUpToTwentyFourHours)
{
    // Half a second rounds up: 59.500 seconds become 60 and carry into the minute, giving
    // 10:16:00, while 59.499 stay at 59.
    EXPECT_EQ(TimeToStrRounded(d(2024, 3, 5, 10, 15, 59, 500)), QStringLiteral("10:16:00"));
    EXPECT_EQ(TimeToStrRounded(d(2024, 3, 5, 10, 15, 59, 499)), QStringLiteral("10:15:59"));
    // The carry stops at the day. 23:59:59.600 turns into hour 24 of the same day, so the date
    // printed beside it below stays 05.03. and does not become 06.03. with 00:00:00.
    EXPECT_EQ(TimeToStrRounded(d(2024, 3, 5, 23, 59, 59, 600)), QStringLiteral("24:00:00"));
    EXPECT_EQ(TimeToStrRounded(d(2024, 3, 5)), QStringLiteral("00:00:00"));
    EXPECT_EQ(DateTimeToStrDE(d(2024, 3, 5, 23, 59, 59, 600)), QStringLiteral("05.03.2024 24:00:00"));
    EXPECT_EQ(DateTimeToStrDE(d(2024, 3, 5, 8, 5, 3)), QStringLiteral("05.03.2024 08:05:03"));
    // Zero is no date, so the text is empty and not 30.12.1899.
    EXPECT_EQ(DateTimeToStrDE(0), QString());
}

TEST(qzvDates, DurationsHaveUnlimitedHoursAndASign)
{
    const TDateTime day = d(2024, 3, 5);
    EXPECT_EQ(DurationStr(day, day), QStringLiteral("00:00:00"));
    // Start comes first, then end. An end before the start puts one minus sign before the whole
    // text: from 10:00 back to 08:30 is -01:30:00.
    EXPECT_EQ(DurationStr(d(2024, 3, 5, 10), d(2024, 3, 5, 8, 30)), QStringLiteral("-01:30:00"));
    // Days are folded into the hours: two days and two hours are 48 + 2 = 50.
    EXPECT_EQ(DurationStr(d(2024, 3, 5, 10), d(2024, 3, 7, 12)), QStringLiteral("50:00:00"));
    // Durations round to whole seconds as well, so 59.5 seconds become one minute.
    EXPECT_EQ(DurationStr(d(2024, 3, 5, 10), d(2024, 3, 5, 10, 0, 59, 500)), QStringLiteral("00:01:00"));
    // From 05.03. to 16.04. are 42 days, or 1008 hours, and the extra hour makes 1009. The hour
    // field grows past two digits and is not cut.
    EXPECT_EQ(DurationStr(day, d(2024, 4, 16, 1, 2, 3)), QStringLiteral("1009:02:03"));
}

TEST(qzvDates, ValuesOutsideTheDateRangeRaiseTheConversionError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The results are dropped because only the exception matters. DurationStr gets a valid start
    // of 0, so the error must come from its end value.
    const std::pair<const char *, std::function<void(TDateTime)>> uses[] = {
        { "DateToStrFmt", [](TDateTime v) { DateToStrFmt(QStringLiteral("dddd mmmm"), v); } },
        { "DateToStrDE", [](TDateTime v) { DateToStrDE(v); } },
        { "DateTimeToStrDE", [](TDateTime v) { DateTimeToStrDE(v); } },
        { "TimeToStrRounded", [](TDateTime v) { TimeToStrRounded(v); } },
        { "LastDayOfMonth", [](TDateTime v) { LastDayOfMonth(v); } },
        { "FirstDayOfWeek", [](TDateTime v) { FirstDayOfWeek(v); } },
        { "qDateTimeFromDateTime", [](TDateTime v) { qDateTimeFromDateTime(v); } },
        { "DurationStr", [](TDateTime v) { DurationStr(0, v); } },
    };
    // 2958466 is the day after 31.12.9999 and -693594 the day before 01.01.0001, so both edges are
    // missed by exactly one day. The larger values, infinities and NaN must be caught before they
    // are turned into an integer day number, where the conversion would be undefined.
    for (const TDateTime value : { 1e15, 2958466.0, -693594.0, 1e300, nan, inf, -inf }) {
        for (const auto &[name, use] : uses) {
            // The message is checked besides the type, which EXPECT_THROW alone would not do.
            try {
                use(value);
                ADD_FAILURE() << name << " of " << value << ": no error";
            } catch (const EConvertError &e) {
                // The text before the closing quote differs from value to value, so only the fixed
                // ending is compared.
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("' ist kein gültiger Wert für Datum und Uhrzeit")))
                    << e.message().toStdString();
            }
        }
    }
    // Day names, weekdays and years answer "" or 0 for values not above 0; beyond the range they raise.
    const std::pair<const char *, std::function<void(TDateTime)>> aboveZero[] = {
        { "DayNameDE", [](TDateTime v) { EXPECT_EQ(DayNameDE(v, false), QString()); } },
        { "DayOfWeekISO", [](TDateTime v) { EXPECT_EQ(DayOfWeekISO(v), 0); } },
        { "YearOf", [](TDateTime v) { EXPECT_EQ(YearOf(v), 0); } },
    };
    // The comparison inside each lambda counts only for the two values below zero. For the others
    // the call has to throw before anything is compared.
    for (const auto &[name, use] : aboveZero) {
        use(-693594.0);
        use(-inf);
        // NaN belongs to the values that raise. A guard written as !(v > 0) would take it for "not
        // above 0", return early and fail here.
        for (const TDateTime value : { 1e15, 2958466.0, nan, inf })
            EXPECT_THROW(use(value), EConvertError) << name << " of " << value;
    }
    // The ends of the range are dates.
    EXPECT_EQ(DateToStrFmt(QStringLiteral("dddd dd.mm.yyyy"), d(9999, 12, 31)), QStringLiteral("Freitag 31.12.9999"));
    // The year is padded to four digits, so year 1 prints as 0001.
    EXPECT_EQ(DateToStrFmt(QStringLiteral("dd.mm.yyyy mmm"), d(1, 1, 1)), QStringLiteral("01.01.0001 Jan"));
    // The span is 3652058 days, and times 24 that is 87649392 hours. In seconds it is over 315
    // billion, so a 32-bit count would overflow.
    EXPECT_EQ(DurationStr(d(1, 1, 1), d(9999, 12, 31)), QStringLiteral("87649392:00:00"));
}

TEST(qzvDates, MillisecondTextsAndTheStopwatch)
{
    // 3723004 ms are 1 h 2 min 3 s 4 ms. The hour is dropped without a trace, and with false the
    // minutes are dropped too.
    EXPECT_EQ(MsecToStr(3723004, true), QStringLiteral("02:03.004"));
    EXPECT_EQ(MsecToStr(3723004, false), QStringLiteral("03.004"));
    EXPECT_EQ(MsecToStr(0, true), QStringLiteral("00:00.000"));

    // A test that starts the stopwatch earlier in the same process would break this expectation.
    EXPECT_EQ(StopwatchElapsed(), 0); // never started in this program
    StopwatchStart();
    EXPECT_GE(StopwatchElapsed(), 0);
    EXPECT_TRUE(matches(StopwatchText(true), R"(\d\d:\d\d\.\d{3})"));
    EXPECT_TRUE(matches(StopwatchText(false), R"(\d\d\.\d{3})"));
}

TEST(qzvDates, DayNamesAndWeekdays)
{
    EXPECT_EQ(DayOfWeekISO(d(2024, 3, 4)), 1);
    // Sunday is 7, not 0, and 18:00 must not push the date into the next day.
    EXPECT_EQ(DayOfWeekISO(d(2024, 3, 10, 18)), 7);
    // Zero means no date here, so it gives 0 although 30.12.1899 was a Saturday.
    EXPECT_EQ(DayOfWeekISO(0), 0);
    EXPECT_EQ(DayNameDE(d(2024, 3, 4), false), QStringLiteral("Montag"));
    EXPECT_EQ(DayNameDE(d(2024, 3, 7), true), QStringLiteral("Do"));
    EXPECT_EQ(DayNameDE(d(2024, 3, 10), false), QStringLiteral("Sonntag"));
    EXPECT_EQ(DayNameDE(-3, false), QString());
    EXPECT_EQ(DaysInMonthOf(d(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthOf(d(2023, 2, 10)), 28);
}

TEST(qzvDates, CalendarWeeksFollowIso8601)
{
    // A week belongs to the year that holds its Thursday. 01.01.2016 is a Friday whose Thursday is
    // 31.12.2015, so it is still in week 53, and Monday 04.01. opens week 1. In the other
    // direction, Monday 29.12.2025 has its Thursday on 01.01.2026 and is already in week 1.
    const struct {
        int year, month, day, week;
    } cases[] = {
        // 2015 has 53 weeks; 2016 begins on a Friday.
        { 2015, 12, 28, 53 },
        { 2015, 12, 31, 53 },
        { 2016, 1, 1, 53 },
        { 2016, 1, 3, 53 },
        { 2016, 1, 4, 1 },
        // 2020 has 53 weeks; 2021 begins on a Friday.
        { 2020, 12, 31, 53 },
        { 2021, 1, 1, 53 },
        { 2021, 1, 3, 53 },
        { 2021, 1, 4, 1 },
        // 2026 begins on a Thursday and has 53 weeks.
        { 2026, 1, 1, 1 },
        { 2026, 12, 31, 53 },
        { 2027, 1, 3, 53 },
        { 2027, 1, 4, 1 },
        // The last days of a year that belong to week 1 of the next.
        { 2025, 12, 29, 1 },
        { 2025, 12, 28, 52 },
        { 2024, 12, 30, 1 },
        { 2024, 12, 29, 52 },
        { 2024, 1, 1, 1 },
        // The first days of the first year of the range: 1920 has 53 weeks, 1921 begins on a Saturday.
        { 1921, 1, 1, 53 },
        { 1921, 1, 2, 53 },
        { 1921, 1, 3, 1 },
        // The last year of the range begins and ends on a Thursday.
        { 9998, 1, 1, 1 },
        { 9998, 12, 31, 53 },
    };
    // The dates are passed at 13:00, so a time past noon must not round up to the next day, which
    // would change the week on Sundays.
    for (const auto &c : cases)
        EXPECT_EQ(CalendarWeek(d(c.year, c.month, c.day, 13)), c.week) << c.day << "." << c.month << "." << c.year;
    // Dates before 1921 give 0, even though 31.12.1920 has a week number by the calendar.
    EXPECT_EQ(CalendarWeek(d(1920, 12, 31)), 0);
    EXPECT_EQ(CalendarWeek(0), 0);

    // Every day of two centuries agrees with Qt's own ISO week number.
    for (QDate day(1921, 1, 1); day.year() < 2100; day = day.addDays(1))
        ASSERT_EQ(CalendarWeek(dateTimeFromQDate(day)), day.weekNumber()) << day.toString(Qt::ISODate).toStdString();
}

TEST(qzvDates, MonthAndWeekBoundaries)
{
    EXPECT_EQ(FirstDayOfYear(2024), d(2024, 1, 1));
    EXPECT_EQ(LastDayOfYear(2024), d(2024, 12, 31));
    // The month functions cut off the time: 15:00 goes in and midnight comes out. The week
    // functions further down keep it.
    EXPECT_EQ(FirstDayOfMonth(d(2024, 2, 10, 15)), d(2024, 2, 1));
    EXPECT_EQ(LastDayOfMonth(d(2024, 2, 10, 15)), d(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(d(2023, 12, 2)), d(2023, 12, 31));
    const QDate today = QDate::currentDate();
    // Zero stands for the current month, so the expected days are built from today's date.
    EXPECT_EQ(FirstDayOfMonth(0), dateTimeFromQDate(QDate(today.year(), today.month(), 1)));
    EXPECT_EQ(LastDayOfMonth(0), dateTimeFromQDate(QDate(today.year(), today.month(), today.daysInMonth())));

    // Monday 04.03.2024 to Sunday 10.03.2024; the time of day stays.
    for (int day = 4; day <= 10; ++day) {
        // The time is a fraction of a day, and subtracting days from it may change the last bits,
        // hence the comparison with tolerance.
        EXPECT_DOUBLE_EQ(FirstDayOfWeek(d(2024, 3, day, 9, 30)), d(2024, 3, 4, 9, 30)) << day;
        EXPECT_DOUBLE_EQ(LastDayOfWeek(d(2024, 3, day, 9, 30)), d(2024, 3, 10, 9, 30)) << day;
    }
    // Wednesday 01.01.2025 goes back two days, across the year boundary.
    EXPECT_EQ(FirstDayOfWeek(d(2025, 1, 1)), d(2024, 12, 30));
    EXPECT_EQ(QDate(qDateFromDateTime(FirstDayOfWeek(0))).dayOfWeek(), 1);
    // For 0 the result carries no time of day, so the current clock time must not leak into it.
    EXPECT_EQ(FirstDayOfWeek(0), std::trunc(FirstDayOfWeek(0)));
}

TEST(qzvDates, DatesReadByPicture)
{
    const TDateTime march5 = d(2024, 3, 5);
    // Three outcomes are told apart: a date, 0 for an empty text or a day of 00, and -1 for a text
    // that does not fit. A text may stop early within the time, and the rest is then zero, but a
    // missing year or a picture without a day gives -1.
    const struct {
        const char *picture;
        const char *text;
        TDateTime expected;
    } cases[] = {
        // Guessed pictures.
        { "", "050324", march5 },
        { "", "05-03-2024", march5 },
        { "", "05/03/2024", march5 },
        { "", "05,03,2024", march5 },
        { "", "05.03.2024", march5 },
        { "", "05032024", march5 },
        { "", "05.03.24", march5 },
        { "", "05-03-24", march5 },
        // Given pictures, German letters too.
        { "dd.mm.yyyy", "05.03.2024", march5 },
        { " TT.MM.JJJJ ", "05.03.2024", march5 },
        { "yyyymmdd", "20240305", march5 },
        { "tt.mm.jjjj hh:nn", "05.03.2024 14:30", d(2024, 3, 5, 14, 30) },
        { "dd.mm.yyyy hh:nn:ss", "05.03.2024 14:30:15", d(2024, 3, 5, 14, 30, 15) },
        { "dd.mm.yyyy hh:nn:ss", "05.03.2024", march5 },
        { "dd.mm.yyyy hh:nn:ss", "05.03.2024 14", d(2024, 3, 5, 14) },
        { "dd.mm.yyyy", " 5. 3.2024", march5 },
        // Empty and unreadable texts.
        { "dd.mm.yyyy", "", 0 },
        { "dd.mm.yyyy", "00.01.2024", 0 },
        { "dd.mm.yyyy", "32.01.2024", -1 },
        { "dd.mm.yyyy", "29.02.2023", -1 },
        { "dd.mm.yyyy", "05.13.2024", -1 },
        { "dd.mm.yyyy", "aa.03.2024", -1 },
        { "dd.mm.yyyy", "05.03", -1 },
        { "dd.mm.yyyy hh:nn", "05.03.2024 24:00", -1 },
        { "dd.mm.yyyy hh:nn", "05.03.2024 12:61", -1 },
        { "mm.yyyy", "03.2024", -1 },
    };
    // The picture is the first argument here and the text the second.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(StrToDateTimeEx(QLatin1String(c.picture), QLatin1String(c.text)), c.expected)
            << "'" << c.picture << "' '" << c.text << "'";

    // StrToDateTimePic takes the text first and the picture second, the reverse of
    // StrToDateTimeEx. Both are strings, so the compiler will not notice a swap.
    EXPECT_EQ(StrToDateTimePic(QStringLiteral("05.03.2024"), QStringLiteral("tt.mm.jjjj")), march5);
    EXPECT_EQ(StrToDateDE(QStringLiteral("05.03.2024")), march5);
    EXPECT_EQ(StrYMDToDate(QStringLiteral("20240305")), march5);
    // Blanks alone count as empty and give 0, not the -1 of an unreadable text.
    EXPECT_EQ(StrYMDToDate(QStringLiteral("  ")), 0.0);
}

TEST(qzvDates, TwoDigitYearsFallIntoTheHundredYearsFromFiftyYearsBack)
{
    const int year = QDate::currentDate().year();
    const auto read = [](int y) {
        // The year is cut to two digits and padded, so 2005 is read from "15.06.05".
        return YearOf(StrToDateTimeEx(
            QStringLiteral("dd.mm.yy"), QStringLiteral("15.06.") + QString::number(y % 100).rightJustified(2, u'0')));
    };
    // The window runs from 50 years back to 49 ahead. If the current year were 2024, "74" would be
    // 1974, but "73" would be 2073, because 1973 is 51 years back and moves on by a hundred.
    EXPECT_EQ(read(year - 50), year - 50);
    EXPECT_EQ(read(year - 51), year + 49);
    EXPECT_EQ(read(year), year);
    EXPECT_EQ(read(year + 10), year + 10);
}

TEST(qzvDates, SerialPictureReadsDaysWithDecimalComma)
{
    // This picture reads the day number itself: 45356 is 05.03.2024, and the ,5 adds half a day,
    // so noon.
    EXPECT_DOUBLE_EQ(StrToDateTimeEx(QStringLiteral("99999"), QStringLiteral("45356,5")), 45356.5);
    EXPECT_DOUBLE_EQ(StrToDateTimeEx(QStringLiteral("99999"), QStringLiteral("45356")), 45356.0);
    // An unreadable number raises here, whereas the date pictures answer with -1.
    EXPECT_THROW(StrToDateTimeEx(QStringLiteral("99999"), QStringLiteral("gestern")), EConvertError);
}

TEST(qzvDates, PicturesOfTheClassLibraryInGermanForms)
{
    const TDateTime t = d(2024, 3, 5, 14, 7, 9, 45);
    // Some letters depend on their place: mm is the month in a date but the minutes after hh. The
    // slash prints as the German dot, and quoted parts are copied as they are, so the d of 'Tag'
    // is not formatted.
    const struct {
        const char *picture;
        const char *text;
    } cases[] = {
        { "dd.mm.yyyy hh:nn:ss", "05.03.2024 14:07:09" },
        { "d.m.yy", "5.3.24" },
        { "dddd, d. mmmm yyyy", "Dienstag, 5. März 2024" },
        { "ddd dd mmm", "Di 05 Mrz" },
        { "hh:mm", "14:07" },
        { "yyyy/mm/dd", "2024.03.05" },
        { "'Tag' d \"um\" h", "Tag 5 um 14" },
        { "hh:nn:ss.zzz", "14:07:09.045" },
        { "ddddd", "05.03.2024" },
        { "t", "14:07" },
        { "tt", "14:07:09" },
        { "c", "05.03.2024 14:07:09" },
        { "h am/pm", "2 pm" },
        { "yyyy_mm_dd", "2024_03_05" },
    };
    // The table holds UTF-8, and reading it as Latin-1 would garble the umlaut in "März".
    for (const auto &c : cases)
        EXPECT_EQ(DateToStrFmt(QString::fromUtf8(c.picture), t), QString::fromUtf8(c.text)) << c.picture;
    // At midnight the picture c leaves the time out, so no 00:00:00 follows the date.
    EXPECT_EQ(DateToStrFmt(QStringLiteral("c"), d(2024, 3, 5)), QStringLiteral("05.03.2024"));
}
