#pragma once

// Date, time and switch section of qzvLib: the texts of the date macros, null dates, German day names,
// calendar weeks, month and week boundaries, durations and the stopwatch, dates read by a fixed-position
// picture, command-line switches, "0"/"1" flag strings, the clipboard, directory creation and the build lines
// of the info dialog. German forms are written out explicitly; the process locale is never consulted.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A date-time value: days since 30.12.1899, the fraction being the time of day. 0 stands for no date.
// Below 0 the fraction still counts forwards from midnight (-1.25 is 29.12.1899 06:00).
using TDateTime = double;

// The dates that stand for an empty date in stored data.
inline constexpr TDateTime NullDateLow = 7671.0; // 31.12.1920
inline constexpr TDateTime NullDateHigh = 2958101.0; // 01.01.9999
inline constexpr TDateTime NullDate1753 = -53688.0; // 01.01.1753

// --- Conversions between the date-time value and Qt ------------------------------------------------------------

TDateTime dateTimeFromQDate(const QDate &date);
TDateTime dateTimeFromQDateTime(const QDateTime &dateTime); // its wall-clock date and time; 0 for an invalid value
QDate qDateFromDateTime(TDateTime value);
QDateTime qDateTimeFromDateTime(TDateTime value); // the wall-clock time in Qt::UTC (no skipped hour)
TDateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
TDateTime nowDateTime();
TDateTime todayDateTime(); // midnight of the current day

// --- Date and time texts -----------------------------------------------------------------------------------------

QString DateToStrDE(TDateTime date);
QString DateToStrQuoted(TDateTime date, bool quoted);
// The date-time by a picture of the class library's date format (d, dd, ddd, dddd, ddddd, dddddd, m ... mmmm,
// yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, c, am/pm, a/p, ampm, "/", ":", quoted literals) in German settings.
QString DateToStrFmt(const QString &picture, TDateTime date);
QString TodayStr();
QString TimeStr();
QString NowStr();
QString TodayFileStr();
QString TimeFileStr();
QString NowFileStr();
QString YearStr(TDateTime date);
int YearOf(TDateTime date);
int MonthOf(TDateTime date);
QString TimeToStrRounded(TDateTime dateTime);
QString DateTimeToStrDE(TDateTime dateTime);
QString DurationStr(TDateTime start, TDateTime end);
QString MsecToStr(qint64 ms, bool withMinutes);
void StopwatchStart();
qint64 StopwatchElapsed();
QString StopwatchText(bool withMinutes);

// --- Null dates and date tests -----------------------------------------------------------------------------------

TDateTime ValidDateOrZero(TDateTime date);
bool IsEmptyDate(TDateTime date);
TDateTime DateIfEmpty(TDateTime date, TDateTime defaultDate);
bool DateStrIsSet(const QString &text);
bool IsDateStrDE(const QString &text);

// --- Calendar ----------------------------------------------------------------------------------------------------

int DayOfWeekISO(TDateTime date);
QString DayNameDE(TDateTime date, bool shortName);
int DaysInMonthOf(TDateTime date);
int CalendarWeek(TDateTime date);
TDateTime FirstDayOfYear(int year);
TDateTime LastDayOfYear(int year);
TDateTime FirstDayOfMonth(TDateTime date);
TDateTime LastDayOfMonth(TDateTime date);
TDateTime FirstDayOfWeek(TDateTime date);
TDateTime LastDayOfWeek(TDateTime date);
TDateTime StrYMDToDate(const QString &text);

// --- Date pictures -----------------------------------------------------------------------------------------------

// 0 for an empty text, -1 for a text that cannot be read; the picture "99999" raises EConvertError.
TDateTime StrToDateTimeEx(const QString &picture, const QString &text);
TDateTime StrToDateTimePic(const QString &text, const QString &picture);
TDateTime StrToDateDE(const QString &text);

// --- Switches and small services ---------------------------------------------------------------------------------

// Looks in the process's command line (QCoreApplication::arguments()).
bool GetCmdLineParam(const QString &name, QString &value, bool allowInitial = false, bool lowerValue = false);
// The same over a given argument list, the program path first.
bool GetCmdLineParam(
    const QStringList &arguments, const QString &name, QString &value, bool allowInitial, bool lowerValue);
QString BoolToFlagStr(bool flag);
bool FlagStrToBool(const QString &text);
bool GetFlagAt(const QString &flags, int index);
bool SetFlagAt(QString &flags, int index, bool value);
void SetClipboardText(const QString &text);
bool EnsureDirectory(const QString &dir, bool askCreate, bool showErrors);
bool CreateDirLevels(const QString &dir);
bool IsDriveRoot(const QString &dir, const QString &drive);
QString strFirstLine(const QString &text);
QString MemoryManagerInfo();
QString BuildOptionsText();
