/*
 * Turns day-count date values into German texts and file name stamps, reads texts back into
 * values, and answers calendar questions about them. Splitting a value into a date and
 * milliseconds of the day, and composing it again, is left to the shared date helpers; the code
 * here works on those parts through Qt's QDate. Formatting walks a picture token by token, while
 * reading uses the picture as a map of character positions in the text. Two special results run
 * through the readers: 0 for no date and -1 for a text that cannot be read. The stopwatch start is
 * the one piece of state kept between calls.
 */
#include "lib/foundation/qzvDates.h"

#include "lib/foundation/qzvStrings.h"

#include <chrono>
#include <cmath>

using namespace DateTimeParts;

namespace {

// Monday comes first to match Qt's weekday numbers 1 to 7, so the index is dayOfWeek() - 1. The
// short names are the first two letters of these, "Mo" for "Montag", and need no table.
const char *const LongDayNamesDE[]
    = { "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag" };
const char *const LongMonthNamesDE[] = { "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
    "September", "Oktober", "November", "Dezember" };
// A table of its own, because "Mrz" is not the beginning of "März" and cannot be cut from the long
// name.
const char *const ShortMonthNamesDE[]
    = { "Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez" };

const QChar DateSeparator = QLatin1Char('.');
const QChar TimeSeparator = QLatin1Char(':');

// The date of a value, the current date for 0.
QDate dateOrToday(TDateTime value)
{
    return value == 0 ? currentDate() : qDateFromDateTime(value);
}

// Fills up with zeros but never cuts: a value with more digits than width keeps them all, which
// durations of 100 hours and more rely on.
QString pad(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString germanDateText(const QDate &date)
{
    return pad(date.day(), 2) + DateSeparator + pad(date.month(), 2) + DateSeparator + pad(date.year(), 4);
}

QString germanTimeText(const QTime &time)
{
    return pad(time.hour(), 2) + TimeSeparator + pad(time.minute(), 2) + TimeSeparator + pad(time.second(), 2);
}

// The date stamp of file names, "yyyy_mm_dd".
QString fileDateText(const QDate &date)
{
    return pad(date.year(), 4) + QLatin1Char('_') + pad(date.month(), 2) + QLatin1Char('_') + pad(date.day(), 2);
}

// Hours (at least two digits), minutes and seconds of a millisecond count, rounded to the nearest second;
// extraHours are added to the hours.
QString roundedHms(qint64 ms, qint64 extraHours)
{
    // Rounding comes before the split into fields so that it carries: 59,500 ms become 60 seconds
    // and read 00:01:00, not 00:00:60.
    const qint64 secs = (ms + 500) / 1000;
    return pad(secs / 3600 + extraHours, 2) + TimeSeparator + pad(secs / 60 % 60, 2) + TimeSeparator
        + pad(secs % 60, 2);
}

// --- Format pictures ---------------------------------------------------------------------------------------------

const QString ShortDateFormatDE = QStringLiteral("dd.mm.yyyy");
const QString LongDateFormatDE = QStringLiteral("dddd, d. mmmm yyyy");
// Minutes are written as "n" here, so these two pictures do not depend on the token before them,
// as "m" would.
const QString ShortTimeFormatDE = QStringLiteral("hh:nn");
const QString LongTimeFormatDE = QStringLiteral("hh:nn:ss");

// The parts of one moment, split once by DateToStrFmt and handed unchanged to nested pictures.
struct FormatParts {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // Stays false at exactly midnight; the "c" token then leaves the time out.
    bool hasTime = false;
};

// Counts the same letter from i on, whatever its case, so "Yyyy" is one run of four. ch must be
// lower case. Callers have already seen the letter at i, so the result is at least 1 and their
// loop moves on.
int runLength(const QString &picture, int i, QChar ch)
{
    int n = 0;
    while (i + n < picture.size() && picture.at(i + n).toLower() == ch)
        ++n;
    return n;
}

bool startsWithCi(const QString &picture, int i, const char *marker)
{
    return QStringView(picture).mid(i).startsWith(QLatin1String(marker), Qt::CaseInsensitive);
}

// The hour usually stands before its marker, so the whole picture has to be searched before the
// first token is written. A nested picture is judged by itself: in "t am/pm" the "t" still writes
// a 24-hour time.
bool usesTwelveHours(const QString &picture)
{
    const QString lower = picture.toLower();
    return lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
        || lower.contains(QLatin1String("ampm"));
}

// Appends the picture to out, one token per pass. lastToken is a reference shared with the nested
// calls, as the meaning of "m" depends on the letter before it.
void appendFormatted(QString &out, const QString &picture, const FormatParts &p, QChar &lastToken, int depth)
{
    if (depth > 2) // the German pictures nest at most two levels deep
        return;
    const bool twelve = usesTwelveHours(picture);
    int i = 0;
    while (i < picture.size()) {
        const QChar c = picture.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied as it stands. Only the same quote character closes it, so the
        // other kind may appear inside; without a closing quote the rest of the picture is
        // literal.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = picture.indexOf(c, i + 1);
            if (end < 0)
                end = int(picture.size());
            out += picture.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // The case of the marker's first letter sets the case of the output. This branch leaves
        // lastToken alone, so in "hh a/p mm" the "mm" still means minutes.
        if (lc == QLatin1Char('a')) {
            const bool pm = p.hour >= 12;
            if (startsWithCi(picture, i, "am/pm")) {
                const QString text = pm ? QStringLiteral("pm") : QStringLiteral("am");
                out += c.isUpper() ? text.toUpper() : text;
                i += 5;
            } else if (startsWithCi(picture, i, "a/p")) {
                const QChar letter = pm ? QLatin1Char('p') : QLatin1Char('a');
                out += c.isUpper() ? letter.toUpper() : letter;
                i += 3;
            } else if (startsWithCi(picture, i, "ampm")) {
                i += 4; // the German settings have no AM and PM texts
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        int n = 1;
        if (lc == QLatin1Char('y')) {
            n = runLength(picture, i, lc);
            // One or two letters give the year in two digits, three or more in four: 2024 becomes
            // "24" or "2024".
            out += n <= 2 ? pad(p.date.year() % 100, 2) : pad(p.date.year(), 4);
        } else if (lc == QLatin1Char('m')) {
            n = runLength(picture, i, lc);
            // Straight after an hour token "m" means minutes, otherwise the month. In "dd.mm.yyyy
            // hh:mm" the first "mm" follows "d" and is the month, the second follows "h" and is
            // the minute.
            if (lastToken == QLatin1Char('h'))
                out += n == 1 ? QString::number(p.minute) : pad(p.minute, 2);
            else if (n == 1)
                out += QString::number(p.date.month());
            else if (n == 2)
                out += pad(p.date.month(), 2);
            else if (n == 3)
                out += QString::fromUtf8(ShortMonthNamesDE[p.date.month() - 1]);
            else
                out += QString::fromUtf8(LongMonthNamesDE[p.date.month() - 1]);
        } else if (lc == QLatin1Char('d')) {
            n = runLength(picture, i, lc);
            // Needs a valid date: Qt gives weekday 0 for an invalid one, which has no entry in the
            // table.
            const QString dayName = QString::fromUtf8(LongDayNamesDE[p.date.dayOfWeek() - 1]);
            if (n == 1)
                out += QString::number(p.date.day());
            else if (n == 2)
                out += pad(p.date.day(), 2);
            else if (n == 3)
                out += dayName.left(2);
            else if (n == 4)
                out += dayName;
            else
                appendFormatted(out, n == 5 ? ShortDateFormatDE : LongDateFormatDE, p, lastToken, depth + 1);
        } else if (lc == QLatin1Char('h')) {
            n = runLength(picture, i, lc);
            int hour = p.hour;
            if (twelve) {
                // On the twelve-hour clock 0 and 12 both read 12, and 13 reads 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : pad(hour, 2);
        } else if (lc == QLatin1Char('n')) {
            n = runLength(picture, i, lc);
            out += n == 1 ? QString::number(p.minute) : pad(p.minute, 2);
        } else if (lc == QLatin1Char('s')) {
            n = runLength(picture, i, lc);
            out += n == 1 ? QString::number(p.second) : pad(p.second, 2);
        } else if (lc == QLatin1Char('z')) {
            n = runLength(picture, i, lc);
            out += n == 1 ? QString::number(p.msec) : pad(p.msec, 3);
        } else if (lc == QLatin1Char('t')) {
            n = runLength(picture, i, lc);
            appendFormatted(out, n == 1 ? ShortTimeFormatDE : LongTimeFormatDE, p, lastToken, depth + 1);
        } else if (lc == QLatin1Char('c')) {
            // The date, then the time unless it is midnight: "01.03.2024" or "01.03.2024
            // 14:30:00".
            appendFormatted(out, ShortDateFormatDE, p, lastToken, depth + 1);
            if (p.hasTime) {
                out += QLatin1Char(' ');
                appendFormatted(out, LongTimeFormatDE, p, lastToken, depth + 1);
            }
        } else if (c == QLatin1Char('/')) {
            // A slash stands for the date separator, so "dd/mm/yyyy" gives "01.03.2024". A real
            // slash has to be quoted.
            out += DateSeparator;
        } else if (c == QLatin1Char(':')) {
            out += TimeSeparator;
        } else {
            out += c;
        }
        // Separators and digits do not count, which lets the "h" in "hh:mm" reach the "mm". After
        // a nested picture the outer letter, such as "t", replaces what the nested call left.
        if (lc.isLetter())
            lastToken = lc;
        i += n;
    }
}

// --- Reading dates by picture ------------------------------------------------------------------------------------

// A text of digits, blanks around it allowed.
bool readNumber(const QString &part, int &value, int &digits)
{
    const QString t = part.trimmed();
    if (t.isEmpty())
        return false;
    // Signs, decimal points and blanks between digits are refused, and so are digits of other
    // scripts, which QChar::isDigit would accept.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = t.toInt();
    digits = int(t.size());
    return true;
}

// A two-digit year lies in the hundred years that begin 50 years before the current year.
int expandTwoDigitYear(int year)
{
    // With 2024 as the current year base is 1974: 74 gives 1974, while 73 first gives 1973, lies
    // below base and becomes 2073.
    const int base = currentDate().year() - 50;
    int full = base - base % 100 + year;
    if (full < base)
        full += 100;
    return full;
}

// Takes the text at the place where the marker first stands in the picture, so both must line up
// character by character. The result is empty when the marker is missing or the text ends before
// it. The search is case-sensitive and expects a lower-case picture.
QString partAt(const QString &text, const QString &picture, const char *marker, int length)
{
    const int pos = int(picture.indexOf(QLatin1String(marker)));
    return pos < 0 ? QString() : text.mid(pos, length);
}

// The picture for a text read without one.
QString guessPicture(const QString &text)
{
    QString sep;
    if (text.contains(DateSeparator)) {
        // A dot wins over other separators. Without one, the last candidate found in the text is
        // taken.
        sep = DateSeparator;
    } else {
        for (const char *candidate : { ".", "/", ",", "-" })
            if (text.contains(QLatin1String(candidate)))
                sep = QLatin1String(candidate);
    }
    // The length alone decides: "010324" is read as ddmmyy, "01032024" as ddmmyyyy and "01.03.24"
    // as dd.mm.yy. Any other length gets the four-digit year; no guessed picture has an "hh", so a
    // time after the date is ignored.
    if (text.size() == 6)
        return QStringLiteral("ddmmyy");
    if (text.size() == 8)
        return sep.isEmpty() ? QStringLiteral("ddmmyyyy")
                             : QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("yy");
    return QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("yyyy");
}

bool readDate(const QString &text, const QString &picture, QDate &date)
{
    int day = 0, month = 0, year = 0, digits = 0, yearDigits = 4;
    QString yearText = partAt(text, picture, "yyyy", 4);
    // "yyyy" has to be ruled out first because it contains "yy". A picture without a year means
    // the current one.
    if (!picture.contains(QLatin1String("yyyy")))
        yearText = picture.contains(QLatin1String("yy")) ? partAt(text, picture, "yy", 2)
                                                         : QString::number(currentDate().year());
    if (!readNumber(partAt(text, picture, "dd", 2), day, digits)
        || !readNumber(partAt(text, picture, "mm", 2), month, digits) || !readNumber(yearText, year, yearDigits))
        return false;
    // The digits found count, not the picture's: "01.03.24" read with "dd.mm.yyyy" yields the year
    // text "24" and becomes 2024.
    if (yearDigits <= 2)
        year = expandTwoDigitYear(year);
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    date = QDate(year, month, day);
    return true;
}

// The time part of a text; "00" stands in for a minute or second field that the picture or the text lacks.
bool readTime(const QString &text, const QString &picture, qint64 &ms)
{
    auto field = [&](const char *marker) {
        const QString part = partAt(text, picture, marker, 2);
        return part.isEmpty() ? QStringLiteral("00") : part;
    };
    // Minutes are read from "nn" only. "mm" is always the month when reading, unlike in
    // appendFormatted.
    int hour = 0, minute = 0, second = 0, digits = 0;
    if (!readNumber(field("hh"), hour, digits) || !readNumber(field("nn"), minute, digits)
        || !readNumber(field("ss"), second, digits))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    ms = (qint64(hour) * 3600 + minute * 60 + second) * 1000;
    return true;
}

// --- Stopwatch -------------------------------------------------------------------------------------------------------

quint32 g_stopwatchStart = 0;

// Milliseconds of a clock that does not follow changes of the system time. The cut to 32 bits
// makes the count wrap about every 49.7 days.
quint32 tickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// --- Date and time texts -----------------------------------------------------------------------------------------

QString DateToStrDE(TDateTime date)
{
    return germanDateText(qDateFromDateTime(date));
}

QString DateToStrQuoted(TDateTime date, bool quoted)
{
    const QString text = DateToStrDE(date);
    return quoted ? QLatin1Char('\'') + text + QLatin1Char('\'') : text;
}

QString DateToStrFmt(const QString &picture, TDateTime date)
{
    const DayAndTime parts = carriedDateTime(date);
    FormatParts p;
    p.date = BaseDate.addDays(parts.days);
    // For 14:30:05.250 msOfDay is 52,205,250, which gives hour 14, minute 870 % 60 = 30, second
    // 52,205 % 60 = 5 and 250 ms.
    p.hour = int(parts.msOfDay / 3600000);
    p.minute = int(parts.msOfDay / 60000 % 60);
    p.second = int(parts.msOfDay / 1000 % 60);
    p.msec = int(parts.msOfDay % 1000);
    p.hasTime = parts.msOfDay != 0;
    QString out;
    QChar lastToken;
    appendFormatted(out, picture, p, lastToken, 0);
    return out;
}

QString TodayStr()
{
    return germanDateText(currentDate());
}

QString TimeStr()
{
    return germanTimeText(QTime::currentTime());
}

QString NowStr()
{
    // The clock is read once for both halves; two readings around midnight could join the old date
    // to the new time.
    const QDateTime now = QDateTime::currentDateTime();
    return germanDateText(now.date()) + QLatin1Char(' ') + germanTimeText(now.time());
}

QString TodayFileStr()
{
    return fileDateText(currentDate());
}

QString TimeFileStr()
{
    // The colons go because Windows does not allow them in file names: 14:30:05 becomes "143005".
    return TimeStr().remove(TimeSeparator);
}

QString NowFileStr()
{
    const QDateTime now = QDateTime::currentDateTime();
    return fileDateText(now.date()) + QLatin1Char('_') + germanTimeText(now.time()).remove(TimeSeparator);
}

QString YearStr(TDateTime date)
{
    return QString::number(YearOf(date));
}

// 0 stands for today and gives the current year; a negative value, such as the -1 of a failed
// read, gives 0. MonthOf keeps the same rule.
int YearOf(TDateTime date)
{
    return date < 0 ? 0 : dateOrToday(date).year();
}

int MonthOf(TDateTime date)
{
    return date < 0 ? 0 : dateOrToday(date).month();
}

QString TimeToStrRounded(TDateTime dateTime)
{
    return roundedHms(splitDateTime(dateTime).msOfDay, 0);
}

QString DateTimeToStrDE(TDateTime dateTime)
{
    if (dateTime == 0)
        return QString();
    return DateToStrDE(dateTime) + QLatin1Char(' ') + TimeToStrRounded(dateTime);
}

QString DurationStr(TDateTime start, TDateTime end)
{
    if (start == end)
        return QStringLiteral("00:00:00");
    // The ends are put in order first, so the split and the rounding work on a positive span; the
    // sign is put back at the end.
    const bool negative = start > end;
    if (negative)
        std::swap(start, end);
    // Both ends must be dates; the span between them may count more days than a date does.
    splitDateTime(start);
    splitDateTime(end);
    const DayAndTime parts = splitDateTime(end - start, 2958465.0 + 693593.0);
    // Whole days are counted as hours: a span of one and a half days reads "36:00:00".
    const QString text = roundedHms(parts.msOfDay, parts.days * 24);
    return negative ? QLatin1Char('-') + text : text;
}

// Larger units are dropped, not carried: 125,250 ms read "02:05.250" with minutes and "05.250"
// without.
QString MsecToStr(qint64 ms, bool withMinutes)
{
    const QString secs = pad(ms / 1000 % 60, 2) + QLatin1Char('.') + pad(ms % 1000, 3);
    return withMinutes ? pad(ms / 60000 % 60, 2) + TimeSeparator + secs : secs;
}

// There is one stopwatch for the whole program; a new start replaces the running one.
void StopwatchStart()
{
    g_stopwatchStart = tickCount();
}

qint64 StopwatchElapsed()
{
    // A start of 0 means not started. The unsigned 32-bit subtraction stays right across one wrap
    // of the counter: from 4,294,967,290 to 10 it gives 16 ms.
    return g_stopwatchStart == 0 ? 0 : qint64(quint32(tickCount() - g_stopwatchStart));
}

QString StopwatchText(bool withMinutes)
{
    return MsecToStr(StopwatchElapsed(), withMinutes);
}

// --- Null dates and date tests -----------------------------------------------------------------------------------

TDateTime ValidDateOrZero(TDateTime date)
{
    // Both bounds are themselves excluded. NaN fails both comparisons and also becomes 0.
    return date > NullDateLow && date < NullDateHigh ? date : 0;
}

bool IsEmptyDate(TDateTime date)
{
    return ValidDateOrZero(date) == 0;
}

TDateTime DateIfEmpty(TDateTime date, TDateTime defaultDate)
{
    return IsEmptyDate(date) ? defaultDate : date;
}

bool DateStrIsSet(const QString &text)
{
    return text != QLatin1String("31.12.1920") && text != QLatin1String("01.01.9999")
        && text != QLatin1String("01.01.1753");
}

// Checks the shape only, ten characters with digits and dots in place, not the calendar:
// "39.19.2024" passes.
bool IsDateStrDE(const QString &text)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('.') || text.at(5) != QLatin1Char('.'))
        return false;
    for (int i = 0; i < 10; ++i) {
        if (i == 2 || i == 5)
            continue;
        const QChar c = text.at(i);
        const QChar max = i == 0 ? QLatin1Char('3') : i == 3 ? QLatin1Char('1') : QLatin1Char('9');
        if (c < QLatin1Char('0') || c > max)
            return false;
    }
    return true;
}

// --- Calendar ----------------------------------------------------------------------------------------------------

int DayOfWeekISO(TDateTime date)
{
    return date <= 0 ? 0 : qDateFromDateTime(date).dayOfWeek(); // NaN is no date: it raises
}

QString DayNameDE(TDateTime date, bool shortName)
{
    if (date <= 0)
        return QString();
    // The values for which DayOfWeekISO returns 0 have left above, so the index cannot fall below
    // 0.
    const QString name = QString::fromUtf8(LongDayNamesDE[DayOfWeekISO(date) - 1]);
    return shortName ? name.left(2) : name;
}

int DaysInMonthOf(TDateTime date)
{
    return qDateFromDateTime(date).daysInMonth();
}

// Days around New Year may belong to a week of the neighbouring year: 30.12.2024 gives 1. The year
// of the week is not returned.
int CalendarWeek(TDateTime date)
{
    // The ISO week: 01.01.1921, a Saturday, lies in week 53 of 1920, a year before the valid dates.
    return ValidDateOrZero(date) == 0 ? 0 : qDateFromDateTime(date).weekNumber();
}

TDateTime FirstDayOfYear(int year)
{
    return wholeDays(QDate(year, 1, 1));
}

TDateTime LastDayOfYear(int year)
{
    return wholeDays(QDate(year, 12, 31));
}

// 0 means the current month; the time of day is dropped.
TDateTime FirstDayOfMonth(TDateTime date)
{
    const QDate d = dateOrToday(date);
    return wholeDays(QDate(d.year(), d.month(), 1));
}

TDateTime LastDayOfMonth(TDateTime date)
{
    const QDate d = dateOrToday(date);
    return wholeDays(QDate(d.year(), d.month(), d.daysInMonth()));
}

// The day of the week that lies `offset` days after its Monday, keeping the time of day.
static TDateTime dayOfSameWeek(TDateTime date, int offset)
{
    if (date == 0)
        date = todayDateTime();
    const DayAndTime parts = splitDateTime(date);
    const QDate d = BaseDate.addDays(parts.days);
    // On a Wednesday, weekday 3, offset 0 moves 0 + 1 - 3 = -2 days to Monday and offset 6 moves 4
    // days on to Sunday.
    return composeDateTime(BaseDate.daysTo(d.addDays(offset + 1 - d.dayOfWeek())), parts.msOfDay);
}

TDateTime FirstDayOfWeek(TDateTime date)
{
    return dayOfSameWeek(date, 0);
}

TDateTime LastDayOfWeek(TDateTime date)
{
    return dayOfSameWeek(date, 6);
}

TDateTime StrYMDToDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // Reorders "20240301" to "01.03.2024" and leaves the checks to StrToDateDE, whose -1 for an
    // unreadable text is passed on.
    return StrToDateDE(text.mid(6, 2) + DateSeparator + text.mid(4, 2) + DateSeparator + text.left(4));
}

// --- Date pictures -----------------------------------------------------------------------------------------------

TDateTime StrToDateTimeEx(const QString &picture, const QString &text)
{
    // An empty text is no date and gives 0, while a text that does not fit the picture gives -1,
    // so callers can tell the two apart.
    if (text.isEmpty())
        return 0;
    QString pic = strLowerSys(picture);
    // German pictures use T for the day and J for the year: "TT.MM.JJJJ" becomes "dd.mm.yyyy", the
    // only letters partAt is asked for.
    pic.replace(QLatin1Char('t'), QLatin1Char('d')).replace(QLatin1Char('j'), QLatin1Char('y'));
    pic = pic.trimmed();
    if (pic == QLatin1String("99999"))
        return StrToFloatSafe(text);
    if (pic.isEmpty())
        pic = guessPicture(text);
    // A day of "00" marks an empty date. It has to be caught before readDate, which would refuse
    // it and lead to -1.
    if (partAt(text, pic, "dd", 2) == QLatin1String("00"))
        return 0;
    QDate date;
    if (!readDate(text, pic, date))
        return -1;
    const int hourPos = int(pic.indexOf(QLatin1String("hh")));
    qint64 ms = 0;
    // A text that ends before the hour field is a plain date at midnight. Once it reaches that
    // field, an unreadable time makes the whole result -1.
    if (hourPos >= 0 && text.size() > hourPos && !readTime(text, pic, ms))
        return -1;
    return composeDateTime(BaseDate.daysTo(date), ms);
}

TDateTime StrToDateTimePic(const QString &text, const QString &picture)
{
    return StrToDateTimeEx(picture, text);
}

// Needs two-digit days and months: "1.3.2024" gives -1. The separators themselves are not
// compared, so "01-03-2024" is read as well.
TDateTime StrToDateDE(const QString &text)
{
    return StrToDateTimeEx(QStringLiteral("dd.mm.yyyy"), text);
}
