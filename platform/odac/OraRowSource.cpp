#include "platform/odac/OraRowSource.h"
#include "platform/dataset/DbTypes.h"

#include "platform/core/Exception.h"
#include "platform/core/Utf8Text.h"
#include "platform/odac/OraWireNumbers.h"
#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

enum Kind { Text, Integer, Float, Timestamp, Bytes, Flag };

Kind kindOf(TFieldType type)
{
    if (isIntegerType(type))
        return Integer;
    if (isFloatFieldType(type))
        return Float;
    if (isDateTimeType(type))
        return Timestamp;
    if (type == TFieldType::ftOraBlob || type == TFieldType::ftBlob || type == TFieldType::ftBytes
        || type == TFieldType::ftVarBytes)
        return Bytes;
    if (type == TFieldType::ftBoolean)
        return Flag;
    return Text;
}

int digitsAt(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// "yyyy-mm-dd[ hh:mi:ss[.ffffff]]" as the server writes dates with DateStyle ISO. A timestamp(0) is a
// wall-clock time: held as UTC so that no local clock change (a skipped spring hour) touches it.
QDateTime parseTimestamp(const char *p, int length)
{
    if (length < 10)
        return {};
    const QDate date(digitsAt(p, 4), digitsAt(p + 5, 2), digitsAt(p + 8, 2));
    if (length < 19)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    return QDateTime(date, QTime(digitsAt(p + 11, 2), digitsAt(p + 14, 2), digitsAt(p + 17, 2)), Qt::UTC);
}

// The server's texts for the numbers that are none (numeric and float8 alike). Every numeric cell passes here,
// so a first character that starts none of them decides at once.
std::optional<double> specialNumber(const QByteArray &text)
{
    const qsizetype at = text.startsWith('-') ? 1 : 0;
    const char first = at < text.size() ? text.at(at) : '\0';
    if (first != 'N' && first != 'I')
        return std::nullopt;
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// A column's summing or grouping reads every cell's value: the plain forms skip the general parser.
QVariant integerCell(const QByteArray &text)
{
    if (const std::optional<qint64> plain = plainWireInteger(text))
        return qlonglong(*plain);
    if (specialNumber(text))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    return text.toLongLong();
}

QVariant floatCell(const QByteArray &text)
{
    if (const std::optional<double> plain = plainWireDecimal(text))
        return *plain;
    if (const auto special = specialNumber(text))
        return *special;
    return text.toDouble();
}

// The value of each hex digit; 0xFF for every other character.
constexpr std::array<quint8, 256> hexDigitValues = [] {
    std::array<quint8, 256> values {};
    values.fill(0xFF);
    for (int i = 0; i < 10; ++i)
        values[size_t('0' + i)] = quint8(i);
    for (int i = 0; i < 6; ++i)
        values[size_t('a' + i)] = values[size_t('A' + i)] = quint8(10 + i);
    return values;
}();

// The server's hex form ("\x" and two digits per byte) straight into the bytes, a large blob without a copy made
// by libpq first. Empty where the text is not in that form.
std::optional<QByteArray> bytesOfHex(const char *text, int length)
{
    if (length < 2 || text[0] != '\\' || text[1] != 'x' || length % 2 != 0)
        return std::nullopt;
    QByteArray bytes((length - 2) / 2, Qt::Uninitialized);
    const auto *digits = reinterpret_cast<const quint8 *>(text + 2);
    char *out = bytes.data();
    // A character that is no digit is noticed once at the end, so that the loop has no branch.
    quint8 stray = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 high = hexDigitValues[digits[2 * i]];
        const quint8 low = hexDigitValues[digits[2 * i + 1]];
        stray |= high | low;
        out[i] = char(high << 4 | low);
    }
    return stray & 0xF0 ? std::nullopt : std::optional<QByteArray>(std::move(bytes));
}

QByteArray unescapeBytea(const char *text, int textLength)
{
    if (std::optional<QByteArray> bytes = bytesOfHex(text, textLength))
        return std::move(*bytes);
    size_t length = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(length));
    PQfreemem(raw);
    return bytes;
}

QVariant cellValue(const OraResult &result, int row, int column, Kind kind)
{
    if (result.isNullAt(row, column))
        return QVariant();
    const char *p = PQgetvalue(result.get(), row, column);
    const int length = PQgetlength(result.get(), row, column);
    switch (kind) {
    case Integer:
        return integerCell(QByteArray::fromRawData(p, length));
    case Float:
        return floatCell(QByteArray::fromRawData(p, length));
    case Timestamp:
        return parseTimestamp(p, length);
    case Bytes:
        return unescapeBytea(p, length);
    case Flag:
        return *p == 't';
    default:
        return QString::fromUtf8(p, length);
    }
}

// int8, int2 and int4: the server's fixed type numbers.
bool isServerIntegerType(Oid type)
{
    return type == 20 || type == 21 || type == 23;
}

// The digits after the point that a column of the server's numeric type always writes; 0 where it has no scale
// (numeric without one, another type).
quint8 serverScale(const PGresult *result, int column)
{
    constexpr Oid numeric = 1700;
    const int modifier = PQfmod(result, column);
    if (PQftype(result, column) != numeric || modifier < 4)
        return 0;
    const int scale = (modifier - 4) & 0xFFFF;
    return scale <= 15 ? quint8(scale) : 0;
}

// date, timestamp and timestamptz.
bool isServerDateType(Oid type)
{
    return type == 1082 || type == 1114 || type == 1184;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool digitsIn(const char *p, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (!isDigit(p[i]))
            return false;
    return true;
}

// The server's ASCII text of a number as a text of its own, widened many characters at a time.
QString asciiText(const char *p, int length)
{
    return textFromAscii(p, length);
}

// The converters below answer a null text where the wire text is not in the form they know: the caller then goes
// the long way through the value. None of them forms an empty text from a cell that is not NULL.

// An integer as the server writes it; up to 18 digits always fit.
Q_NEVER_INLINE QString integerText(const char *p, int length)
{
    const int start = length > 0 && p[0] == '-' ? 1 : 0;
    if (length == start || length - start > 18 || !digitsIn(p, start, length))
        return QString();
    return asciiText(p, length);
}

// The German text of a decimal whose digits are checked: [start, point) before the point, fracLength after it up to
// the last one that is not zero. Null where floatText() would write another (see decimalText()).
QString germanDecimal(const char *p, int start, int point, int fracLength)
{
    const int intLength = point - start;
    if (intLength == 0 || intLength > 15 || (intLength > 1 && p[start] == '0'))
        return QString();
    int significant = intLength + fracLength;
    if (intLength == 1 && p[start] == '0') {
        if (fracLength == 0)
            return start == 0 ? QStringLiteral("0") : QString();
        int zeros = 0;
        while (p[point + 1 + zeros] == '0')
            ++zeros;
        if (zeros > 3)
            return QString();
        significant = fracLength - zeros;
    }
    if (significant > 15)
        return QString();
    // The checked characters are ASCII: widened as they stand, the point then made a comma.
    const int textLength = fracLength == 0 ? point : point + 1 + fracLength;
    QString text = asciiText(p, textLength);
    if (fracLength > 0)
        text.data()[point] = u',';
    return text;
}

// A decimal as floatText() writes its double: trailing zeros dropped, a comma. Only where the double keeps
// every digit and floatText() writes no exponent: at most 15 significant digits, no more than 15 before the
// point, no more than three zeros right after "0.". Exponents, NaN and "-0" go the long way. The digits are
// checked once and copied into a text made at its length: a numeric column of every row passes here.
Q_NEVER_INLINE QString decimalText(const char *p, int length)
{
    // The loops stop at the NUL that ends each of libpq's values, which is no digit.
    const int start = p[0] == '-' ? 1 : 0;
    int point = start;
    while (isDigit(p[point]))
        ++point;
    // The fraction's digits up to the last one that is not zero.
    int fracLength = 0;
    if (point < length) {
        if (p[point] != '.')
            return QString();
        int end = point + 1;
        for (; isDigit(p[end]); ++end)
            if (p[end] != '0')
                fracLength = end - point;
        if (end != length)
            return QString();
    }
    return germanDecimal(p, start, point, fracLength);
}

// decimalText() of a column of the server's numeric type with a scale: the server writes digits only, and
// exactly scale of them after the point, so the point is not looked for. NaN goes the long way.
Q_NEVER_INLINE QString scaledDecimalText(const char *p, int length, int scale)
{
    const int start = p[0] == '-' ? 1 : 0;
    const int point = length - 1 - scale;
    if (point <= start || p[point] != '.' || !isDigit(p[start]))
        return QString();
    int fracLength = scale;
    while (fracLength > 0 && p[point + fracLength] == '0')
        --fracLength;
    return germanDecimal(p, start, point, fracLength);
}

// Eight characters as one number, the first in the lowest byte.
quint64 eightChars(const char *p)
{
    return qFromLittleEndian<quint64>(p);
}

// Whether eight characters are the digits and separators of a pattern: digits marks the bytes that hold a digit,
// separators holds the other bytes' characters. A digit's high half is 3, and stays 3 with 6 added to it.
bool fitsPattern(quint64 chars, quint64 digits, quint64 separators)
{
    constexpr quint64 highHalves = 0xF0F0F0F0F0F0F0F0, threes = 0x3030303030303030, sixes = 0x0606060606060606;
    const quint64 digitChars = chars & digits;
    return (chars & ~digits) == separators && (digitChars & highHalves) == (threes & digits)
        && ((digitChars + (sixes & digits)) & highHalves) == (threes & digits);
}

int digitValue(char c)
{
    return c & 0x0F;
}

int twoDigitsValue(const char *p)
{
    return digitValue(p[0]) * 10 + digitValue(p[1]);
}

// QDate::isValid for the four-digit years the server writes, without a trip through the calendar for every cell.
bool isValidDate(int year, int month, int day)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    if (day <= days[month - 1])
        return true;
    return month == 2 && day == 29 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// "yyyy-mm-dd" of a valid date.
bool isPlainDate(const char *p)
{
    // "yyyy-mm-" and "yy-mm-dd": every character of the date is checked.
    if (!fitsPattern(eightChars(p), 0x00FFFF00FFFFFFFF, 0x2D00002D00000000)
        || !fitsPattern(eightChars(p + 2), 0xFFFF00FFFF00FFFF, 0x00002D00002D0000))
        return false;
    return isValidDate(twoDigitsValue(p) * 100 + twoDigitsValue(p + 2), twoDigitsValue(p + 5), twoDigitsValue(p + 8));
}

// " hh:mi:ss" of a valid time after the date.
bool isPlainTime(const char *p)
{
    if (p[10] != ' ' || !fitsPattern(eightChars(p + 11), 0xFFFF00FFFF00FFFF, 0x00003A00003A0000))
        return false;
    return twoDigitsValue(p + 11) <= 23 && p[14] <= '5' && p[17] <= '5';
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mi:ss" (a fraction or zone after it) of a valid date and time, as
// valueText() writes the date or date-time. Other forms (BC, years past 9999) go the long way. The German text is
// the server's digits in another order: they are copied, not read as numbers and written again.
// A column of the server's date types (serverDate) writes valid dates and times only: its texts need no more than
// the separators of a four-digit year and no " BC" at the end.
Q_NEVER_INLINE QString timestampText(const char *p, int length, TFieldType type, bool serverDate)
{
    if (type != TFieldType::ftDate && type != TFieldType::ftDateTime)
        return QString();
    const bool dateOnly = length == 10;
    if (!dateOnly && (length < 19 || (length > 19 && p[19] != '.' && p[19] != '+' && p[19] != '-')))
        return QString();
    if (serverDate ? p[4] != '-' || p[7] != '-' || p[length - 1] == 'C'
                   : !isPlainDate(p) || (!dateOnly && !isPlainTime(p)))
        return QString();
    // "00:00:00" as eight characters.
    constexpr quint64 midnight = 0x30303A30303A3030;
    const bool withTime = type == TFieldType::ftDateTime && !dateOnly && eightChars(p + 11) != midnight;
    // Put in order as bytes, then widened at once.
    char german[19];
    std::memcpy(german, p + 8, 2);
    german[2] = '.';
    std::memcpy(german + 3, p + 5, 2);
    german[5] = '.';
    std::memcpy(german + 6, p, 4);
    // " hh:mi:ss" stands in the server's text as it stands in the German one.
    if (withTime)
        std::memcpy(german + 10, p + 10, 9);
    return asciiText(german, withTime ? 19 : 10);
}

} // namespace

QVariant oraCellValue(const OraResult &result, int row, int column, TFieldType type)
{
    return cellValue(result, row, column, kindOf(type));
}

OraRowSource::OraRowSource(const OraResult &result, const QList<TFieldType> &types)
    : m_result(result)
    , m_rows(result.rowCount())
{
    m_columns.reserve(size_t(types.size()));
    for (int column = 0; column < types.size(); ++column) {
        const Kind kind = kindOf(types.at(column));
        m_columns.push_back(
            { types.at(column), quint8(kind), kind == Integer && isServerIntegerType(PQftype(m_result.get(), column)),
                kind == Timestamp && isServerDateType(PQftype(m_result.get(), column)),
                kind == Float ? serverScale(m_result.get(), column) : quint8(0) });
    }
    m_columnCount = int(m_columns.size());
    refuseNumbersThatAreNone();
}

OraRowSource::~OraRowSource() = default;

int OraRowSource::columnCount() const
{
    return m_columnCount;
}

// The server's NaN and infinities start with a letter; only whole-number columns refuse them. A column of an
// integer type holds none of them and is not read.
void OraRowSource::refuseNumbersThatAreNone() const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (Kind(m_columns[size_t(column)].kind) != Integer || m_columns[size_t(column)].serverInteger)
            continue;
        for (int row = 0; row < m_rows; ++row) {
            const char *p = PQgetvalue(m_result.get(), row, column);
            if (*p == 'N' || *p == 'I' || (*p == '-' && p[1] == 'I'))
                value(row, column);
        }
    }
}

QVariant OraRowSource::value(int row, int column) const
{
    return cellValue(m_result, row, column, Kind(m_columns.at(size_t(column)).kind));
}

// Every cell the server sent is a value (a text, a number, bytes), so only its NULL reads as none.
bool OraRowSource::isNull(int row, int column) const
{
    return m_result.isNullAt(row, column);
}

std::optional<QByteArrayView> OraRowSource::utf8Text(int row, int column) const
{
    // A text column's value is the server's UTF-8 made a QString (cellValue).
    if (unsigned(column) >= unsigned(m_columnCount) || m_columns[size_t(column)].kind != Text)
        return std::nullopt;
    // A NULL reads as an empty value: only an empty one needs asking.
    const int length = PQgetlength(m_result.get(), row, column);
    if (length == 0 && m_result.isNullAt(row, column))
        return std::nullopt;
    return QByteArrayView(PQgetvalue(m_result.get(), row, column), length);
}

void OraRowSource::utf8Texts(int column, const int *rows, size_t count, std::optional<QByteArrayView> *texts) const
{
    if (unsigned(column) >= unsigned(m_columnCount) || m_columns[size_t(column)].kind != Text) {
        std::fill(texts, texts + count, std::nullopt);
        return;
    }
    // First every row's address, its bytes asked for: the rows' memory then comes in side by side, not one row
    // after the other.
    for (size_t i = 0; i < count; ++i) {
        const char *value = PQgetvalue(m_result.get(), rows[i], column);
        __builtin_prefetch(value);
        texts[i] = QByteArrayView(value, 0);
    }
    for (size_t i = 0; i < count; ++i) {
        // A NULL reads as an empty value: only an empty one needs asking.
        const int length = PQgetlength(m_result.get(), rows[i], column);
        if (length == 0 && m_result.isNullAt(rows[i], column))
            texts[i] = std::nullopt;
        else
            texts[i] = QByteArrayView(texts[i]->data(), length);
    }
}

bool OraRowSource::holdsUtf8Texts(int column, TFieldType type) const
{
    // A field of another type than its column reads a converted value, not the text.
    return unsigned(column) < unsigned(m_columnCount) && m_columns[size_t(column)].kind == Text
        && m_columns[size_t(column)].type == type;
}

// Asking libpq for the value's address loads the row's entry in the result, the first of the row's memory a read
// touches; the value's bytes are then asked for as well.
void OraRowSource::prefetch(int row, int column) const
{
    if (unsigned(row) < unsigned(m_rows) && unsigned(column) < unsigned(m_columnCount))
        __builtin_prefetch(PQgetvalue(m_result.get(), row, column));
}

// Read for every cell a reader shows: kept small, each kind's conversion out of line. Only a text column's
// conversion looks at every character, and tells whether a line break is among them.
inline QString OraRowSource::formText(int row, int column, TFieldType type, bool &mayHoldBreak) const
{
    mayHoldBreak = true;
    // Unsigned: a column before the first is outside as well.
    if (unsigned(column) >= unsigned(m_columnCount))
        return QString();
    const ColumnText &how = m_columns[size_t(column)];
    if (type != how.type)
        return TRowSource::text(row, column, type);
    // The length stands beside the value's address in the result, so asking for it touches no memory of its own,
    // as finding the terminator would. A NULL reads as an empty value: only an empty one needs asking.
    const char *p = PQgetvalue(m_result.get(), row, column);
    const int length = PQgetlength(m_result.get(), row, column);
    if (length == 0 && m_result.isNullAt(row, column))
        return QString();
    switch (Kind(how.kind)) {
    case Text:
        return textFromUtf8(p, length, mayHoldBreak);
    case Integer:
        if (how.serverInteger)
            return asciiText(p, length);
        return orConverted(integerText(p, length), row, column, type);
    case Float:
        return orConverted(how.serverScale ? scaledDecimalText(p, length, how.serverScale) : decimalText(p, length),
            row, column, type);
    case Timestamp:
        return orConverted(timestampText(p, length, type, how.serverDate), row, column, type);
    case Flag:
        return *p == 't' ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return TRowSource::text(row, column, type);
    }
}

QString OraRowSource::text(int row, int column, TFieldType type) const
{
    bool mayHoldBreak;
    return formText(row, column, type, mayHoldBreak);
}

QString OraRowSource::textWithBreakHint(int row, int column, TFieldType type, bool &mayHoldBreak) const
{
    return formText(row, column, type, mayHoldBreak);
}

QString OraRowSource::orConverted(QString &&text, int row, int column, TFieldType type) const
{
    // Moved out: a copy would cost an atomic count up and down per value.
    return text.isNull() ? TRowSource::text(row, column, type) : std::move(text);
}
