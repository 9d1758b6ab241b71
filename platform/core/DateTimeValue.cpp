#include "platform/core/DateTimeValue.h"

#include "platform/core/Exception.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

DateTimeClock &clockInUse()
{
    static DateTimeClock clock;
    return clock;
}

} // namespace

namespace DateTimeParts {

DayAndTime splitDateTime(TDateTime value, double lastDay)
{
    const double whole = std::trunc(value);
    if (!(whole >= -693593.0 && whole <= lastDay))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Wert für Datum und Uhrzeit").arg(value));
    return { qint64(whole), qint64(std::llround(std::fabs(value - whole) * double(MSecsPerDay))) };
}

TDateTime composeDateTime(qint64 days, qint64 msOfDay)
{
    const double time = double(msOfDay) / double(MSecsPerDay);
    return days >= 0 ? double(days) + time : double(days) - time;
}

DayAndTime carriedDateTime(TDateTime value)
{
    DayAndTime parts = splitDateTime(value);
    if (parts.msOfDay >= MSecsPerDay) {
        parts.days += 1;
        parts.msOfDay -= MSecsPerDay;
    }
    return parts;
}

TDateTime wholeDays(const QDate &date)
{
    return date.isValid() ? double(BaseDate.daysTo(date)) : 0.0;
}

QDate currentDate()
{
    return qDateFromDateTime(nowDateTime());
}

} // namespace DateTimeParts

using namespace DateTimeParts;

TDateTime dateTimeFromQDate(const QDate &date)
{
    return wholeDays(date);
}

TDateTime dateTimeFromQDateTime(const QDateTime &dateTime)
{
    // A wall-clock value: its own date and time, whatever its Qt::TimeSpec (no zone arithmetic). Qt calls a time
    // that the zone's clock skips invalid, yet keeps its date and time.
    if (!dateTime.date().isValid() || !dateTime.time().isValid())
        return 0;
    return composeDateTime(BaseDate.daysTo(dateTime.date()), dateTime.time().msecsSinceStartOfDay());
}

QDate qDateFromDateTime(TDateTime value)
{
    return BaseDate.addDays(splitDateTime(value).days);
}

QDateTime qDateTimeFromDateTime(TDateTime value)
{
    const DayAndTime parts = carriedDateTime(value);
    // In UTC so that a time the local clock skips (the spring hour) stays valid.
    return QDateTime(BaseDate.addDays(parts.days), QTime::fromMSecsSinceStartOfDay(int(parts.msOfDay)), Qt::UTC);
}

TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // An invalid date has no day count: taken as day 0 it would pass for the empty date.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw EConvertError(QStringLiteral("Ungültiges Argument für Datumsverschlüsselung"));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Ungültiges Argument für Zeitverschlüsselung"));
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return composeDateTime(BaseDate.daysTo(QDate(year, month, day)), ms);
}

TDateTime nowDateTime()
{
    if (const DateTimeClock &clock = clockInUse())
        return clock();
    return dateTimeFromQDateTime(QDateTime::currentDateTime());
}

void setDateTimeClock(DateTimeClock clock)
{
    clockInUse() = std::move(clock);
}

TDateTime todayDateTime()
{
    return wholeDays(currentDate());
}
