#pragma once

// The class library's date-time value and its conversions to and from Qt's dates. The date texts, pictures and
// calendar rules build on it in lib/foundation/qzvDates.h.

#include <QDate>
#include <QDateTime>

#include <functional>

// A date-time value: days since 30.12.1899, the fraction being the time of day. 0 stands for no date.
// Below 0 the fraction still counts forwards from midnight (-1.25 is 29.12.1899 06:00).
using TDateTime = double;

// The dates that stand for an empty date in stored data.
inline constexpr TDateTime NullDateLow = 7671.0; // 31.12.1920
inline constexpr TDateTime NullDateHigh = 2958101.0; // 01.01.9999
inline constexpr TDateTime NullDate1753 = -53688.0; // 01.01.1753

TDateTime dateTimeFromQDate(const QDate &date);
TDateTime dateTimeFromQDateTime(const QDateTime &dateTime); // its wall-clock date and time; 0 without them
QDate qDateFromDateTime(TDateTime value);
QDateTime qDateTimeFromDateTime(TDateTime value); // the wall-clock time in Qt::UTC (no skipped hour)
// Raises the conversion error for a date outside 01.01.0001..31.12.9999 or a time outside 00:00:00.000..23:59:59.999.
TDateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
// The wall-clock time now, read from the clock below; todayDateTime and DateTimeParts::currentDate read it too.
TDateTime nowDateTime();
TDateTime todayDateTime(); // midnight of the current day

// The clock of the current time: Qt's clock, unless a test puts a fixed one in its place (an empty function puts
// Qt's clock back).
using DateTimeClock = std::function<TDateTime()>;
void setDateTimeClock(DateTimeClock clock);

// The parts of a value as the conversions split them; the date texts use the same split.
namespace DateTimeParts {

// Day 0 of the value.
inline const QDate BaseDate(1899, 12, 30);

// Whole days and milliseconds of the day; below 0 the fraction still counts forwards from midnight.
struct DayAndTime {
    qint64 days = 0;
    qint64 msOfDay = 0;
};

// The class library's dates run from 01.01.0001 (-693593) to 31.12.9999 (2958465); lastDay lets a span between
// two dates count further. Anything else, NaN too, raises the conversion error.
DayAndTime splitDateTime(TDateTime value, double lastDay = 2958465.0);
TDateTime composeDateTime(qint64 days, qint64 msOfDay);
// A rounded millisecond count may reach a whole day; it then belongs to the next one.
DayAndTime carriedDateTime(TDateTime value);
// 0 for an invalid date.
TDateTime wholeDays(const QDate &date);
QDate currentDate();

} // namespace DateTimeParts
