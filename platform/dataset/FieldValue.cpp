/*
 * Converts values to the stored form of a field type, turns them back into German text, and
 * compares them. storageValue chooses a converter by the field type, and the converter then
 * chooses its route by the type the variant holds, handing number and date texts on to
 * convertTextForField. Whatever does not convert leaves as EConvertError, so a caller gets either
 * a stored form or NULL. The comparisons at the end rely on these stored forms to take their short
 * ways.
 */
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/DbTypes.h"

#include "platform/core/DateTimeValue.h"
#include "platform/core/SharedText.h"
#include "platform/dataset/DatabaseError.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Day zero of the TDateTime count: a time placed on it has no whole days, so 06:00 counts as 0.25.
const QDate TimeBaseDate(1899, 12, 30);

// Bool belongs here, so true written to an integer field is stored as 1.
bool isIntegralVariant(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isNumberVariant(int typeId)
{
    return isIntegralVariant(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// Needs only operator<, so it serves numbers, date-times and byte arrays alike.
template <typename T> int sign(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

[[noreturn]] void notValid(const QVariant &value, const char *what)
{
    // Both texts go into one arg call, so a "%2" inside the value is not taken for the
    // placeholder.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(value.toString(), QLatin1String(what)));
}

qint64 integerFromText(const QString &text)
{
    const QVariant v = convertTextForField(text, TFieldType::ftInteger);
    // The variant's type tells whether the text was a whole number: "12" comes back as qint64,
    // while "12,5", "12,0" or digits beyond 64 bits come back as double and are refused.
    if (v.typeId() != QMetaType::LongLong)
        notValid(text, "integer value");
    return v.toLongLong();
}

qint64 integerFromDouble(const QVariant &value)
{
    // A double is rounded where a text with a fraction is refused: 2.5 gives 3, "2,5" raises. The
    // upper bound is tested with < because 2^63 - 1 has no exact double.
    const double d = value.toDouble();
    // Rounding is only defined inside [-2^63, 2^63); NaN fails the test as well.
    if (!(d >= -0x1p63 && d < 0x1p63))
        notValid(value, "integer value");
    return qRound64(d);
}

// An unsigned value above 2^63 - 1 would turn negative.
qint64 integerFromIntegral(const QVariant &value)
{
    const bool isUnsigned = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong;
    if (isUnsigned && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        notValid(value, "integer value");
    return value.toLongLong();
}

// The values the type holds; anything outside is refused rather than cut down to its low bits.
bool fitsIntegerType(qint64 n, TFieldType type)
{
    switch (type) {
    case TFieldType::ftLargeint:
        return true;
    case TFieldType::ftSmallint:
        return n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max();
    case TFieldType::ftWord:
        return n >= 0 && n <= std::numeric_limits<quint16>::max();
    // The remaining integer types are stored as int, so the cast in integerValue relies on this
    // range.
    default:
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
}

// Every source is first widened to qint64 and checked against the field type once, at the end:
// 40000 raises for ftSmallint but is stored as int 40000 for ftWord.
QVariant integerValue(const QVariant &value, TFieldType type)
{
    qint64 n = 0;
    if (value.typeId() == QMetaType::QString) {
        n = integerFromText(value.toString());
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        n = integerFromDouble(value);
    } else if (isIntegralVariant(value.typeId())) {
        n = integerFromIntegral(value);
    } else {
        notValid(value, "integer value");
    }
    if (!fitsIntegerType(n, type))
        notValid(value, "integer value");
    return type == TFieldType::ftLargeint ? QVariant(n) : QVariant(int(n));
}

QVariant floatValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return convertTextForField(value.toString(), TFieldType::ftFloat).toDouble();
    // A date-time becomes its day count; a bare QDate or QTime is no number and raises below.
    if (value.typeId() == QMetaType::QDateTime)
        return dateTimeFromQDateTime(value.toDateTime());
    if (!isNumberVariant(value.typeId()))
        notValid(value, "floating point value");
    return value.toDouble();
}

// A date keeps midnight, a time sits on the day zero.
QDateTime normalizedDateTime(const QDateTime &value, TFieldType type)
{
    // Dropping the other half lets equal days or equal times compare equal: 05.03.2024 14:30
    // becomes 05.03.2024 00:00 for ftDate and 30.12.1899 14:30 for ftTime.
    if (type == TFieldType::ftDate)
        return QDateTime(value.date(), QTime(0, 0), Qt::UTC);
    if (type == TFieldType::ftTime)
        return QDateTime(TimeBaseDate, value.time(), Qt::UTC);
    return wallClockDateTime(value);
}

QDateTime dateTimeFromText(const QString &text, TFieldType type)
{
    // A clock time without a date is caught here, since toDateTime demands a date. Missing seconds
    // read as 0, so "7:05" is 07:05:00; "25:00" fits the pattern but fails isValid and raises.
    static const QRegularExpression timeOnly(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = timeOnly.match(text);
    if (m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!time.isValid())
            notValid(text, "time");
        return QDateTime(TimeBaseDate, time, Qt::UTC);
    }
    return convertTextForField(text, type).toDateTime();
}

// A day count beyond the calendar raises instead of turning into NULL.
QDateTime dateTimeFromNumber(const QVariant &value)
{
    if (!isNumberVariant(value.typeId()))
        notValid(value, "date and time");
    const double days = value.toDouble();
    // NaN and the infinities fail this comparison too, so they end as an invalid result and raise
    // below.
    const QDateTime result = std::fabs(days) < 0x1p53 ? qDateTimeFromDateTime(days) : QDateTime();
    if (!result.isValid())
        notValid(value, "date and time");
    return result;
}

QVariant dateTimeValue(const QVariant &value, TFieldType type)
{
    QDateTime result;
    switch (value.typeId()) {
    case QMetaType::QString:
        result = dateTimeFromText(value.toString(), type);
        break;
    case QMetaType::QDateTime:
        result = value.toDateTime();
        break;
    case QMetaType::QDate:
        result = QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
        break;
    case QMetaType::QTime:
        result = QDateTime(TimeBaseDate, value.toTime(), Qt::UTC);
        break;
    default:
        result = dateTimeFromNumber(value);
    }
    // Normalized first: a time the local clock skips is invalid until it is a wall-clock value.
    const QDateTime normalized = normalizedDateTime(result, type);
    // An empty QDate or QDateTime still has no valid date here, and a date or date-time field then
    // stores NULL. Texts and numbers that do not convert have already raised.
    if (!normalized.isValid())
        return {};
    return normalized;
}

QVariant booleanValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return isNumberVariant(value.typeId()) ? QVariant(value.toDouble() != 0) : QVariant(value.toBool());
    // Trimmed and in upper case, so " j " counts as yes. An empty text does not get here from
    // storageValue, which has made it NULL; a text in neither list raises.
    const QString text = value.toString().trimmed().toUpper();
    static const QStringList yes = { "TRUE", "T", "1", "J", "Y" };
    static const QStringList no = { "FALSE", "F", "0", "N" };
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    notValid(value, "boolean value");
}

// A non-text value written to a text field, in the German form of its own kind.
QString textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        // The counterpart of storageValue, which writes a text to a binary field as UTF-8.
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(value.toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Bool:
        // valueText and textOf call each other, but ftBoolean returns within valueText, so this
        // does not loop.
        return valueText(value, TFieldType::ftBoolean);
    default:
        return value.toString();
    }
}

QVariant toNumber(const QString &text, TFieldType type)
{
    QString t = text.trimmed();
    bool ok = false;
    // Whole numbers are read as qint64 first, because a double would lose digits above 2^53:
    // 9007199254740993 would become 9007199254740992.
    if (isIntegerType(type)) {
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
    }
    // Comma and point both count as the decimal sign and there is no thousands separator: "12,5"
    // gives 12.5, while "1.234,5" becomes "1.234.5" and raises.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    const QString what = isIntegerType(type) ? QStringLiteral("integer") : QStringLiteral("floating point");
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(text, what));
}

QVariant toDateTime(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = form.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // Groups left out of the text read as 0, so a date alone gets midnight.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // The pattern checks only the digits; the calendar is checked here, so "31.02.2024"
        // matches and still raises.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

bool isNumberType(TFieldType type)
{
    return isIntegerType(type) || isFloatFieldType(type);
}

} // namespace

// An empty text raises here for number and date types; storageValue sorts it out beforehand. For
// integer types the result may be a double, which integerFromText refuses.
QVariant convertTextForField(const QString &text, TFieldType type)
{
    if (isNumberType(type))
        return toNumber(text, type);
    if (isDateTimeType(type))
        return toDateTime(text);
    if (type == TFieldType::ftBoolean)
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return text;
}

QVariant storageValue(const QVariant &value, TFieldType type)
{
    if (value.isNull())
        return {};
    if (isTextFieldType(type))
        return value.typeId() == QMetaType::QString ? value : QVariant(textOf(value));
    if (isBinaryFieldType(type))
        return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    // Must come after the text and binary types, for which an empty or blank text is a value of
    // its own and not NULL.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return {};
    if (isIntegerType(type))
        return integerValue(value, type);
    if (isFloatFieldType(type))
        return floatValue(value);
    if (isDateTimeType(type))
        return dateTimeValue(value, type);
    if (type == TFieldType::ftBoolean)
        return booleanValue(value);
    return value;
}

QString floatText(double value)
{
    // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 prints as "0,3". Large
    // values change to exponent form, 1e15 to "1e+15".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QDateTime wallClockDateTime(const QDateTime &value)
{
    // Qt calls a time that the zone's clock skips invalid, yet keeps its date and time: those count.
    if (!value.date().isValid() || !value.time().isValid() || value.timeSpec() == Qt::UTC)
        return value;
    // The time is relabelled, not converted: 14:30 local time stays 14:30 whatever the zone's
    // offset.
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

namespace {

// "00" to "99": a date's six pairs are copied, not divided out.
constexpr auto digitPairs = [] {
    std::array<std::array<char16_t, 2>, 100> pairs {};
    for (int i = 0; i < 100; ++i)
        pairs[size_t(i)] = { char16_t(u'0' + i / 10), char16_t(u'0' + i % 10) };
    return pairs;
}();

// Writes two digits and returns the place after them. The value must lie in 0 to 99, as it indexes
// the table unchecked.
char16_t *twoDigits(char16_t *out, int value)
{
    std::memcpy(out, digitPairs[size_t(value)].data(), sizeof digitPairs[0]);
    return out + 2;
}

// A data set's date-time as its text shows it; years without four digits go Qt's way.
QString shownDateTimeText(const QDateTime &value, bool withTime)
{
    const QDate date = value.date();
    // An invalid date answers year 0 and goes this way as well, which gives an empty text.
    if (date.year() < 1000 || date.year() > 9999)
        return value.toString(withTime ? QStringLiteral("dd.MM.yyyy hh:mm:ss") : QStringLiteral("dd.MM.yyyy"));
    // A null QTime answers -1 for its parts. That is harmless only because germanDateTimeText does
    // not look at them when withTime is false; twoDigits could not take them.
    const QTime time = withTime ? value.time() : QTime();
    return germanDateTimeText(
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), withTime);
}

} // namespace

// Written digit by digit: QDateTime::toString reads its format anew for every value, and a grid or an export asks
// for many.
QString germanDateTimeText(int year, int month, int day, int hour, int minute, int second, bool withTime)
{
    // The text starts uninitialized, so the writes below must fill it exactly: 10 characters for
    // the date, 9 more for the space and the time.
    QString text(withTime ? 19 : 10, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    out = twoDigits(out, day);
    *out++ = u'.';
    out = twoDigits(out, month);
    *out++ = u'.';
    // The year goes out as two pairs, 2024 as 20 and 24, which limits it to four digits.
    out = twoDigits(twoDigits(out, year / 100), year % 100);
    if (withTime) {
        *out++ = u' ';
        out = twoDigits(out, hour);
        *out++ = u':';
        out = twoDigits(out, minute);
        *out++ = u':';
        twoDigits(out, second);
    }
    return text;
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // The comparison includes milliseconds, so half a second past midnight still shows "
    // 00:00:00".
    return shownDateTimeText(value, value.time() != QTime(0, 0));
}

QString valueText(const QVariant &value, TFieldType type)
{
    if (value.isNull())
        return QString();
    // The field type decides the form, not the variant: the same QDateTime prints as a date under
    // ftDate and as a clock time under ftTime.
    switch (type) {
    case TFieldType::ftDate:
        return shownDateTimeText(value.toDateTime(), false);
    case TFieldType::ftTime:
        return value.toDateTime().toString(QStringLiteral("hh:mm:ss"));
    case TFieldType::ftDateTime:
        return dateTimeText(value.toDateTime());
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    if (isFloatFieldType(type))
        return floatText(value.toDouble());
    return textOf(value);
}

// The plain comparisons first: a sort calls it for nearly every pair, and only NaN is neither smaller, greater nor
// equal.
int compareDoubleValues(double a, double b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    // Only equal values or a NaN get this far. NaN against 1 gives 1 - 0 = 1, 1 against NaN gives
    // -1, and two NaN give 0.
    return a == b ? 0 : int(std::isnan(a)) - int(std::isnan(b));
}

int compareFieldValues(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs)
{
    const bool aNull = a.isNull(), bNull = b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : aNull ? -1 : 1;
    const int ta = a.typeId(), tb = b.typeId();
    // Mostly both are of one type: the common ones are compared in place, without conversions.
    if (ta == tb) {
        // The casts read the variant's own storage and are valid only because typeId has named the
        // exact type.
        switch (ta) {
        case QMetaType::Int:
            return sign(*static_cast<const int *>(a.constData()), *static_cast<const int *>(b.constData()));
        case QMetaType::LongLong:
            return sign(*static_cast<const qlonglong *>(a.constData()), *static_cast<const qlonglong *>(b.constData()));
        case QMetaType::Double:
            return compareDoubleValues(
                *static_cast<const double *>(a.constData()), *static_cast<const double *>(b.constData()));
        case QMetaType::QString: {
            const int c = QString::compare(
                *static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()), cs);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        default:
            break;
        }
    }
    // Different integer types compare as qint64, not as double, which would make 2^53 and 2^53 + 1
    // equal. Two booleans also end here, false before true.
    if (isIntegralVariant(ta) && isIntegralVariant(tb))
        return sign(a.toLongLong(), b.toLongLong());
    if (isNumberVariant(ta) && isNumberVariant(tb))
        return compareDoubleValues(a.toDouble(), b.toDouble());
    // Compared by the date and time shown, not by the instant, so a local value and a UTC one with
    // the same reading are equal.
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime)
        return sign(wallClockDateTime(a.toDateTime()), wallClockDateTime(b.toDateTime()));
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return sign(a.toByteArray(), b.toByteArray());
    // Kinds that do not match compare as text: the number 10 comes before the text "9".
    const int c = QString::compare(a.toString(), b.toString(), cs);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool sameFieldData(const QVariant &a, const QVariant &b)
{
    const QVariant::Private &x = a.data_ptr(), &y = b.data_ptr();
    // Past this test both are of one type, and either both are null or neither is.
    if (x.packedType != y.packedType || x.is_null != y.is_null)
        return false;
    // The same bits are the same value: a number, a date's packed value or the data a date or a text shares.
    const auto sameBits = [&](size_t size) { return std::memcmp(a.constData(), b.constData(), size) == 0; };
    switch (x.type().id()) {
    case QMetaType::QString:
        return sharesText(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    case QMetaType::QDateTime:
        return sameBits(sizeof(QDateTime));
    case QMetaType::Int:
        return sameBits(sizeof(int));
    case QMetaType::LongLong:
        return sameBits(sizeof(qlonglong));
    case QMetaType::Double:
        // Bits are stricter than compareDoubleValues: 0.0 and -0.0 differ here though they compare
        // equal, while two NaN with the same bits match in both.
        return sameBits(sizeof(double));
    // Other types, and two empty variants, answer false, which only sends the caller to the full
    // comparison.
    default:
        return false;
    }
}
