/*
 * Keeps a date span as two millisecond counts from a base day, either of which may hold a marker
 * for "open". The factories and Parse turn calendar terms, texts and lengths into such a pair, and
 * SetMitUhrzeit decides whether the ends carry a time of day or are cut to midnight. Without times
 * the end stands for the whole last day, so the length and calendar tests add that day; with times
 * a calendar block ends on its last millisecond. Bezeichnung recognises weeks, months, quarters
 * and the like from the bare ends and writes names in the forms that Parse reads.
 */
#include "lib/filters/ovkZeitraum.h"

#include "lib/foundation/ovkRegEx.h"
#include "lib/foundation/qzvDates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Ticks = qint64;
constexpr qint64 MsPerDay = 86400000;
// Marks an open end. It is an ordinary low number, so comparisons and date arithmetic accept it
// without complaint; test for it first. The members compare results of ticksOf with the class's
// Empty, so both must hold the same number.
constexpr Ticks EmptyTicks = qint64(-700000) * MsPerDay;
const QString ClassName = QStringLiteral("TovkZeitraum");

// Rounds towards minus infinity, where C++ division rounds towards zero. The millisecond before
// day 0 is -1: plain division gives day 0, this gives day -1, which keeps days before the base
// date correct.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The marker is translated before the split into days and milliseconds, so that "open" arrives as
// exactly EmptyTicks and the equality tests hold.
Ticks ticksOf(TDateTime value)
{
    if (value == ZeitraumLeer)
        return EmptyTicks;
    const DateTimeParts::DayAndTime parts = DateTimeParts::carriedDateTime(value);
    return parts.days * MsPerDay + parts.msOfDay;
}

// Inverse of ticksOf. Because the day is floored, the remainder lies between 0 and MsPerDay - 1
// even for negative counts: -1 becomes day -1 with 86399999 ms.
TDateTime dateTimeOf(Ticks value)
{
    if (value == EmptyTicks)
        return ZeitraumLeer;
    const qint64 days = floorDiv(value, MsPerDay);
    return DateTimeParts::composeDateTime(days, value - days * MsPerDay);
}

QDate dateOf(Ticks value)
{
    return DateTimeParts::BaseDate.addDays(floorDiv(value, MsPerDay));
}

Ticks ticksOfDate(const QDate &date)
{
    return DateTimeParts::BaseDate.daysTo(date) * MsPerDay;
}

Ticks dayStart(Ticks value)
{
    return floorDiv(value, MsPerDay) * MsPerDay;
}

// Never negative, since dayStart floors: for -1 the day starts at -86400000 and the time of day is
// 86399999.
qint64 timeOfDay(Ticks value)
{
    return value - dayStart(value);
}

// n months on from the value, the time of day kept: the same day of the month, or, where the target month lacks
// that day, the first day after that month (so that the day before is the target month's last day).
Ticks monthsOn(Ticks value, int months)
{
    const QDate from = dateOf(value);
    QDate to = from.addMonths(months);
    // addMonths shortens to the last day of a shorter month. 31 January 2023 plus one month gives
    // 28 February, and 28 < 31 moves it on to 1 March.
    if (to.day() < from.day())
        to = to.addDays(1);
    return ticksOfDate(to) + timeOfDay(value);
}

// 4 January lies in ISO week 1 of its year, so its Monday starts that week. For 2020 it is a
// Saturday: 1 - 6 = -5 days gives 30 December 2019, and each further week adds 7.
QDate mondayOfIsoWeek(int week, int year)
{
    const QDate jan4(year, 1, 4);
    return jan4.addDays(1 - jan4.dayOfWeek() + 7 * (week - 1));
}

// A value of the span's "no end" or day 0: written as no date.
bool isNull(Ticks value)
{
    return value == EmptyTicks || value == 0;
}

// An open end gives an empty text, which also serves the messages of the setters.
QString dateText(Ticks value)
{
    return value == EmptyTicks ? QString() : DateToStrDE(dateTimeOf(value));
}

// Seconds and milliseconds are dropped, so a day's last millisecond appears as 23:59.
QString timeText(Ticks value)
{
    return DateToStrFmt(QStringLiteral("hh:nn"), dateTimeOf(value));
}

QString dateAndTimeText(Ticks value)
{
    return dateText(value) + u' ' + timeText(value);
}

// Gives 0 for an empty or unreadable text; dateTimeFromGroups relies on this for time parts that
// were left out.
int toInt(const QString &text)
{
    return text.toInt();
}

// Uses the same formatter as Bezeichnung, so that its month names are found again by Parse. The
// list position plus 1 is the month number; year and day serve just to form a date.
QStringList monthNames()
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << DateToStrFmt(QStringLiteral("mmmm"), encodeDateTime(2000, month, 1));
    return names;
}

// Day, month and year from three groups, the time from the groups after them (missing parts 0).
TDateTime dateTimeFromGroups(const QStringList &groups, int first, bool withTime)
{
    // QStringList::value gives an empty text for an index past the end, so a shorter group list is
    // no error here.
    const int day = toInt(groups.value(first));
    const int month = toInt(groups.value(first + 1));
    const int year = toInt(groups.value(first + 2));
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1.%2.%3' ist kein gültiges Datum")
                                .arg(groups.value(first), groups.value(first + 1), groups.value(first + 2)));
    TDateTime value = dateTimeFromQDate(date);
    if (!withTime)
        return value;
    // Offset 3 is the whole time part with its leading blank and offset 6 the seconds with their
    // colon, hence the gaps in the numbering.
    const int hour = toInt(groups.value(first + 4));
    const int minute = toInt(groups.value(first + 5));
    const int second = toInt(groups.value(first + 7));
    // The patterns admit any two digits, such as 99, so the upper limits are checked here; a sign
    // cannot get through them.
    if (hour > 23 || minute > 59 || second > 59)
        throw EConvertError(
            QStringLiteral("'%1:%2' ist keine gültige Uhrzeit").arg(groups.value(first + 4), groups.value(first + 5)));
    return encodeDateTime(year, month, day, hour, minute, second);
}

// Callers address the groups by number, so a bracket added to a pattern in Parse shifts the
// indexes behind it.
bool matches(const QString &pattern, const QString &text, QStringList &groups)
{
    return RegExMatch(pattern, text, groups, true, 0) == 1;
}

// Raises EAssertionFailed, not EovkZeitraum. The caller builds the message before the call, even
// when the condition holds.
void requireThat(bool condition, const QString &message)
{
    if (!condition)
        throw EAssertionFailed(message);
}

} // namespace

// --- Construction ------------------------------------------------------------------------------------------------

TovkZeitraum::TovkZeitraum(bool AMitUhrzeit)
    : FMitUhrzeit(AMitUhrzeit)
{
}

// Takes the day from the first value and the time of day from the second: 5 March 17:00 with a
// second value at 08:30 gives 5 March 08:30.
TovkZeitraum::TovkZeitraum(TDateTime ADate, TDateTime ATime)
    : FMitUhrzeit(true)
{
    FVon = dayStart(ticksOf(ADate)) + timeOfDay(ticksOf(ATime));
    FBis = FVon;
}

// The end is copied from FVon, so FVon has to be declared before FBis in the class: members are
// initialised in the order of declaration.
TovkZeitraum::TovkZeitraum(TDateTime ADateTime, bool AMitUhrzeit)
    : FVon(ticksOf(ADateTime))
    , FBis(FVon)
{
    SetMitUhrzeit(AMitUhrzeit);
}

TovkZeitraum::TovkZeitraum(TDateTime AVon, TDateTime ABis, bool AMitUhrzeit)
    : TovkZeitraum(ticksOf(AVon), ticksOf(ABis), AMitUhrzeit, 0)
{
}

// The unnamed int is ignored; it just sets this signature apart from the constructor for date
// values.
TovkZeitraum::TovkZeitraum(Ticks AVon, Ticks ABis, bool AMitUhrzeit, int)
    : FVon(AVon)
    , FBis(ABis)
{
    // Reversed ends are swapped. An open end is excluded because its marker is a very low number:
    // without the test "from 5 March" would turn into "until 5 March". An open start needs no
    // test, as it already sorts first.
    if (FBis != Empty && FBis < FVon)
        std::swap(FVon, FBis);
    SetMitUhrzeit(AMitUhrzeit);
}

// The end is the last millisecond before the following block. Month 4 with 3 months gives 1 April
// 00:00 to 30 June 23:59:59.999; without times the constructor cuts the end to 30 June 00:00.
TovkZeitraumPtr TovkZeitraum::period(int AYear, int AFirstMonth, int AMonths, bool AMitUhrzeit)
{
    const QDate first(AYear, AFirstMonth, 1);
    const Ticks von = ticksOfDate(first);
    const Ticks bis = ticksOfDate(first.addMonths(AMonths)) - 1;
    return TovkZeitraumPtr(new TovkZeitraum(von, bis, AMitUhrzeit, 0));
}

TovkZeitraumPtr TovkZeitraum::Halbjahr(int ANum, int AYear, bool AMitUhrzeit)
{
    requireThat(ANum >= 1 && ANum <= 2,
        QStringLiteral("%1: Ungültiges Halbjahr (%2). Es wird nur 1 oder 2 als Eingabe akzeptiert.")
            .arg(ClassName)
            .arg(ANum));
    // Half-years 1 and 2 start in months 1 and 7.
    return period(AYear, 6 * ANum - 5, 6, AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Halbjahr(TDateTime ADatum, bool AMitUhrzeit)
{
    const QDate date = dateOf(ticksOf(ADatum));
    // Integer division groups the months: June gives 5 / 6 + 1 = 1, July 6 / 6 + 1 = 2. The
    // tertial and quarter variants work alike with 4 and 3.
    return Halbjahr((date.month() - 1) / 6 + 1, date.year(), AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Tertial(int ANum, int AYear, bool AMitUhrzeit)
{
    // A wrong tertial or quarter raises EovkZeitraum, whereas a wrong half-year, month or week
    // raises EAssertionFailed; a handler has to know both.
    if (ANum < 1 || ANum > 3)
        throw EovkZeitraum(QStringLiteral("%1: Ungültiges Tertial (%2). Es wird nur 1 bis 3 als Eingabe akzeptiert.")
                               .arg(ClassName)
                               .arg(ANum));
    return period(AYear, 4 * ANum - 3, 4, AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Tertial(TDateTime ADatum, bool AMitUhrzeit)
{
    const QDate date = dateOf(ticksOf(ADatum));
    return Tertial((date.month() - 1) / 4 + 1, date.year(), AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Quartal(int ANum, int AYear, bool AMitUhrzeit)
{
    if (ANum < 1 || ANum > 4)
        throw EovkZeitraum(QStringLiteral("%1: Ungültiges Quartal (%2). Es wird nur 1 bis 4 als Eingabe akzeptiert.")
                               .arg(ClassName)
                               .arg(ANum));
    return period(AYear, 3 * ANum - 2, 3, AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Quartal(TDateTime ADatum, bool AMitUhrzeit)
{
    const QDate date = dateOf(ticksOf(ADatum));
    return Quartal((date.month() - 1) / 3 + 1, date.year(), AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Monat(int ANum, int AYear, bool AMitUhrzeit)
{
    requireThat(ANum >= 1 && ANum <= 12,
        QStringLiteral("%1: Ungültiger Monat (%2). Es wird nur 1 bis 12 als Eingabe akzeptiert.")
            .arg(ClassName)
            .arg(ANum));
    return period(AYear, ANum, 1, AMitUhrzeit);
}

TovkZeitraumPtr TovkZeitraum::Monat(TDateTime ADatum, bool AMitUhrzeit)
{
    const QDate date = dateOf(ticksOf(ADatum));
    return Monat(date.month(), date.year(), AMitUhrzeit);
}

// AYear is the ISO week year, which can differ from the calendar year of the Monday: week 1 of
// 2020 begins on 30 December 2019.
TovkZeitraumPtr TovkZeitraum::Woche(int ANum, int AYear, bool AMitUhrzeit)
{
    // Week 53 exists only in ISO years whose 28 December lies in it; elsewhere it would be next year's week 1.
    const bool valid = ANum >= 1 && (ANum <= 52 || (ANum == 53 && QDate(AYear, 12, 28).weekNumber() == 53));
    requireThat(valid,
        QStringLiteral("%1: Ungültige Wochenzahl (%2). Es wird nur 1 bis 53 als Eingabe akzeptiert.")
            .arg(ClassName)
            .arg(ANum));
    const Ticks von = ticksOfDate(mondayOfIsoWeek(ANum, AYear));
    return TovkZeitraumPtr(new TovkZeitraum(von, von + 7 * MsPerDay - 1, AMitUhrzeit, 0));
}

TovkZeitraumPtr TovkZeitraum::Woche(TDateTime ADatum, bool AMitUhrzeit)
{
    const QDate date = dateOf(ticksOf(ADatum));
    // Works from the weekday alone and so needs no ISO year. 1 January 2021 is a Friday (5), and 1
    // - 5 = -4 days leads to 28 December 2020.
    const Ticks von = ticksOfDate(date.addDays(1 - date.dayOfWeek()));
    return TovkZeitraumPtr(new TovkZeitraum(von, von + 7 * MsPerDay - 1, AMitUhrzeit, 0));
}

TovkZeitraumPtr TovkZeitraum::Heute(bool AMitUhrzeit)
{
    const Ticks von = dayStart(ticksOf(nowDateTime()));
    return TovkZeitraumPtr(new TovkZeitraum(von, von + MsPerDay - 1, AMitUhrzeit, 0));
}

TovkZeitraumPtr TovkZeitraum::Jetzt()
{
    return TovkZeitraumPtr(new TovkZeitraum(todayDateTime(), true));
}

TovkZeitraumPtr TovkZeitraum::Zeitpunkt(TDateTime ADateTime, bool AMitUhrzeit)
{
    return TovkZeitraumPtr(new TovkZeitraum(ADateTime, AMitUhrzeit));
}

TovkZeitraumPtr TovkZeitraum::Zeitpunkt(TDateTime ADate, TDateTime ATime)
{
    return TovkZeitraumPtr(new TovkZeitraum(ADate, ATime));
}

TovkZeitraumPtr TovkZeitraum::Zeitpunkt(int ADay, int AMonth, int AYear)
{
    return Zeitpunkt(encodeDateTime(AYear, AMonth, ADay), false);
}

TovkZeitraumPtr TovkZeitraum::Zeitpunkt(
    int ADay, int AMonth, int AYear, int AHour, int AMinute, int ASecond, int AMillisecond)
{
    return Zeitpunkt(encodeDateTime(AYear, AMonth, ADay, AHour, AMinute, ASecond, AMillisecond), true);
}

TovkZeitraumPtr TovkZeitraum::Zeitraum(TDateTime AVon, TDateTime ABis, bool AMitUhrzeit)
{
    return TovkZeitraumPtr(new TovkZeitraum(AVon, ABis, AMitUhrzeit));
}

TovkZeitraumPtr TovkZeitraum::Zeitraum(int VonTag, int VonMonat, int VonJahr, int BisTag, int BisMonat, int BisJahr)
{
    return Zeitraum(encodeDateTime(VonJahr, VonMonat, VonTag), encodeDateTime(BisJahr, BisMonat, BisTag), false);
}

TovkZeitraumPtr TovkZeitraum::Zeitraum(TDateTime AStart, double ALaenge, TovkZeitEinheit AEinheit, bool AMitUhrzeit)
{
    // The start is placed first, as a point, because SetLaenge measures from it. A negative length
    // keeps this point as the end and moves the start back.
    TovkZeitraumPtr result = Zeitpunkt(AStart, AMitUhrzeit);
    result->SetLaenge(AEinheit, ALaenge);
    return result;
}

TovkZeitraumPtr TovkZeitraum::Relativ(TDateTime ADatum, double ADauer, TovkZeitEinheit ADauerEinheit)
{
    return Zeitraum(ADatum, ADauer, ADauerEinheit, false);
}

TovkZeitraumPtr TovkZeitraum::Relativ(
    double AIn, TovkZeitEinheit AInEinheit, double ADauer, TovkZeitEinheit ADauerEinheit)
{
    TovkZeitraumPtr today = Heute(false);
    // SetLaenge counts today as the first day, so days ahead need one more: "in 3 days" sets a
    // length of 4, whose end is today + 3. Negative days are not counted that way, and -2 puts the
    // start at today - 2.
    today->SetLaenge(AInEinheit, AInEinheit == zeTage && AIn > 0 ? AIn + 1 : AIn);
    return Relativ(AIn >= 0 ? today->GetBis() : today->GetVon(), ADauer, ADauerEinheit);
}

// Tries the forms in turn, and the first match decides: numbered periods, month names, a single
// date, "ab" or "bis" with a date, then two dates. Blank text gives an empty span without times;
// text that fits no form raises EovkZeitraum.
TovkZeitraumPtr TovkZeitraum::Parse(const QString &AZeitraum, bool AMitUhrzeit)
{
    if (AZeitraum.trimmed().isEmpty())
        return TovkZeitraumPtr(new TovkZeitraum(false));
    // Holds eight groups: day, month, year, whole time part, hour, minute, seconds with colon,
    // seconds. The indexes used below follow from this count.
    const QString dateTime
        = QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{2,4})( ([0-9]{1,2}):([0-9]{1,2})(:([0-9]{1,2}))?)?");
    QStringList groups;
    // Week numbers have two digits: a name such as "12. KW 2011" must read back.
    if (matches(QStringLiteral("^([0-9]{1,2}|I+|IV)\\. *(KW|Quartal|Tertial|Halbjahr)( +([0-9]{2,4}))?$"), AZeitraum,
            groups)) {
        const QString number = groups.value(1);
        // IV has to be tested first, because the other Roman numbers are read by their length,
        // which would make it 2.
        const int num = number == QLatin1String("IV") ? 4
            : number.startsWith(u'I')                 ? int(number.size())
                                                      : toInt(number);
        const int year = groups.value(4).isEmpty() ? DateTimeParts::currentDate().year() : toInt(groups.value(4));
        const QString kind = groups.value(2);
        if (kind == QLatin1String("KW"))
            return Woche(num, year, AMitUhrzeit);
        if (kind == QLatin1String("Quartal"))
            return Quartal(num, year, AMitUhrzeit);
        if (kind == QLatin1String("Tertial"))
            return Tertial(num, year, AMitUhrzeit);
        return Halbjahr(num, year, AMitUhrzeit);
    }
    const QStringList months = monthNames();
    if (matches(QStringLiteral("^(") + months.join(u'|') + QStringLiteral(")( +([0-9]{2,4}))?$"), AZeitraum, groups)) {
        const int year = groups.value(3).isEmpty() ? DateTimeParts::currentDate().year() : toInt(groups.value(3));
        return Monat(int(months.indexOf(groups.value(1))) + 1, year, AMitUhrzeit);
    }
    if (matches(u'^' + dateTime + u'$', AZeitraum, groups)) {
        // A date without a time gives a span without times even if the caller asked for them.
        // Without that request a time in the text is skipped unchecked.
        const bool withTime = AMitUhrzeit && !groups.value(4).isEmpty();
        return Zeitpunkt(dateTimeFromGroups(groups, 1, withTime), withTime);
    }
    if (matches(QStringLiteral("^(ab|bis) ") + dateTime + u'$', AZeitraum, groups)) {
        // The leading word is group 1, so the date begins at 2 and its time part is group 5.
        const TDateTime value = dateTimeFromGroups(groups, 2, !groups.value(5).isEmpty());
        if (groups.value(1) == QLatin1String("ab"))
            return Zeitraum(value, ZeitraumLeer, AMitUhrzeit);
        return TovkZeitraumPtr(new TovkZeitraum(Empty, ticksOf(value), AMitUhrzeit, 0));
    }
    // The first date fills groups 1 to 8 and the separator group 9, so the second date starts at
    // 10 and its time part is 13. Dates in reverse order are swapped by the constructor.
    if (matches(u'^' + dateTime + QStringLiteral(" (bis|-) ") + dateTime + u'$', AZeitraum, groups))
        return Zeitraum(dateTimeFromGroups(groups, 1, !groups.value(4).isEmpty()),
            dateTimeFromGroups(groups, 10, !groups.value(13).isEmpty()), AMitUhrzeit);
    throw EovkZeitraum(QStringLiteral("Ungültige Zeitraumangabe '%1'").arg(AZeitraum));
}

TovkZeitraumPtr TovkZeitraum::DialogNeu()
{
    TovkZeitraumPtr result(new TovkZeitraum(false));
    result->ShowEditDlg(ZeitraumLeer, QString(), QString());
    return result;
}

int TovkZeitraum::Compare(const IovkZeitraum &Zeitraum1, const IovkZeitraum &Zeitraum2)
{
    // An open start lies before every other, an open end after every other.
    const auto von = [](const IovkZeitraum &z) {
        const Ticks t = ticksOf(z.GetVon());
        return t == EmptyTicks ? std::numeric_limits<Ticks>::min() : t;
    };
    const auto bis = [](const IovkZeitraum &z) {
        const Ticks t = ticksOf(z.GetBis());
        return t == EmptyTicks ? std::numeric_limits<Ticks>::max() : t;
    };
    const Ticks von1 = von(Zeitraum1), bis1 = bis(Zeitraum1), von2 = von(Zeitraum2), bis2 = bis(Zeitraum2);
    if (von1 == von2 && bis1 == bis2)
        return 0;
    const bool firstIsEarlier = von1 < von2;
    const Ticks earlierBis = firstIsEarlier ? bis1 : bis2;
    const Ticks laterVon = firstIsEarlier ? von2 : von1;
    const Ticks laterBis = firstIsEarlier ? bis2 : bis1;
    // For different starts: 3 for a gap (days 1-5 and 8-9), 2 for an overlap in which the earlier
    // span ends no later than the other (1-5 and 3-9), 1 where it outlasts the other (1-9 and
    // 3-5). Ends that touch in the same instant count as overlap.
    const int magnitude = laterVon > earlierBis ? 3 : earlierBis <= laterBis ? 2 : 1;
    // Positive when the first span starts earlier, which is the reverse of the usual sign of a
    // comparison function.
    return firstIsEarlier ? magnitude : -magnitude;
}

// --- Queries -----------------------------------------------------------------------------------------------------

TDateTime TovkZeitraum::GetVon() const
{
    return dateTimeOf(FVon);
}

TDateTime TovkZeitraum::GetBis() const
{
    return dateTimeOf(FBis);
}

bool TovkZeitraum::IstLeer() const
{
    return FVon == Empty && FBis == Empty;
}

bool TovkZeitraum::IstHalboffen() const
{
    return (FVon == Empty) != (FBis == Empty);
}

bool TovkZeitraum::isSet() const
{
    return FVon != Empty && FBis != Empty;
}

// Without times a single day is a point too, since both its ends are the same midnight.
bool TovkZeitraum::IstZeitpunkt() const
{
    return isSet() && FVon == FBis;
}

bool TovkZeitraum::IstZeitraum() const
{
    return isSet() && FVon != FBis;
}

// Does not test for open ends; callers have to rule them out beforehand.
bool TovkZeitraum::onDifferentDays() const
{
    return dayStart(FVon) != dayStart(FBis);
}

// The span runs from the first day's first instant to the last day's last one (with times) or from day to day.
bool TovkZeitraum::spansDays(Ticks AFirstDay, Ticks ALastDay) const
{
    return isSet() && FVon == AFirstDay && FBis == (FMitUhrzeit ? ALastDay + MsPerDay - 1 : ALastDay);
}

// AMonths has to divide 12. For a quarter, April passes (3 % 3 = 0) and May does not (4 % 3 = 1);
// the span must then run from 1 April to 30 June exactly, which spansDays checks together with the
// times.
bool TovkZeitraum::isMonthBlock(int AMonths) const
{
    if (!isSet())
        return false;
    const QDate start = dateOf(FVon);
    if ((start.month() - 1) % AMonths != 0)
        return false;
    const QDate first(start.year(), start.month(), 1);
    return spansDays(ticksOfDate(first), ticksOfDate(first.addMonths(AMonths).addDays(-1)));
}

bool TovkZeitraum::IstKalenderJahr() const
{
    return isMonthBlock(12);
}

bool TovkZeitraum::IstKalenderMonat() const
{
    return isMonthBlock(1);
}

bool TovkZeitraum::IstKalenderWoche() const
{
    if (!isSet())
        return false;
    const QDate start = dateOf(FVon);
    const Ticks monday = ticksOfDate(start.addDays(1 - start.dayOfWeek()));
    return spansDays(monday, monday + 6 * MsPerDay);
}

bool TovkZeitraum::IstHalbjahr() const
{
    return isMonthBlock(6);
}

bool TovkZeitraum::IstQuartal() const
{
    return isMonthBlock(3);
}

bool TovkZeitraum::IstTertial() const
{
    return isMonthBlock(4);
}

bool TovkZeitraum::IstFest() const
{
    return IstKalenderJahr() || IstHalbjahr() || IstKalenderMonat() || IstKalenderWoche() || IstQuartal()
        || IstTertial();
}

namespace {

// The measured distance of a span: whole days count inclusively when times do not count.
struct Measure {
    bool zero = true;
    Ticks von = 0;
    Ticks end = 0;
};

// Whole months from von to end and the fraction of the next month that remains.
struct MonthCount {
    int whole = 0;
    double fraction = 0;
};

// Expects end to be exclusive. From 15 January to 1 March 2023: one whole month reaches 15
// February, and 14 of the 28 days to 15 March remain, so the result is 1 and 0.5.
MonthCount monthsBetween(Ticks von, Ticks end)
{
    const QDate a = dateOf(von), b = dateOf(end);
    int e = std::max(0, (b.year() - a.year()) * 12 + b.month() - a.month());
    // The difference of the month numbers ignores the day and may be one too high; the loops
    // settle on the last month step that does not pass the end.
    while (e > 0 && monthsOn(von, e) > end)
        --e;
    while (monthsOn(von, e + 1) <= end)
        ++e;
    const Ticks from = monthsOn(von, e);
    const Ticks to = monthsOn(von, e + 1);
    return { e, double(end - from) / double(to - from) };
}

} // namespace

double TovkZeitraum::GetLaenge(TovkZeitEinheit AEinheit) const
{
    // Open spans and timed points have length 0. The unit is checked here as well, so that an
    // invalid one raises whatever the span holds.
    if (!isSet() || (FMitUhrzeit && FVon == FBis)) {
        if (AEinheit < zeMillisekunden || AEinheit > zeJahre)
            throw EovkZeitraum(QStringLiteral("Unerwartete Längeneinheit."));
        return 0;
    }
    // Without times the last day counts in full: 1 to 7 March is measured up to 8 March and gives
    // 7 days or 1 week. With times the end is taken as it stands.
    const Ticks end = FMitUhrzeit ? FBis : FBis + MsPerDay;
    const double ms = double(end - FVon);
    switch (AEinheit) {
    case zeMillisekunden:
        return ms;
    case zeSekunden:
        return ms / 1000.0;
    case zeMinuten:
        return ms / 60000.0;
    case zeStunden:
        return ms / 3600000.0;
    case zeTage:
        return ms / double(MsPerDay);
    case zeWochen:
        return ms / double(7 * MsPerDay);
    case zeMonate: {
        const MonthCount months = monthsBetween(FVon, end);
        return months.whole + months.fraction;
    }
    case zeJahre: {
        const MonthCount months = monthsBetween(FVon, end);
        return (months.whole + months.fraction) / 12.0;
    }
    }
    throw EovkZeitraum(QStringLiteral("Unerwartete Längeneinheit."));
}

// Uses the same end as GetLaenge but integer remainders, so no rounding of doubles can spoil the
// answer. Spans without a length count as whole in any unit, which callers have to allow for.
bool TovkZeitraum::isWhole(TovkZeitEinheit AEinheit) const
{
    if (!isSet() || (FMitUhrzeit && FVon == FBis))
        return true;
    const Ticks end = FMitUhrzeit ? FBis : FBis + MsPerDay;
    const Ticks length = end - FVon;
    switch (AEinheit) {
    case zeMillisekunden:
        return true;
    case zeSekunden:
        return length % 1000 == 0;
    case zeMinuten:
        return length % 60000 == 0;
    case zeStunden:
        return length % 3600000 == 0;
    case zeTage:
        return length % MsPerDay == 0;
    case zeWochen:
        return length % (7 * MsPerDay) == 0;
    case zeMonate:
        return monthsBetween(FVon, end).fraction == 0;
    case zeJahre: {
        const MonthCount months = monthsBetween(FVon, end);
        return months.fraction == 0 && months.whole % 12 == 0;
    }
    }
    return false;
}

bool TovkZeitraum::IstJahre() const
{
    // The test for different days keeps out timed points, which isWhole would accept as whole
    // years.
    return isSet() && onDifferentDays() && isWhole(zeJahre);
}

bool TovkZeitraum::IstMonate() const
{
    return isSet() && onDifferentDays() && isWhole(zeMonate);
}

bool TovkZeitraum::IstWochen() const
{
    return isSet() && onDifferentDays() && isWhole(zeWochen);
}

bool TovkZeitraum::IstTage() const
{
    return isWhole(zeTage);
}

bool TovkZeitraum::IstStunden() const
{
    return FMitUhrzeit && isWhole(zeStunden);
}

bool TovkZeitraum::IstMinuten() const
{
    return FMitUhrzeit && isWhole(zeMinuten);
}

bool TovkZeitraum::IstSekunden() const
{
    return FMitUhrzeit && isWhole(zeSekunden);
}

TovkZeitEinheit TovkZeitraum::GetBesteZeiteinheit() const
{
    // Goes from the coarsest unit to the finest, as whole years are whole months too. Without
    // times, 1 to 31 March gives months and 1 to 14 March weeks.
    if (IstJahre())
        return zeJahre;
    if (IstMonate())
        return zeMonate;
    if (IstWochen())
        return zeWochen;
    if (IstTage() || !FMitUhrzeit)
        return zeTage;
    if (IstStunden())
        return zeStunden;
    if (IstMinuten())
        return zeMinuten;
    if (IstSekunden())
        return zeSekunden;
    return zeMillisekunden;
}

int TovkZeitraum::GetJahr() const
{
    // Both ends merely have to lie in one year; the span need not fill it, unlike the following
    // getters, which demand an exact calendar block.
    requireThat(
        dateOf(FVon).year() == dateOf(FBis).year(), QStringLiteral("Der Zeitraum erstreckt sich über mehrere Jahre."));
    return dateOf(FVon).year();
}

int TovkZeitraum::GetHalbjahr() const
{
    requireThat(IstHalbjahr(), QStringLiteral("Der Zeitraum entspricht keinem Halbjahr."));
    return (dateOf(FVon).month() - 1) / 6 + 1;
}

int TovkZeitraum::GetQuartal() const
{
    requireThat(IstQuartal(), QStringLiteral("Der Zeitraum entspricht keinem Quartal."));
    return (dateOf(FVon).month() - 1) / 3 + 1;
}

int TovkZeitraum::GetTertial() const
{
    requireThat(IstTertial(), QStringLiteral("Der Zeitraum entspricht keinem Tertial."));
    return (dateOf(FVon).month() - 1) / 4 + 1;
}

int TovkZeitraum::GetMonat() const
{
    requireThat(IstKalenderMonat(), QStringLiteral("Der Zeitraum entspricht keinem Monat."));
    return dateOf(FVon).month();
}

int TovkZeitraum::GetWoche() const
{
    requireThat(IstKalenderWoche(), QStringLiteral("Der Zeitraum entspricht keiner Woche."));
    return dateOf(FVon).weekNumber();
}

// --- Name --------------------------------------------------------------------------------------------------------

QString TovkZeitraum::Bezeichnung() const
{
    if ((FVon == Empty && FBis == Empty) || (FVon == 0 && FBis == 0))
        return QString();
    const auto endText = [this](Ticks value) {
        if (!FMitUhrzeit)
            return dateText(value);
        // A value on day 0 carries just a time of day, so no date is written for it.
        return dayStart(value) == 0 ? timeText(value) : dateAndTimeText(value);
    };
    if (isNull(FBis))
        return QStringLiteral("ab ") + endText(FVon);
    if (isNull(FVon))
        return QStringLiteral("bis ") + endText(FBis);
    if (onDifferentDays()) {
        const QDate start = dateOf(FVon);
        if (IstKalenderWoche()) {
            int year = 0;
            // The ISO year goes into the name, not the year of the Monday: the week from 30
            // December 2019 is "1. KW 2020", which Parse turns back into the same week.
            const int week = start.weekNumber(&year);
            return QStringLiteral("%1. KW %2").arg(week).arg(year);
        }
        if (IstKalenderMonat())
            return DateToStrFmt(QStringLiteral("mmmm yyyy"), dateTimeOf(FVon));
        const QString year = QString::number(start.year());
        if (IstQuartal())
            return QString::number((start.month() - 1) / 3 + 1) + QStringLiteral(". Quartal ") + year;
        if (IstTertial())
            return QString::number((start.month() - 1) / 4 + 1) + QStringLiteral(". Tertial ") + year;
        if (IstHalbjahr())
            return QString::number((start.month() - 1) / 6 + 1) + QStringLiteral(". Halbjahr ") + year;
        // The start's time decides the form of both ends: 1 March 00:00 to 3 March 23:59 is
        // written with dates alone.
        if (timeOfDay(FVon) != 0)
            return dateAndTimeText(FVon) + QStringLiteral(" bis ") + dateAndTimeText(FBis);
        return dateText(FVon) + QStringLiteral(" bis ") + dateText(FBis);
    }
    if (!FMitUhrzeit)
        return dateText(FVon);
    if (FVon == FBis)
        return dateAndTimeText(FVon);
    // Both ends lie on one day here, so the date is written once.
    return dateAndTimeText(FVon) + QStringLiteral(" bis ") + timeText(FBis);
}

// --- Setters -----------------------------------------------------------------------------------------------------

TovkZeitraum::Ticks TovkZeitraum::cut(Ticks AValue) const
{
    return FMitUhrzeit || AValue == Empty ? AValue : dayStart(AValue);
}

// Checked against the present end, so the order of calls matters. To move 1-5 March to 10-15
// March, set the end first; to move a span back, set the start first. A refused value leaves the
// span unchanged.
void TovkZeitraum::SetVon(TDateTime AValue)
{
    const Ticks value = cut(ticksOf(AValue));
    requireThat(isNull(FBis) || value == Empty || FBis >= value,
        QStringLiteral("%1: Von-Datum (%2) darf nicht nach Bis-Datum (%3) liegen.")
            .arg(ClassName, dateText(value), dateText(FBis)));
    FVon = value;
}

void TovkZeitraum::SetBis(TDateTime AValue)
{
    const Ticks value = cut(ticksOf(AValue));
    requireThat(isNull(FVon) || value >= FVon,
        QStringLiteral("%1: Bis-Datum (%2) darf nicht vor Von-Datum (%3) liegen.")
            .arg(ClassName, dateText(value), dateText(FVon)));
    FBis = value;
}

void TovkZeitraum::SetMitUhrzeit(bool AValue)
{
    // Has to be set before the cuts, because cut reads it. Switching times off discards them for
    // good; switching them on again leaves both ends at midnight.
    FMitUhrzeit = AValue;
    FVon = cut(FVon);
    FBis = cut(FBis);
}

void TovkZeitraum::SetLaenge(TovkZeitEinheit AEinheit, double AValue)
{
    if (AEinheit < zeMillisekunden || AEinheit > zeJahre)
        throw EovkZeitraum(QStringLiteral("Unerwartete Längeneinheit."));
    requireThat(FVon != Empty, QStringLiteral("%1: Ein Zeitraum ohne Von-Datum hat keine Länge.").arg(ClassName));
    if (AValue == 0) {
        FBis = FVon;
        return;
    }
    // Relies on months and years being the last units of the enumeration. They have no fixed
    // number of milliseconds and are counted by calendar.
    if (AEinheit >= zeMonate) {
        setMonths(AEinheit == zeJahre ? 12 * AValue : AValue);
        return;
    }
    double ms = 0;
    switch (AEinheit) {
    case zeMillisekunden:
        ms = AValue;
        break;
    case zeSekunden:
        ms = AValue * 1000;
        break;
    case zeMinuten:
        ms = AValue * 60000;
        break;
    case zeStunden:
        ms = AValue * 3600000;
        break;
    case zeTage:
    case zeWochen: {
        // The anchor day is part of the length: 3 days from 1 March end on 3 March, and 1 week
        // adds 6 days. For -1 week, -7 + 1 = -6 likewise gives seven days including the anchor.
        double days = AEinheit == zeTage ? AValue : AValue >= 0 ? 7 * AValue : 7 * AValue + 1;
        if (days > 0)
            days -= 1;
        ms = days * double(MsPerDay);
        break;
    }
    default:
        break;
    }
    const Ticks delta = std::llround(ms);
    const Ticks von = delta >= 0 ? FVon : FVon + delta;
    // For a negative length the old start becomes the end. Both values are worked out before
    // either member changes, as both depend on the old FVon.
    const Ticks bis = delta >= 0 ? FVon + delta : FVon;
    FVon = cut(von);
    FBis = cut(bis);
}

void TovkZeitraum::setMonths(double AValue)
{
    // Truncation towards zero splits -1.5 into -1 and 0.5, so the fraction extends the span in the
    // same direction as the whole months.
    const int whole = int(std::trunc(AValue));
    const double fraction = std::fabs(AValue - whole);
    if (AValue > 0) {
        // The end is the day before the same day n months on, or the target month's last day where it lacks it.
        Ticks end = monthsOn(FVon, whole);
        // The fraction is taken of the month that follows. 1.5 months from 15 January 2023 reach
        // 15 February plus half of 28 days, 1 March; less one day the end is 28 February.
        if (fraction > 0)
            end += std::llround(fraction * double(monthsOn(FVon, whole + 1) - end));
        // A fraction shorter than a day would put the end before the start once the day is taken
        // off; the maximum prevents that.
        FBis = cut(std::max(FVon, end - MsPerDay));
        return;
    }
    const QDate from = dateOf(FVon);
    const QDate back = from.addMonths(whole);
    // One day is added because the anchor day counts: one month back from 15 March starts on 16
    // February, and from 31 March on 1 March.
    Ticks start = ticksOfDate(back.addDays(1)) + timeOfDay(FVon);
    if (fraction > 0) {
        const QDate before = back.addMonths(-1);
        start -= std::llround(fraction * double(before.daysTo(back) * MsPerDay));
    }
    // The old start has to be saved as the end before it is overwritten; the minimum then keeps a
    // tiny fraction from placing the start behind it.
    FBis = FVon;
    FVon = cut(std::min(start, FBis));
}

// Assigns the members directly, since the setters would check the new start against the old end.
// Order and cut are taken over from the source as they are.
void TovkZeitraum::CopyFrom(const IovkZeitraum &AZeitraum)
{
    FVon = ticksOf(AZeitraum.GetVon());
    FBis = ticksOf(AZeitraum.GetBis());
    FMitUhrzeit = AZeitraum.GetMitUhrzeit();
}
