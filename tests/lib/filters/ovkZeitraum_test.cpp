/*
 * Checks TovkZeitraum, a span whose start or end may be ZeitraumLeer for an open side, by reading
 * and naming spans in German and by measuring, moving and comparing them. Spans come from Parse,
 * the factories or a constructor and are then read through their getters; many tests loop over a
 * table of cases. The fixture sets a fixed clock before each test and passes an empty one
 * afterwards, because texts without a year, Heute and Relativ depend on the current day. Without
 * times a span counts its last day in full, whereas with times its end is an exact moment.
 */
#include "lib/filters/ovkZeitraum.h"

#include "lib/foundation/qzvDates.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace {

// Takes day, month, year in the German order and swaps them for encodeDateTime, so d(1, 7, 2011)
// is 1 July. Omitted time parts give midnight, which is also what a span without times is expected
// to hold at both ends.
TDateTime d(int day, int month, int year, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return encodeDateTime(year, month, day, hour, minute, second, msec);
}

// Renders down to the millisecond, so comparing two texts is as strict as the tests need and a
// failure shows readable dates. ZeitraumLeer is caught first and becomes "leer", which keeps an
// open side distinct from a formatted date.
QString text(TDateTime value)
{
    return value == ZeitraumLeer ? QStringLiteral("leer")
                                 : DateToStrFmt(QStringLiteral("dd.mm.yyyy hh:nn:ss.zzz"), value);
}

// The clock stands at 10.05.2011 09:30 for the test.
class ZeitraumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDateTimeClock([] { return d(10, 5, 2011, 9, 30); });
    }
    // The clock is set through a free function, so it lives outside the fixture object and has to
    // be reset here; otherwise the fixed time could carry over into tests that follow.
    void TearDown() override { setDateTimeClock({}); }
};

// Expected ends of a span, both inclusive; ZeitraumLeer in one field stands for a half-open span,
// in both for an empty one.
struct Span {
    TDateTime von;
    TDateTime bis;
};

// The context goes into both failure messages, since in a table loop the source position is the
// same for each row and would not tell which case failed.
void expectSpan(const TovkZeitraumPtr &z, Span expected, const QString &context)
{
    EXPECT_EQ(text(z->GetVon()), text(expected.von)) << context.toStdString();
    EXPECT_EQ(text(z->GetBis()), text(expected.bis)) << context.toStdString();
}

} // namespace

// Texts without a year take it from the clock, so "Dezember" means December 2011, while "1.2.11"
// is taken literally as the year 11. With times, a named period ends at 23:59:59.999, but a
// written end date without a time stays at midnight. Ends given in reverse order are swapped.
// Weeks run from Monday, and week 1 is the one holding 4 January: "1. KW 2021" starts on 04.01.
// because the days before still belong to week 53 of 2020.
TEST_F(ZeitraumTest, ParseReadsPeriodsPointsAndSpans)
{
    const struct {
        const char *text;
        bool mitUhrzeit;
        Span span;
        bool times;
    } cases[] = {
        { "3. Quartal 2011", false, { d(1, 7, 2011), d(30, 9, 2011) }, false },
        { "III. Quartal 2011", false, { d(1, 7, 2011), d(30, 9, 2011) }, false },
        { "IV. Quartal", false, { d(1, 10, 2011), d(31, 12, 2011) }, false },
        { "3. Quartal 2011", true, { d(1, 7, 2011), d(30, 9, 2011, 23, 59, 59, 999) }, true },
        { "5. KW 2011", false, { d(31, 1, 2011), d(6, 2, 2011) }, false },
        { "12. KW 2011", false, { d(21, 3, 2011), d(27, 3, 2011) }, false },
        { "1. KW 2021", false, { d(4, 1, 2021), d(10, 1, 2021) }, false },
        { "2.Tertial 2011", false, { d(1, 5, 2011), d(31, 8, 2011) }, false },
        { "II. Halbjahr 2011", false, { d(1, 7, 2011), d(31, 12, 2011) }, false },
        { "März 2011", false, { d(1, 3, 2011), d(31, 3, 2011) }, false },
        { "Februar 2012", false, { d(1, 2, 2012), d(29, 2, 2012) }, false },
        { "Dezember", false, { d(1, 12, 2011), d(31, 12, 2011) }, false },
        { "01.02.2011 10:30", true, { d(1, 2, 2011, 10, 30), d(1, 2, 2011, 10, 30) }, true },
        { "01.02.2011 10:30", false, { d(1, 2, 2011), d(1, 2, 2011) }, false },
        { "1.2.11", false, { d(1, 2, 11), d(1, 2, 11) }, false },
        { "ab 01.02.2011", false, { d(1, 2, 2011), ZeitraumLeer }, false },
        { "bis 01.02.2011 08:15", true, { ZeitraumLeer, d(1, 2, 2011, 8, 15) }, true },
        { "01.02.2011 - 28.02.2011", false, { d(1, 2, 2011), d(28, 2, 2011) }, false },
        { "01.02.2011 bis 28.02.2011", true, { d(1, 2, 2011), d(28, 2, 2011) }, true },
        { "28.02.2011 - 01.02.2011", false, { d(1, 2, 2011), d(28, 2, 2011) }, false },
        { "01.02.2011 10:00:30 bis 02.02.2011 11:00", true, { d(1, 2, 2011, 10, 0, 30), d(2, 2, 2011, 11) }, true },
        { "", false, { ZeitraumLeer, ZeitraumLeer }, false },
    };
    for (const auto &c : cases) {
        // The table holds UTF-8 bytes, so fromUtf8 is needed for names with umlauts such as
        // "März".
        const TovkZeitraumPtr z = TovkZeitraum::Parse(QString::fromUtf8(c.text), c.mitUhrzeit);
        expectSpan(z, c.span, QString::fromUtf8(c.text));
        EXPECT_EQ(z->GetMitUhrzeit(), c.times) << c.text;
    }
}

// Names are case-sensitive, so "märz" and "3. quartal" are refused although "März" and "3.
// Quartal" are read. A dash with nothing behind it is refused too, rather than read as an open
// end.
TEST_F(ZeitraumTest, ParseRefusesWhatNamesNoSpanInGerman)
{
    for (const char *bad : { "märz 2011", "3. quartal 2011", "5. Quartal 2011", "Ostern", "01.02.2011 -", "123. KW" }) {
        const QString message
            = exceptionMessageOfClass<EovkZeitraum>([&] { TovkZeitraum::Parse(QString::fromUtf8(bad), false); });
        // Two wordings pass: a text that is not understood gives a message starting with
        // "Ungültige", while a quarter out of range carries "Ungültiges" further in, behind the
        // class name.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ungültige")) || message.contains(QStringLiteral("Ungültiges")))
            << bad << ": " << message.toStdString();
    }
    EXPECT_EQ(exceptionMessageOfClass<EovkZeitraum>([] { TovkZeitraum::Parse(QStringLiteral("Ostern"), false); }),
        QStringLiteral("Ungültige Zeitraumangabe 'Ostern'"));
    // This text has the shape of a date but names a day that does not exist, so the conversion
    // error reaches the caller instead of an EovkZeitraum.
    EXPECT_EQ(exceptionMessageOfClass<EConvertError>([] { TovkZeitraum::Parse(QStringLiteral("31.02.2011"), false); }),
        QStringLiteral("'31.02.2011' ist kein gültiges Datum"));
    // The highest week depends on the year: 2021 has 52 weeks, so 53 is refused here, while 2020
    // accepts it.
    EXPECT_EQ(
        exceptionMessageOfClass<EAssertionFailed>([] { TovkZeitraum::Parse(QStringLiteral("53. KW 2021"), false); }),
        QStringLiteral("TovkZeitraum: Ungültige Wochenzahl (53). Es wird nur 1 bis 53 als Eingabe akzeptiert."));
}

// The error class depends on the kind of period: Quartal and Tertial raise EovkZeitraum, but
// Monat, Halbjahr and Woche raise EAssertionFailed. Callers that catch only one of them miss the
// other.
TEST_F(ZeitraumTest, PeriodNumbersOutOfRangeRaiseTheirErrors)
{
    EXPECT_EQ(exceptionMessageOfClass<EovkZeitraum>([] { TovkZeitraum::Quartal(5, 2011, false); }),
        QStringLiteral("TovkZeitraum: Ungültiges Quartal (5). Es wird nur 1 bis 4 als Eingabe akzeptiert."));
    EXPECT_EQ(exceptionMessageOfClass<EovkZeitraum>([] { TovkZeitraum::Tertial(0, 2011, false); }),
        QStringLiteral("TovkZeitraum: Ungültiges Tertial (0). Es wird nur 1 bis 3 als Eingabe akzeptiert."));
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([] { TovkZeitraum::Monat(13, 2011, false); }),
        QStringLiteral("TovkZeitraum: Ungültiger Monat (13). Es wird nur 1 bis 12 als Eingabe akzeptiert."));
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([] { TovkZeitraum::Halbjahr(3, 2011, false); }),
        QStringLiteral("TovkZeitraum: Ungültiges Halbjahr (3). Es wird nur 1 oder 2 als Eingabe akzeptiert."));
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([] { TovkZeitraum::Woche(0, 2011, false); }),
        QStringLiteral("TovkZeitraum: Ungültige Wochenzahl (0). Es wird nur 1 bis 53 als Eingabe akzeptiert."));
    // The assertion errors are no EovkZeitraum.
    EXPECT_THROW(TovkZeitraum::Monat(13, 2011, false), EAssertionFailed);
    // Looks only at the ancestry of the exception; that one is thrown at all is settled by the
    // EXPECT_THROW above, as this block would also pass without a throw.
    try {
        TovkZeitraum::Monat(13, 2011, false);
    } catch (const Exception &e) {
        EXPECT_FALSE(e.inheritsFrom(QStringLiteral("EovkZeitraum")));
    }
}

// A span that matches a period gets the period's name, but a calendar year is still written as two
// dates. A week takes the year that holds its Thursday: 30.12.2024 to 05.01.2025 has Thursday
// 02.01.2025 and is "1. KW 2025", whereas 28.12.2020 to 03.01.2021 has Thursday 31.12.2020 and is
// "53. KW 2020". With times, 01.02. to 28.02. ends at midnight and so falls short of the whole of
// February, which is why it keeps its dates. An end on the same day is shortened to its time.
TEST_F(ZeitraumTest, BezeichnungNamesSpansInGerman)
{
    const struct {
        TovkZeitraumPtr z;
        const char *name;
    } cases[] = {
        { TovkZeitraum::Zeitraum(d(1, 1, 2011), d(31, 12, 2011), false), "01.01.2011 bis 31.12.2011" },
        { TovkZeitraum::Zeitraum(d(1, 10, 2011), d(31, 12, 2011), false), "4. Quartal 2011" },
        { TovkZeitraum::Zeitraum(d(27, 12, 2010), d(2, 1, 2011), false), "52. KW 2010" },
        { TovkZeitraum::Zeitraum(d(30, 12, 2024), d(5, 1, 2025), false), "1. KW 2025" },
        { TovkZeitraum::Zeitraum(d(28, 12, 2020), d(3, 1, 2021), false), "53. KW 2020" },
        { TovkZeitraum::Quartal(3, 2011, true), "3. Quartal 2011" },
        { TovkZeitraum::Tertial(2, 2011, false), "2. Tertial 2011" },
        { TovkZeitraum::Halbjahr(1, 2011, false), "1. Halbjahr 2011" },
        { TovkZeitraum::Monat(3, 2011, false), "März 2011" },
        { TovkZeitraum::Parse(QStringLiteral("ab 01.02.2011"), false), "ab 01.02.2011" },
        { TovkZeitraum::Parse(QStringLiteral("ab 01.02.2011 10:30"), true), "ab 01.02.2011 10:30" },
        { TovkZeitraum::Parse(QStringLiteral("bis 01.02.2011"), false), "bis 01.02.2011" },
        { TovkZeitraum::Parse(QStringLiteral("01.02.2011 - 28.02.2011"), false), "Februar 2011" },
        { TovkZeitraum::Parse(QStringLiteral("01.02.2011 - 28.02.2011"), true), "01.02.2011 bis 28.02.2011" },
        { TovkZeitraum::Zeitraum(d(1, 2, 2011, 10, 30), d(3, 2, 2011, 12), true),
            "01.02.2011 10:30 bis 03.02.2011 12:00" },
        { TovkZeitraum::Zeitraum(d(1, 2, 2011, 10, 30), d(1, 2, 2011, 12), true), "01.02.2011 10:30 bis 12:00" },
        { TovkZeitraum::Zeitpunkt(d(1, 2, 2011, 10, 30), true), "01.02.2011 10:30" },
        { TovkZeitraum::Zeitpunkt(1, 2, 2011), "01.02.2011" },
        { TovkZeitraumPtr(new TovkZeitraum(false)), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.z->Bezeichnung(), QString::fromUtf8(c.name)) << c.name;
}

// Round trip from period to name and back. The two years cover a leap year with 53 weeks and a
// common year with 52, which makes 75 and 74 periods.
TEST_F(ZeitraumTest, EveryPeriodOf2020And2021ReadsBackFromItsName)
{
    std::vector<TovkZeitraumPtr> periods;
    for (int year = 2020; year <= 2021; ++year) {
        for (int month = 1; month <= 12; ++month)
            periods.push_back(TovkZeitraum::Monat(month, year, false));
        for (int n = 1; n <= 4; ++n)
            periods.push_back(TovkZeitraum::Quartal(n, year, false));
        for (int n = 1; n <= 3; ++n)
            periods.push_back(TovkZeitraum::Tertial(n, year, false));
        for (int n = 1; n <= 2; ++n)
            periods.push_back(TovkZeitraum::Halbjahr(n, year, false));
        // A calendar year has no name of its own, so this one reads back through the form with two
        // dates.
        periods.push_back(TovkZeitraum::Zeitraum(1, 1, year, 31, 12, year));
        for (int week = 1; week <= (year == 2020 ? 53 : 52); ++week)
            periods.push_back(TovkZeitraum::Woche(week, year, false));
    }
    for (const TovkZeitraumPtr &z : periods) {
        const QString name = z->Bezeichnung();
        const TovkZeitraumPtr back = TovkZeitraum::Parse(name, false);
        // Equal spans alone would not show that the name is stable, so the name of the reread span
        // is compared as well.
        EXPECT_EQ(TovkZeitraum::Compare(*z, *back), 0) << name.toStdString();
        EXPECT_EQ(back->Bezeichnung(), name);
        EXPECT_TRUE(z->IstFest()) << name.toStdString();
    }
}

// The same dates measure differently by mode: 01.02. to 03.02. is 3 days without times, but 2 days
// or 48 hours with times, from midnight to midnight. A point in time with times and a half-open
// span both have length 0.
TEST_F(ZeitraumTest, LengthsCountWholeDaysInclusively)
{
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(3, 2, 2011), false)->GetLaenge(zeTage), 3);
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(3, 2, 2011), true)->GetLaenge(zeTage), 2);
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(1, 2, 2011), d(3, 2, 2011), true)->GetLaenge(zeStunden), 48);
    EXPECT_EQ(TovkZeitraum::Zeitpunkt(d(1, 2, 2011, 10), true)->GetLaenge(zeTage), 0);
    EXPECT_EQ(TovkZeitraum::Parse(QStringLiteral("ab 01.02.2011"), false)->GetLaenge(zeTage), 0);
    EXPECT_EQ(TovkZeitraum::Woche(5, 2011, false)->GetLaenge(zeWochen), 1);

    // A month ends on the day before the same day of the next month, or on that month's last day
    // if the day is missing, so 31.01. to 28.02.2011 is one month. For 15.01. to 28.02.2011 the
    // first month ends on 14.02., and the 14 days left are half of a 28-day month, giving 1.5.
    const struct {
        Span span;
        double months;
    } months[] = {
        { { d(15, 1, 2011), d(14, 2, 2011) }, 1 },
        { { d(31, 1, 2011), d(28, 2, 2011) }, 1 },
        { { d(31, 1, 2012), d(29, 2, 2012) }, 1 },
        { { d(28, 1, 2011), d(27, 2, 2011) }, 1 },
        { { d(1, 1, 2011), d(31, 12, 2011) }, 12 },
        { { d(29, 2, 2012), d(28, 2, 2013) }, 12 },
        { { d(15, 1, 2011), d(28, 2, 2011) }, 1.5 },
    };
    for (const auto &c : months) {
        const TovkZeitraumPtr z = TovkZeitraum::Zeitraum(c.span.von, c.span.bis, false);
        EXPECT_DOUBLE_EQ(z->GetLaenge(zeMonate), c.months) << text(c.span.von).toStdString();
        // IstMonate must hold only for whole months; of the lengths in this table that excludes
        // 1.5.
        EXPECT_EQ(z->IstMonate(), c.months == 1 || c.months == 12) << text(c.span.von).toStdString();
    }
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(29, 2, 2012), d(28, 2, 2013), false)->GetLaenge(zeJahre), 1);
    // The span is also exactly 12 months, but the coarser unit is preferred.
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(29, 2, 2012), d(28, 2, 2013), false)->GetBesteZeiteinheit(), zeJahre);
}

// Adding months or years goes to the same day and then one day back: 15.01. plus a month is
// 15.02., so the end is 14.02. If the target month is too short, its last day is the end and
// nothing is taken off: 31.03. plus six months ends on 30.09. A negative value makes the given
// date the end, so one month back from 15.03. starts on 16.02. A value of 0 leaves a single day.
TEST_F(ZeitraumTest, SetLaengeMovesTheEndFromTheStart)
{
    const struct {
        TDateTime start;
        double value;
        TovkZeitEinheit unit;
        Span span;
    } cases[] = {
        { d(15, 1, 2011), 1, zeTage, { d(15, 1, 2011), d(15, 1, 2011) } },
        { d(15, 1, 2011), 3, zeTage, { d(15, 1, 2011), d(17, 1, 2011) } },
        { d(15, 1, 2011), -3, zeTage, { d(12, 1, 2011), d(15, 1, 2011) } },
        { d(15, 1, 2011), 1, zeWochen, { d(15, 1, 2011), d(21, 1, 2011) } },
        { d(15, 1, 2011), -1, zeWochen, { d(9, 1, 2011), d(15, 1, 2011) } },
        { d(15, 1, 2011), 1, zeMonate, { d(15, 1, 2011), d(14, 2, 2011) } },
        { d(28, 1, 2011), 1, zeMonate, { d(28, 1, 2011), d(27, 2, 2011) } },
        { d(31, 1, 2011), 1, zeMonate, { d(31, 1, 2011), d(28, 2, 2011) } },
        { d(31, 1, 2012), 1, zeMonate, { d(31, 1, 2012), d(29, 2, 2012) } },
        { d(30, 1, 2012), 1, zeMonate, { d(30, 1, 2012), d(29, 2, 2012) } },
        { d(31, 3, 2011), 6, zeMonate, { d(31, 3, 2011), d(30, 9, 2011) } },
        { d(29, 2, 2012), 1, zeJahre, { d(29, 2, 2012), d(28, 2, 2013) } },
        { d(15, 3, 2011), -1, zeMonate, { d(16, 2, 2011), d(15, 3, 2011) } },
        { d(31, 3, 2011), -1, zeMonate, { d(1, 3, 2011), d(31, 3, 2011) } },
        { d(15, 3, 2011), -1, zeJahre, { d(16, 3, 2010), d(15, 3, 2011) } },
        { d(15, 3, 2011), 0, zeJahre, { d(15, 3, 2011), d(15, 3, 2011) } },
    };
    for (const auto &c : cases) {
        const TovkZeitraumPtr z = TovkZeitraum::Zeitraum(c.start, c.value, c.unit, false);
        expectSpan(z, c.span, text(c.start) + u' ' + QString::number(c.value) + u' ' + QString::number(c.unit));
        // A whole length reads back in the same unit.
        if (c.value > 0 && c.unit >= zeTage) {
            // Values of 0 and below are left out because the span does not keep them: a single day
            // looks the same as a length of 1 day, and a negative value only moves the start, so
            // its sign is lost.
            EXPECT_DOUBLE_EQ(z->GetLaenge(c.unit), c.value) << text(c.start).toStdString();
        }
    }
}

TEST_F(ZeitraumTest, HoursRunOnTheWallClockAcrossTheChangesOfTime)
{
    // 30.03.2025 loses an hour at 02:00 in Berlin, 26.10.2025 gains one; the value counts hours as written.
    const TovkZeitraumPtr spring = TovkZeitraum::Zeitraum(d(30, 3, 2025, 1), 3, zeStunden, true);
    EXPECT_EQ(text(spring->GetBis()), text(d(30, 3, 2025, 4)));
    EXPECT_EQ(spring->GetLaenge(zeStunden), 3);
    const TovkZeitraumPtr autumn = TovkZeitraum::Zeitraum(d(26, 10, 2025, 1), 3, zeStunden, true);
    EXPECT_EQ(text(autumn->GetBis()), text(d(26, 10, 2025, 4)));
    // This day lasts 25 real hours in Berlin, yet midnight to midnight counts as 24.
    const TovkZeitraumPtr day = TovkZeitraum::Zeitraum(d(26, 10, 2025), d(27, 10, 2025), true);
    EXPECT_EQ(day->GetLaenge(zeStunden), 24);
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(26, 10, 2025), 2, zeTage, false)->Bezeichnung(),
        QStringLiteral("26.10.2025 bis 27.10.2025"));
}

// The size of the result tells the relation and the sign the order: 0 is equal, 1 means one span
// contains the other, 2 that they overlap in part, 3 that they are apart. It is positive where the
// first span starts earlier, as with 1 to 10 against 5 to 20, and negative when those two are
// exchanged.
TEST_F(ZeitraumTest, CompareOrdersAndNestsSpans)
{
    const auto z = [](int vonTag, int bisTag) { return TovkZeitraum::Zeitraum(vonTag, 1, 2011, bisTag, 1, 2011); };
    EXPECT_EQ(TovkZeitraum::Compare(*z(1, 10), *z(5, 20)), 2);
    EXPECT_EQ(TovkZeitraum::Compare(*z(5, 20), *z(1, 10)), -2);
    EXPECT_EQ(TovkZeitraum::Compare(*z(1, 31), *z(5, 10)), 1);
    EXPECT_EQ(TovkZeitraum::Compare(*z(1, 10), *z(11, 20)), 3);
    EXPECT_EQ(TovkZeitraum::Compare(*z(1, 10), *z(1, 10)), 0);
    EXPECT_EQ(TovkZeitraum::Compare(*z(1, 10), *z(1, 20)), -1); // equal starts: the second counts as the earlier
    // The ends are compared to the millisecond.
    const TovkZeitraumPtr a = TovkZeitraum::Zeitraum(d(1, 1, 2011), d(1, 1, 2011, 10), true);
    const TovkZeitraumPtr b = TovkZeitraum::Zeitraum(d(1, 1, 2011), d(1, 1, 2011, 10, 0, 0, 1), true);
    EXPECT_NE(TovkZeitraum::Compare(*a, *b), 0);
}

// Setters must check before they store. The four refused calls are followed by one look at both
// ends, which would reveal a value written ahead of its check.
TEST_F(ZeitraumTest, AFailedSetterChangesNothing)
{
    const TovkZeitraumPtr z = TovkZeitraum::Zeitraum(d(1, 2, 2011), d(10, 2, 2011), false);
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([&] { z->SetVon(d(11, 2, 2011)); }),
        QStringLiteral("TovkZeitraum: Von-Datum (11.02.2011) darf nicht nach Bis-Datum (10.02.2011) liegen."));
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([&] { z->SetBis(d(31, 1, 2011)); }),
        QStringLiteral("TovkZeitraum: Bis-Datum (31.01.2011) darf nicht vor Von-Datum (01.02.2011) liegen."));
    EXPECT_THROW(z->SetBis(ZeitraumLeer), EAssertionFailed);
    // 42 is no unit of the enumeration, and it raises EovkZeitraum rather than the assertion error
    // of the date checks.
    EXPECT_THROW(z->SetLaenge(TovkZeitEinheit(42), 1), EovkZeitraum);
    expectSpan(z, { d(1, 2, 2011), d(10, 2, 2011) }, QStringLiteral("after refusals"));
    // The getters for a period number do not round to the nearest period; they raise an error if
    // the span is not exactly one.
    EXPECT_THROW(z->GetQuartal(), EAssertionFailed);
    EXPECT_EQ(exceptionMessageOfClass<EAssertionFailed>([&] { z->GetWoche(); }),
        QStringLiteral("Der Zeitraum entspricht keiner Woche."));
    EXPECT_EQ(
        exceptionMessageOfClass<EAssertionFailed>([] { TovkZeitraum::Zeitraum(1, 12, 2010, 5, 1, 2011)->GetJahr(); }),
        QStringLiteral("Der Zeitraum erstreckt sich über mehrere Jahre."));

    z->SetVon(d(5, 2, 2011, 15));
    EXPECT_EQ(text(z->GetVon()), text(d(5, 2, 2011))) << "without times the start is cut to its day";
}

TEST_F(ZeitraumTest, QueriesAndPeriodNumbers)
{
    const TovkZeitraumPtr q = TovkZeitraum::Quartal(3, 2011, true);
    EXPECT_TRUE(q->IstQuartal());
    EXPECT_EQ(q->GetQuartal(), 3);
    EXPECT_EQ(q->GetJahr(), 2011);
    EXPECT_FALSE(q->IstKalenderMonat());
    // Dropping the times cuts the end from 23:59:59.999 to midnight of the same day, and the span
    // must still be recognised as the quarter.
    q->SetMitUhrzeit(false);
    expectSpan(q, { d(1, 7, 2011), d(30, 9, 2011) }, QStringLiteral("cut to days"));
    EXPECT_TRUE(q->IstQuartal());

    // The factories that take a date yield the period containing it. 31.12.2024 already lies in
    // week 1 of 2025, and 17.06. lies in May to August, the second Tertial.
    EXPECT_EQ(TovkZeitraum::Woche(d(31, 12, 2024), false)->GetWoche(), 1);
    EXPECT_EQ(TovkZeitraum::Monat(d(17, 2, 2011), false)->GetMonat(), 2);
    EXPECT_EQ(TovkZeitraum::Tertial(d(17, 6, 2011), false)->GetTertial(), 2);
    EXPECT_EQ(TovkZeitraum::Halbjahr(d(17, 7, 2011), false)->GetHalbjahr(), 2);
    EXPECT_TRUE(TovkZeitraum::Zeitraum(1, 1, 2011, 31, 12, 2011)->IstKalenderJahr());

    // The clock stands at 09:30, but Heute with times covers the whole day from midnight, not the
    // rest of it.
    const TovkZeitraumPtr heute = TovkZeitraum::Heute(true);
    expectSpan(heute, { d(10, 5, 2011), d(10, 5, 2011, 23, 59, 59, 999) }, QStringLiteral("Heute"));
    EXPECT_TRUE(TovkZeitraum::Heute(false)->IstZeitpunkt());
    EXPECT_TRUE(TovkZeitraum::Jetzt()->GetMitUhrzeit());
    EXPECT_TRUE(TovkZeitraumPtr(new TovkZeitraum(false))->IstLeer());
    EXPECT_TRUE(TovkZeitraum::Parse(QStringLiteral("ab 01.02.2011"), false)->IstHalboffen());

    // The coarsest unit that divides the length evenly is expected: 14 days become weeks, 3 days
    // stay days, and 5 minutes do not reach hours.
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(1, 2, 2011, 10), d(1, 2, 2011, 13), true)->GetBesteZeiteinheit(), zeStunden);
    EXPECT_EQ(TovkZeitraum::Zeitraum(d(1, 2, 2011, 10), d(1, 2, 2011, 10, 5), true)->GetBesteZeiteinheit(), zeMinuten);
    EXPECT_EQ(TovkZeitraum::Zeitraum(1, 2, 2011, 14, 2, 2011)->GetBesteZeiteinheit(), zeWochen);
    EXPECT_EQ(TovkZeitraum::Zeitraum(1, 2, 2011, 3, 2, 2011)->GetBesteZeiteinheit(), zeTage);
}

TEST_F(ZeitraumTest, RelativCountsFromToday)
{
    // In 3 days, lasting 2 days: 13.05. to 14.05.
    expectSpan(TovkZeitraum::Relativ(3, zeTage, 2, zeTage), { d(13, 5, 2011), d(14, 5, 2011) }, QStringLiteral("+3"));
    expectSpan(TovkZeitraum::Relativ(-3, zeTage, 1, zeTage), { d(7, 5, 2011), d(7, 5, 2011) }, QStringLiteral("-3"));
    // With no offset the span starts today, and the month ends one day before 10.06.
    expectSpan(TovkZeitraum::Relativ(0, zeTage, 1, zeMonate), { d(10, 5, 2011), d(9, 6, 2011) }, QStringLiteral("0"));
}
