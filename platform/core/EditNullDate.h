#pragma once

// The editors' empty date. Where an edit's date passes as a value it is -700000 (the editor library's null date);
// inside, the edits hold a null QDate. The conversions build on those of DateTimeValue.h.

#include "platform/core/DateTimeValue.h"

inline constexpr TDateTime EditNullDate = -700000.0;

// A null QDate for EditNullDate, otherwise the date of the value.
QDate qDateFromEditDate(TDateTime value);
// EditNullDate for a null or invalid date, otherwise the date's whole days.
TDateTime editDateFromQDate(const QDate &date);
