/*
 * Turns cell values into German text and German text back into values, with a date-time carried as
 * one number of days: the whole part is the day, the fraction the time of day. The parsers trim
 * their text, answer with a bool and hand the result out through the second parameter. dateTimeOf
 * and variantText build on these helpers and choose by the stored type of a variant; for a string,
 * dateTimeOf tries the parsers in turn. No call depends on an earlier one.
 */
#include "lib/featuretree/MerkmalTypes.h"

#include "lib/foundation/qzvStrings.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace MerkmalTexts {

// The 'g' format drops trailing zeros and sets no thousands separators, so 1234.50 gives 1234,5;
// from 1e15 on it changes to an exponent.
QString floatText(double Value)
{
    QString text = QString::number(Value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool toFloat(const QString &Text, double &Value)
{
    return germanTextToDouble(Text.trimmed(), Value);
}

bool toInt(const QString &Text, qint64 &Value)
{
    return germanTextToInt64(Text.trimmed(), Value);
}

QString dateText(TDateTime Value)
{
    return qDateFromDateTime(std::floor(Value)).toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {
qint64 secondsOf(TDateTime Value)
{
    return std::llround(Value * 86400.0);
}
QString twoDigits(qint64 Value)
{
    return QString::number(Value).rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString timeTextSeconds(TDateTime Value)
{
    // floor keeps the fraction from 0 up to 1 for negative values too: -0.25 leaves 0.75, which is
    // 18:00:00.
    const qint64 seconds = secondsOf(Value - std::floor(Value));
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':')
        + twoDigits(seconds % 60);
}

QString timeTextMinutes(TDateTime Value)
{
    const qint64 seconds = secondsOf(Value - std::floor(Value));
    // Minutes are cut off, not rounded: 12:34:59 gives 12:34. The % 24 turns a fraction that
    // rounds up to 86400 seconds into 00:00.
    return twoDigits(seconds / 3600 % 24) + QLatin1Char(':') + twoDigits(seconds / 60 % 60);
}

bool toDate(const QString &Text, TDateTime &Value)
{
    const QDate date = QDate::fromString(Text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        return false;
    Value = dateTimeFromQDate(date);
    return true;
}

bool toTime(const QString &Text, TDateTime &Value)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = form.match(Text.trimmed());
    if (!match.hasMatch())
        return false;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    // A fraction of a day without a date part: 15:00 gives 54000 / 86400 = 0.625.
    Value = (hours * 3600 + minutes * 60 + seconds) / 86400.0;
    return true;
}

TDateTime dateTimeOf(const QVariant &Value)
{
    // Null and a real 0 come out alike, so a caller that must tell them apart tests for Null
    // itself, as putIntoInplace does.
    if (isNullOrUnassigned(Value))
        return 0;
    switch (Value.typeId()) {
    case QMetaType::QDate:
        return dateTimeFromQDate(Value.toDate());
    case QMetaType::QDateTime:
        return dateTimeFromQDateTime(Value.toDateTime());
    case QMetaType::QTime:
        return Value.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString: {
        TDateTime result = 0;
        if (toDate(Value.toString(), result) || toTime(Value.toString(), result))
            return result;
        double number = 0;
        return toFloat(Value.toString(), number) ? number : 0;
    }
    default:
        return Value.toDouble();
    }
}

QString variantText(const QVariant &Value)
{
    if (isNullOrUnassigned(Value))
        return QString();
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(Value.toDouble());
    case QMetaType::QDate:
        return Value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return Value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return Value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return Value.toString();
    }
}

} // namespace MerkmalTexts
