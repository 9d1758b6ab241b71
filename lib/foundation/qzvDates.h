#pragma once

// Date section of qzvLib: the texts of the date macros, null dates, German day names, calendar weeks, month and
// week boundaries, durations and the stopwatch, and dates read by a fixed-position picture. German forms are
// written out explicitly; the process locale is never consulted. The rest of the section has rooms of its own:
// CommandLine.h, FlagStrings.h, Clipboard.h, Directories.h and BuildInfo.h.

#include "platform/core/DateTimeValue.h"

#include <QString>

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
