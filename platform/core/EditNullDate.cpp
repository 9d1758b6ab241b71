/*
 * EditNullDate is tested before converting, because qDateFromDateTime raises for values below
 * -693593.
 */
#include "platform/core/EditNullDate.h"

QDate qDateFromEditDate(TDateTime value)
{
    return value == EditNullDate ? QDate() : qDateFromDateTime(value);
}

TDateTime editDateFromQDate(const QDate &date)
{
    return date.isValid() ? DateTimeParts::wholeDays(date) : EditNullDate;
}
