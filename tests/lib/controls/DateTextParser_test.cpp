/*
 * Checks how typed text becomes a date or a time. ParseDateText gets today as an argument, so the
 * expected dates do not depend on the clock. Small builder functions make the rows of four tables,
 * and one parameterised test runs them all, comparing both the return code and the date. Separate
 * tests cover the two-digit years, validateDateText, which adds the display text and the error
 * message, and the conversion of times in both directions.
 */
#include "lib/controls/DateTextParser.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A 30-day month, February of a leap year and the last day of a year.
const QDate April15(2026, 4, 15);
const QDate Feb10Leap(2024, 2, 10);
const QDate Dec31(2026, 12, 31);

struct DateTextCase {
    const char *text;
    QDate today;
    QDate expected; // null: the empty date when recognised, else nothing
    bool recognised;
};

// googletest finds this through the argument's type, so it must stay in the namespace of
// DateTextCase. A failing row is then shown as its text and day instead of raw bytes.
void PrintTo(const DateTextCase &c, std::ostream *os)
{
    *os << '"' << c.text << "\" on " << c.today.toString(Qt::ISODate).toStdString();
}

DateTextCase date(const char *text, const QDate &today, const QDate &expected)
{
    return { text, today, expected, true };
}

// The expected date is null here too: a refused text must clear the result as well as return -1.
DateTextCase refused(const char *text, const QDate &today)
{
    return { text, today, QDate(), false };
}

// Differs from a refused text only in the return code: an empty date is a valid answer, so the
// result is null but the code is 0.
DateTextCase empty(const char *text)
{
    return { text, April15, QDate(), true };
}

class ParseDateTextTest : public ::testing::TestWithParam<DateTextCase> { };

TEST_P(ParseDateTextTest, readsTheTextRelativeToToday)
{
    const DateTextCase &c = GetParam();
    // Starts with a date that no row expects, so a parser that leaves the result untouched is
    // caught.
    QDate result(1999, 9, 9);
    EXPECT_EQ(ParseDateText(QString::fromUtf8(c.text), c.today, result), c.recognised ? 0 : -1);
    EXPECT_EQ(result, c.expected);
}

// Any beginning of "heute" means today, in lower case only and without a blank before it. The
// letters g and v go one and two days back, m and ü one and two days forward, across month and
// year ends: ü on 31.12.2026 gives 02.01.2027.
INSTANTIATE_TEST_SUITE_P(Words, ParseDateTextTest,
    ::testing::Values(date("h", April15, April15), date("he", April15, April15), date("heute", April15, April15),
        refused("Heute", April15), refused("heutee", April15), date(".", April15, April15),
        date("g", April15, QDate(2026, 4, 14)), date("v", April15, QDate(2026, 4, 13)),
        date("m", April15, QDate(2026, 4, 16)), date("ü", April15, QDate(2026, 4, 17)),
        date("m", Dec31, QDate(2027, 1, 1)), date("ü", Dec31, QDate(2027, 1, 2)),
        date("g", QDate(2024, 3, 1), QDate(2024, 2, 29)), refused(" h", April15)));

// A number without a unit counts days, as do t and tage; w, m and j stand for weeks, months and
// years. Where the target month is shorter, its last day is taken: 31.12.2026 with +2m gives
// 28.02.2027. A number too large to read and a year out of range are both refused.
INSTANTIATE_TEST_SUITE_P(Shifts, ParseDateTextTest,
    ::testing::Values(date("+14", April15, QDate(2026, 4, 29)), date("+14t", April15, QDate(2026, 4, 29)),
        date("+14tage", April15, QDate(2026, 4, 29)), date("+14 ", April15, QDate(2026, 4, 29)),
        date("+14", Dec31, QDate(2027, 1, 14)), date("-2w", April15, QDate(2026, 4, 1)),
        date("+1m", April15, QDate(2026, 5, 15)), date("+1m", Dec31, QDate(2027, 1, 31)),
        date("+2m", Dec31, QDate(2027, 2, 28)), date("+1m", QDate(2024, 1, 31), QDate(2024, 2, 29)),
        date("+19", Feb10Leap, QDate(2024, 2, 29)), date("+2j", April15, QDate(2028, 4, 15)),
        date("-1j", Feb10Leap, QDate(2023, 2, 10)), date("+0", April15, April15), refused("+", April15),
        refused("-", April15), refused("+5x", April15), refused("+14tagen", April15),
        refused("+99999999999999999999", April15), refused("+9999999j", April15)));

// The number of digits decides: up to two are a day in today's month, four add the month, six a
// two-digit year, eight a full one; three or five are refused. With today in 2026, year 35 becomes
// 2035 but 36 becomes 1936, so the window reaches nine years ahead. Blanks around the parts are
// accepted, full-width digits are not.
INSTANTIATE_TEST_SUITE_P(Digits, ParseDateTextTest,
    ::testing::Values(date("7", April15, QDate(2026, 4, 7)), date("07", April15, QDate(2026, 4, 7)),
        date("30", April15, QDate(2026, 4, 30)), refused("31", April15), refused("0", April15),
        date("31", Dec31, Dec31), date("29", Feb10Leap, QDate(2024, 2, 29)), refused("30", Feb10Leap),
        date("0204", April15, QDate(2026, 4, 2)), date("2902", Feb10Leap, QDate(2024, 2, 29)), refused("2902", April15),
        refused("3102", April15), refused("0213", April15), refused("123", April15),
        date("1.2", April15, QDate(2026, 2, 1)), date("02.04", April15, QDate(2026, 4, 2)),
        date("1.2.24", April15, QDate(2024, 2, 1)), date(" 1 . 2 . 24 ", April15, QDate(2024, 2, 1)),
        date("1.2.2024", April15, QDate(2024, 2, 1)), refused("1.2.3.4", April15), refused(".5", April15),
        date("020470", April15, QDate(1970, 4, 2)), date("020435", April15, QDate(2035, 4, 2)),
        date("020436", April15, QDate(1936, 4, 2)), date("02042004", April15, QDate(2004, 4, 2)),
        refused("01010000", April15), refused("12345", April15), refused("1a", April15), refused("０７", April15)));

// Days that do not exist are refused, not carried into the next month. A mask with nothing but
// blanks and its two dots counts as empty, whereas a single dot means today.
INSTANTIATE_TEST_SUITE_P(CompleteDates, ParseDateTextTest,
    ::testing::Values(date("02.04.2004", April15, QDate(2004, 4, 2)), date("29.02.2024", April15, QDate(2024, 2, 29)),
        refused("31.02.2020", April15), refused("29.02.2023", April15), refused("00.01.2020", April15),
        refused("01.01.0000", April15), empty(""), empty("   "), empty("  .  .    ")));

// 2015 is the first year for which 2024 lies no more than nine years ahead. At the other end,
// 2099, the year 24 is 75 years back and still belongs to the same century.
TEST(ParseDateText, aTwoDigitYearLiesInThisCenturyFrom2015To2099)
{
    for (int year = 2015; year <= 2099; ++year) {
        QDate result;
        EXPECT_EQ(ParseDateText(QStringLiteral("1.2.24"), QDate(year, 6, 1), result), 0) << year;
        EXPECT_EQ(result, QDate(2024, 2, 1)) << year;
    }
}

// The display text is both input and output: on success it is rewritten in full form, so "1.2.24"
// comes back as "01.02.2024". The three steps share their variables, so each one also shows that
// values of the step before are replaced.
TEST(validateDateText, showsTheDateOrTheHelpText)
{
    QString display = QStringLiteral("1.2.24");
    QString error;
    bool failed = false;
    QDate result;
    validateDateText(display, error, failed, April15, result);
    EXPECT_FALSE(failed);
    EXPECT_EQ(display, QStringLiteral("01.02.2024"));
    EXPECT_EQ(result, QDate(2024, 2, 1));
    EXPECT_TRUE(error.isEmpty());

    display = QStringLiteral("  .  .    ");
    validateDateText(display, error, failed, April15, result);
    EXPECT_FALSE(failed);
    // The empty mask is no failure: the display loses its dots and the date of the first step is
    // cleared.
    EXPECT_EQ(display, QString());
    EXPECT_TRUE(result.isNull());

    display = QStringLiteral("+5x");
    validateDateText(display, error, failed, April15, result);
    EXPECT_TRUE(failed);
    // The text that could not be read stays as typed, so the user can correct it.
    EXPECT_EQ(display, QStringLiteral("+5x"));
    // Only the last line of the help depends on the day passed in: 15.04.2026 plus 14 days is
    // 29.04.2026. The other examples are fixed text.
    EXPECT_EQ(error,
        QStringLiteral("Das eingegebene Datum kann nicht interpretiert werden\r\n"
                       "\r\n"
                       "Möglichkeiten der Datumseingabe : \r\n"
                       "\r\n"
                       " - nur Tag, ein oder zweistellig : '2', '02' --> 02.07.2004 \r\n"
                       " - Tag und Monat, zweistellig, mit oder ohne Trennzeichen : '0204','02.04' --> 02.04.2004 \r\n"
                       " - Tag, Monat, Jahr (2 oder 4stellig), mit oder ohne Trennzeichen : '020404', '02.04.04', "
                       "'02042004' --> 02.04.2004 \r\n"
                       " - Punkt  '.' --> aktuelles Datum \r\n"
                       " - 'h' für heute, 'g' für gestern \r\n"
                       " - '+' oder '-' Anzahl Tage, ausgehend vom aktuellen Datum : '+14' --> 29.04.2026"));
}

} // namespace

namespace {

TEST(timeFromText, readsHoursMinutesAndSecondsByPosition)
{
    EXPECT_EQ(timeFromText(QStringLiteral("09:30")), QTime(9, 30));
    EXPECT_EQ(timeFromText(QStringLiteral(" 23:59:58 ")), QTime(23, 59, 58));
    EXPECT_EQ(timeFromText(QStringLiteral("00:00")), QTime(0, 0));
    // Each part needs two digits, the separator must be a colon and there may be two or three
    // parts. Values out of range such as 24:00 are refused, and an empty text or mask also gives
    // an invalid time.
    for (const char *bad : { "", "  :  ", "9:30", "24:00", "12:60", "12:00:60", "12", "12:00:00:00", "1a:00", "12.30" })
        EXPECT_FALSE(timeFromText(QString::fromLatin1(bad)).isValid()) << bad;
    // The flag decides whether the seconds are shown. An invalid time becomes an empty text, the
    // counterpart of the empty input above.
    EXPECT_EQ(timeEditText(QTime(9, 5, 7), false), QStringLiteral("09:05"));
    EXPECT_EQ(timeEditText(QTime(9, 5, 7), true), QStringLiteral("09:05:07"));
    EXPECT_EQ(timeEditText(QTime(), true), QString());
}

} // namespace
