// The date conversions and pictures: any value and any picture give a text or the conversion error, and any
// text read by a picture gives a date, 0 or -1.

#include "lib/foundation/qzvDates.h"
#include "platform/core/Exception.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString picture = input.text(0);
    const QString text = input.text(1);
    // The value comes as text or, for the odd corners of doubles (NaN payloads, denormals), as raw bytes.
    double value = input.real(2);
    if (input.flag(1) && size >= 1 + sizeof(double))
        std::memcpy(&value, data + 1, sizeof(double));
    const double other = input.real(3);

    try {
        DateToStrFmt(picture, value);
        DateToStrDE(value);
        DateTimeToStrDE(value);
        TimeToStrRounded(value);
        DayNameDE(value, input.flag(2));
        DayOfWeekISO(value);
        CalendarWeek(value);
        YearOf(value);
        MonthOf(value);
        DaysInMonthOf(value);
        FirstDayOfMonth(value);
        LastDayOfMonth(value);
        FirstDayOfWeek(value);
        LastDayOfWeek(value);
        qDateTimeFromDateTime(value);
        DurationStr(value, other);
    } catch (const EConvertError &) {
    }
    try {
        const TDateTime read = StrToDateTimeEx(picture, text);
        FUZZ_CHECK(!std::isnan(read) || picture.trimmed() == QLatin1String("99999"));
        StrToDateDE(text);
        StrYMDToDate(text);
    } catch (const EConvertError &) {
    }
    return 0;
}
