/*
 * Turns the system zone's UTC offset into a fraction of a day and applies it to day-count
 * date-times.
 */
#include "lib/foundation/TimeZone.h"

#include "platform/core/Exception.h"

#include <QTimeZone>

#include <cerrno>
#include <cstring>

double GetTimeZoneBiasAt(const QDateTime &moment)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        throw Exception(QString::fromLocal8Bit(std::strerror(errno ? errno : ENOENT)));
    // Seconds east of UTC become whole minutes, then days: 3600 gives -60 minutes, about -0.0417.
    return -zone.offsetFromUtc(moment) / 60 / 1440.0;
}

double GetTimeZoneBias()
{
    return GetTimeZoneBiasAt(QDateTime::currentDateTime());
}

TDateTime LocalToUTC(TDateTime ADateTime)
{
    return ApplyTimeZoneBias(ADateTime, GetTimeZoneBias());
}

TDateTime ApplyTimeZoneBias(TDateTime ADateTime, double Bias)
{
    return ADateTime >= 0 ? ADateTime + Bias : ADateTime - Bias;
}
