#pragma once

#include "platform/dataset/DbTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// How the data sets hold, convert, print and compare field values.
// Stored forms: text types QString; smallint/integer/word/autoinc int; largeint qint64; float/currency/BCD double;
// date, time and date-time QDateTime (a date at midnight, a time on 30.12.1899) as a wall-clock time in Qt::UTC, so
// that no local clock change applies (02:30 on the day the clocks spring forward exists); boolean bool; binary
// QByteArray.
// A null QVariant is the database's NULL.

// The stored form of a value for a field of that type. Texts convert in German forms, an empty text to a
// non-text type gives NULL; a value that does not convert or does not fit the type raises EConvertError.
QVariant storageValue(const QVariant &value, TFieldType type);
// Converts a text to the value a field of that type holds (German date forms, decimal comma or point).
// Raises EConvertError with the class library's message when it does not convert.
QVariant convertTextForField(const QString &text, TFieldType type);

// The German text of a stored value: dates "dd.MM.yyyy", date-times "dd.MM.yyyy hh:mm:ss" (midnight without the
// time), times "hh:mm:ss", floats with a decimal comma, booleans "True"/"False". NULL gives "".
QString valueText(const QVariant &value, TFieldType type);
QString floatText(double value);
// The wall-clock time of a date-time as the data sets hold it: its own date and time, in Qt::UTC.
QDateTime wallClockDateTime(const QDateTime &value);
QString dateTimeText(const QDateTime &value);
// "dd.MM.yyyy", with " hh:mm:ss" where withTime, of a valid date of the years 1 to 9999 and a valid time.
QString germanDateTimeText(int year, int month, int day, int hour, int minute, int second, bool withTime);

// Orders two numbers: NaN after every number and equal only to NaN, as in the database; a NaN that compared equal to
// everything would let searches stop on any row and break a sort's order.
int compareDoubleValues(double a, double b);
// Orders two stored values: NULL first, numbers by value (NaN after them), texts by code unit (optionally
// without case).
int compareFieldValues(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Whether both hold the same bits of a number or a date, or one and the same text (a copy of the other): then they
// are equal, NULL or not alike, without a comparison. False says nothing.
bool sameFieldData(const QVariant &a, const QVariant &b);
