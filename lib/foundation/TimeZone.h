#pragma once

// Local date-times of the workstation to UTC, by the time-zone bias in effect at the moment of the call.

#include "lib/foundation/qzvDates.h"

#include <QDateTime>

// The bias (UTC = local time + bias) in effect now, in days. Raises Exception when the system's zone is unknown.
double GetTimeZoneBias();
// The bias in effect at a moment, in days.
double GetTimeZoneBiasAt(const QDateTime &moment);
// ADateTime plus the bias now in effect, also for dates in the other half of the year.
TDateTime LocalToUTC(TDateTime ADateTime);
// ADateTime plus Bias (days); a negative date-time counts its time of day forwards, so the bias is subtracted.
TDateTime ApplyTimeZoneBias(TDateTime ADateTime, double Bias);
