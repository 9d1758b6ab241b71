/*
 * Rules for the value of a spin edit: checking typed text, converting it, keeping it within the
 * limits, stepping it and writing it out. ValidateDisplayValue must come before PrepareEditValue,
 * which does not check whether the conversion succeeded. ValueType selects whole or floating-point
 * numbers throughout, and the values handed out by conversion and stepping pass through the
 * bounding methods.
 */
#include "lib/controls/ovkSpinEditProperties.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/FieldValue.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();
// 2^63: the first double above every qint64.
constexpr double TwoPow63 = 9223372036854775808.0;

// A double as the nearest qint64; beyond the 64 bits the last one on that side.
qint64 int64Clamped(double Value)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(Value))
        return 0;
    // Includes 2^63 itself, which no qint64 holds; -2^63 is a valid qint64, hence the strict
    // comparison on the other side.
    if (Value >= TwoPow63)
        return Int64Max;
    if (Value < -TwoPow63)
        return Int64Min;
    return qint64(Value);
}

const int ErrorPieceLength = 100;

} // namespace

bool TovkSpinEditProperties::isNumberText(const QString &Text) const
{
    qint64 whole = 0;
    double number = 0;
    return ValueType == vtInt ? germanTextToInt64(Text, whole) : germanTextToDouble(Text, number);
}

void TovkSpinEditProperties::ValidateDisplayValue(QString &DisplayValue, QString &ErrorText, bool &Error) const
{
    const bool blank = strTrim(DisplayValue).isEmpty();
    if (blank && AllowNull) {
        DisplayValue.clear();
        return;
    }
    // Error is only ever set here, never cleared, so the caller starts it as false. An ErrorText
    // that already has content is kept.
    if (!isNumberText(DisplayValue))
        Error = true;
    if (Error && strTrim(ErrorText).isEmpty()) {
        ErrorText = QStringLiteral("Ungültige Eingabe:");
        // Long input is broken into lines: 250 characters give pieces of 100, 100 and 50.
        for (qsizetype i = 0; i < DisplayValue.size(); i += ErrorPieceLength)
            ErrorText += CRLF + DisplayValue.mid(i, ErrorPieceLength);
    }
}

QVariant TovkSpinEditProperties::PrepareEditValue(const QString &DisplayValue) const
{
    // Blank text becomes null with AllowNull, otherwise 0 moved into the limits: with 5 to 10 it
    // becomes 5.
    if (strTrim(DisplayValue).isEmpty())
        return bounded(QVariant());
    if (ValueType == vtInt) {
        qint64 whole = 0;
        germanTextToInt64(DisplayValue, whole);
        return boundedInt(whole);
    }
    double number = 0;
    germanTextToDouble(DisplayValue, number);
    return boundedFloat(number);
}

qint64 TovkSpinEditProperties::boundedInt(qint64 Value) const
{
    if (!limitsAssigned())
        return Value;
    // Fractional limits are rounded inwards, so that the result never lies outside them: 0.5 to
    // 9.7 allows 1 to 9.
    const qint64 low = int64Clamped(std::ceil(MinValue));
    const qint64 high = int64Clamped(std::floor(MaxValue));
    return Value < low ? low : (Value > high ? high : Value);
}

double TovkSpinEditProperties::boundedFloat(double Value) const
{
    if (!limitsAssigned())
        return Value;
    return Value < MinValue ? MinValue : (Value > MaxValue ? MaxValue : Value);
}

QVariant TovkSpinEditProperties::bounded(const QVariant &Value) const
{
    if (Value.isNull() && AllowNull)
        return QVariant();
    if (ValueType == vtInt)
        return boundedInt(Value.isNull() ? 0 : Value.toLongLong());
    return boundedFloat(Value.isNull() ? 0 : Value.toDouble());
}

QVariant TovkSpinEditProperties::stepped(const QVariant &Value, int Steps) const
{
    // An empty value steps from 0, moved into the limits first: with 5 to 10 and an increment of
    // 1, one step up gives 6.
    const QVariant start = bounded(Value.isNull() ? QVariant(0) : Value);
    if (ValueType == vtFloat)
        return boundedFloat(start.toDouble() + Steps * Increment);
    // Whole steps; a sum beyond the 64 bits stops at their end instead of turning round.
    const qint64 step = std::max<qint64>(1, int64Clamped(std::round(Increment)));
    qint64 sum = 0;
    // The step is at least 1, even for an increment of 0.4, so the sign of Steps alone tells at
    // which end the sum overflowed.
    if (__builtin_mul_overflow(step, qint64(Steps), &sum) || __builtin_add_overflow(start.toLongLong(), sum, &sum))
        sum = Steps > 0 ? Int64Max : Int64Min;
    return boundedInt(sum);
}

QString TovkSpinEditProperties::textOf(const QVariant &Value) const
{
    if (Value.isNull())
        return QString();
    return ValueType == vtInt ? QString::number(Value.toLongLong()) : floatText(Value.toDouble());
}
