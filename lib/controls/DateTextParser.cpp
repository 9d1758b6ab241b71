/*
 * Turns typed German date and time text into QDate and QTime values and back into the edits' text.
 * ParseDateText settles the blank date first, then a complete date, and leaves the rest to
 * shortFormDate, which tries words, signed shifts and bare digits in that order. The helpers
 * refuse a text with a null date. As the blank date is null too, only the return code tells the
 * two apart. Today is handed in by the caller, so the results do not depend on the clock.
 */
#include "lib/controls/DateTextParser.h"

#include "lib/foundation/qzvDates.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/LineBreak.h"

#include <QStringList>

#include <optional>

namespace {

// Compared separately from blank text, since its dots survive trimming.
const QString EmptyMask = QStringLiteral("  .  .    ");

// Case matters, so "H" does not match "heute". An empty text is a prefix of every word; callers
// must deal with blank text beforehand.
bool isPrefixOf(const QString &text, const char *word)
{
    return QString::fromUtf8(word).startsWith(text);
}

// Only ASCII digits count, and an empty text is refused, so that toInt on an accepted text can
// fail only by overflow.
bool isDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// A part that is no number reads as 0, which calendarDate refuses as a day, month or year.
int number(const QString &text, int from, int length)
{
    return text.mid(from, length).toInt();
}

// A date of the calendar whose year lies between 1 and 9999; null otherwise.
QDate calendarDate(int year, int month, int day)
{
    // QDate accepts years outside this range, so validity alone is not enough.
    const QDate date(year, month, day);
    return date.isValid() && year >= 1 && year <= 9999 ? date : QDate();
}

// Step "complete date": dd.mm.yyyy read by position, so that 31.02.2020 is refused.
QDate completeDate(const QString &text)
{
    return calendarDate(number(text, 6, 4), number(text, 3, 2), number(text, 0, 2));
}

// "heute", "gestern", ... and their prefixes, tried in this order; "." is today as well.
std::optional<QDate> relativeWord(const QString &text, const QDate &today)
{
    if (text == QLatin1String(".") || isPrefixOf(text, "heute"))
        return today;
    const struct {
        const char *word;
        int days;
    } words[] = { { "gestern", -1 }, { "vorgestern", -2 }, { "morgen", 1 }, { "übermorgen", 2 } };
    // The words, "heute" included, begin with different letters, so one letter is enough: "v"
    // gives the day before yesterday, "m" tomorrow.
    for (const auto &word : words) {
        if (isPrefixOf(text, word.word))
            return today.addDays(word.days);
    }
    return std::nullopt;
}

// "+n" or "-n" followed by nothing or a prefix of a unit: today shifted by n days, weeks, months or years. A null
// date when the text has that form but says no shift (no digits, unknown unit, a date beyond the calendar).
QDate shiftedDate(const QString &text, const QDate &today)
{
    // Index 0 holds the sign. For "-2w" the digits end at index 2, which gives the count -2 and
    // the unit "w".
    qsizetype end = 1;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    const qint64 count = text.mid(1, end - 1).toLongLong(&ok) * (text.startsWith(QLatin1Char('-')) ? -1 : 1);
    // A lone sign or a number too large for 64 bits fails the conversion. The bound is checked
    // before the count is multiplied: 12 * 3660000 is 43920000, so the casts to int below lose
    // nothing.
    if (!ok || qAbs(count) > 3660000)
        return QDate();
    const QString unit = text.mid(end);
    QDate date;
    // Blanks are accepted only when no unit follows: "+2w" is two weeks, while "+2 w" matches no
    // unit and leaves the date null.
    if (unit.trimmed().isEmpty() || isPrefixOf(unit, "tage"))
        date = today.addDays(count);
    else if (isPrefixOf(unit, "wochen"))
        date = today.addDays(7 * count);
    else if (isPrefixOf(unit, "monate"))
        date = today.addMonths(int(count));
    else if (isPrefixOf(unit, "jahre"))
        date = today.addMonths(int(12 * count));
    return date.isValid() ? calendarDate(date.year(), date.month(), date.day()) : QDate();
}

// "d.m.yy" and the like: each item padded to two digits, the third left as it is; null text for more than three
// items.
QString joinedItems(const QString &text)
{
    // "2.4.04" becomes "020404", which digitsDate then reads by length. "2.4." gives "0204", a day
    // and month of this year, but "2." gives "0200" and fails on month 0.
    const QStringList items = text.split(QLatin1Char('.'));
    if (items.size() > 3)
        return QString();
    QString joined = items.at(0).trimmed().rightJustified(2, QLatin1Char('0'));
    if (items.size() > 1)
        joined += items.at(1).trimmed().rightJustified(2, QLatin1Char('0'));
    if (items.size() > 2)
        joined += items.at(2).trimmed();
    return joined;
}

// Two-digit years reach ten years into the future, the rest lies in the past century.
int fullYear(int twoDigits, const QDate &today)
{
    // With today in 2024 the limit is 34: 33 becomes 2033 and 34 becomes 1934.
    return twoDigits < today.year() % 100 + 10 ? 2000 + twoDigits : 1900 + twoDigits;
}

QDate digitsDate(const QString &digits, const QDate &today)
{
    if (!isDigits(digits))
        return QDate();
    // The length alone chooses the reading, and missing parts come from today: "31" is refused in
    // a month of 30 days. Lengths 3, 5 and 7 have no reading.
    switch (digits.size()) {
    case 1:
    case 2:
        return calendarDate(today.year(), today.month(), digits.toInt());
    case 4:
        return calendarDate(today.year(), number(digits, 2, 2), number(digits, 0, 2));
    case 6:
        return calendarDate(fullYear(number(digits, 4, 2), today), number(digits, 2, 2), number(digits, 0, 2));
    case 8:
        return calendarDate(number(digits, 4, 4), number(digits, 2, 2), number(digits, 0, 2));
    default:
        return QDate();
    }
}

QDate shortFormDate(const QString &text, const QDate &today)
{
    // Words come first because "." means today; split at the dot it would become "0000" and be
    // refused.
    if (const std::optional<QDate> word = relativeWord(text, today))
        return *word;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        return shiftedDate(text, today);
    return digitsDate(text.contains(QLatin1Char('.')) ? joinedItems(text) : text, today);
}

} // namespace

int ParseDateText(const QString &Text, const QDate &Today, QDate &Date)
{
    Date = QDate();
    if (Text.trimmed().isEmpty() || Text == EmptyMask)
        return 0;
    // A text taken for a complete date gets no second try as a short form when the calendar
    // refuses it.
    Date = IsDateStrDE(Text) ? completeDate(Text) : shortFormDate(Text, Today);
    return Date.isValid() ? 0 : -1;
}

QString dateEditText(const QDate &date)
{
    return date.isValid() ? DateToStrDE(dateTimeFromQDate(date)) : QString();
}

QString dateInputHelpText(const QDate &Today)
{
    // Only the last line is worked out from Today; the dates in the other examples are fixed text.
    return QStringList(
        { QStringLiteral("Das eingegebene Datum kann nicht interpretiert werden"), QString(),
            QStringLiteral("Möglichkeiten der Datumseingabe : "), QString(),
            QStringLiteral(" - nur Tag, ein oder zweistellig : '2', '02' --> 02.07.2004 "),
            QStringLiteral(" - Tag und Monat, zweistellig, mit oder ohne Trennzeichen : '0204','02.04' "
                           "--> 02.04.2004 "),
            QStringLiteral(" - Tag, Monat, Jahr (2 oder 4stellig), mit oder ohne Trennzeichen : "
                           "'020404', '02.04.04', '02042004' --> 02.04.2004 "),
            QStringLiteral(" - Punkt  '.' --> aktuelles Datum "), QStringLiteral(" - 'h' für heute, 'g' für gestern "),
            QStringLiteral(" - '+' oder '-' Anzahl Tage, ausgehend vom aktuellen Datum : '+14' --> ")
                + dateEditText(Today.addDays(14)) })
        .join(CRLF);
}

void validateDateText(QString &DisplayValue, QString &ErrorText, bool &Error, const QDate &Today, QDate &Date)
{
    // Success writes neither Error nor ErrorText, so the caller must clear them before the call.
    if (ParseDateText(DisplayValue, Today, Date) != 0) {
        ErrorText = dateInputHelpText(Today);
        Error = true;
        return;
    }
    // A short form is replaced by its result, so "020404" turns into "02.04.2004".
    DisplayValue = dateEditText(Date);
}

QTime timeFromText(const QString &Text)
{
    const QStringList parts = Text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return QTime();
    for (const QString &part : parts) {
        // Both digits are required: "09:30" is read, "9:30" is not.
        if (part.size() != 2 || !isDigits(part))
            return QTime();
    }
    // Values out of range, as in "25:00", make QTime invalid, so they need no check of their own.
    return QTime(parts.at(0).toInt(), parts.at(1).toInt(), parts.size() == 3 ? parts.at(2).toInt() : 0);
}

QString timeEditText(const QTime &time, bool withSeconds)
{
    if (!time.isValid())
        return QString();
    const auto two = [](int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    QString text = two(time.hour()) + QLatin1Char(':') + two(time.minute());
    if (withSeconds)
        text += QLatin1Char(':') + two(time.second());
    return text;
}
