#pragma once

// The date edits' reading of typed text: besides a complete date dd.mm.yyyy a German short form (a day, day and
// month, "heute", "+14", ...) that becomes a date relative to today. A pure function of the text and today, so
// that the edits, the grids' date cells and the tests share it.

#include <QDate>
#include <QString>
#include <QTime>

// 0 when Text is a date or the empty date, -1 otherwise. Date receives the date, or a null QDate for the empty
// date (a blank text or the empty mask "  .  .    ") and for a text that is no date.
int ParseDateText(const QString &Text, const QDate &Today, QDate &Date);

// The date as the edits show it: dd.mm.yyyy; empty for a null date.
QString dateEditText(const QDate &date);

// The error text of a date that cannot be read: the forms of input, with today + 14 days as the example of "+14".
QString dateInputHelpText(const QDate &Today);

// The check of a typed date: on success DisplayValue becomes the date as dd.mm.yyyy (empty for the empty date) and
// Date the date; otherwise Error is set, ErrorText holds the help text and DisplayValue stays as typed.
void validateDateText(QString &DisplayValue, QString &ErrorText, bool &Error, const QDate &Today, QDate &Date);

// A time typed as hh:mm or hh:mm:ss (blanks around it allowed); null for anything else.
QTime timeFromText(const QString &Text);
// The time as hh:mm or hh:mm:ss; empty for a null time.
QString timeEditText(const QTime &time, bool withSeconds);
