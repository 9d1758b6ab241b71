#include "platform/odac/OraBinding.h"

#include "platform/odac/OraError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr Oid byteaOid = 17;
constexpr Oid int8Oid = 20;
constexpr Oid textOid = 25;
constexpr Oid numericOid = 1700;
constexpr Oid timestampOid = 1114;

Oid typeOf(const TParam &param, bool textTyped)
{
    switch (param.Value().typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return int8Oid;
    // Not float8: the server turns that into a numeric column's value with 15 digits only, while the text sent has
    // every digit that gives the double back. A float8 column takes the numeric as that same double.
    case QMetaType::Double:
        return numericOid;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return timestampOid;
    case QMetaType::QByteArray:
        return byteaOid;
    default:
        return textTyped ? textOid : 0;
    }
}

} // namespace

QByteArray serverNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Below 1e15 the standard library's shortest text is the one Qt writes (fixed or with an exponent, whichever is
    // shorter), made in a fraction of the time; a zero has no sign, and larger numbers Qt writes with zeros at the end.
    if (value != 0 && std::abs(value) < 1e15) {
        char text[32];
        const char *end = std::to_chars(text, text + sizeof text, value).ptr;
        return QByteArray(text, end - text);
    }
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

bool appendShortDecimalText(QByteArrayView decimal, char separator, QByteArray &out)
{
    const bool negative = decimal.startsWith('-');
    const QByteArrayView unsigned_ = decimal.sliced(negative ? 1 : 0);
    const qsizetype point = unsigned_.indexOf(separator);
    QByteArrayView whole = point < 0 ? unsigned_ : unsigned_.first(point);
    QByteArrayView fraction = point < 0 ? QByteArrayView() : unsigned_.sliced(point + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (whole.isEmpty() || (point >= 0 && fraction.isEmpty()) || !std::all_of(whole.begin(), whole.end(), isDigit)
        || !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return false;
    while (!whole.isEmpty() && whole.front() == '0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == '0')
        fraction.chop(1);
    // Significant digits run from the first one that is not zero to the last one.
    qsizetype significant = whole.size() + fraction.size();
    if (whole.isEmpty()) {
        qsizetype zeros = 0;
        while (zeros < fraction.size() && fraction.at(zeros) == '0')
            ++zeros;
        significant -= zeros;
    } else if (fraction.isEmpty()) {
        qsizetype zeros = 0;
        while (zeros < whole.size() && whole.at(whole.size() - 1 - zeros) == '0')
            ++zeros;
        significant -= zeros;
    }
    // Up to 15 digits a double keeps a decimal as written, so those digits are its shortest text.
    if (significant == 0 || significant > 15 || whole.size() > 15)
        return false;
    // With an exponent: the first digit, a point before the others, "e", its sign and two digits.
    const qsizetype fixedLength = std::max<qsizetype>(whole.size(), 1) + (fraction.isEmpty() ? 0 : 1 + fraction.size());
    const qsizetype exponentLength = significant + (significant > 1 ? 1 : 0) + 4;
    if (fixedLength > exponentLength)
        return false;
    // Put together first, appended at once: at most a sign, 15 digits before the point and a shorter fraction.
    char text[40];
    char *o = text;
    if (negative)
        *o++ = '-';
    if (whole.isEmpty())
        *o++ = '0';
    o = std::copy(whole.begin(), whole.end(), o);
    if (!fraction.isEmpty()) {
        *o++ = '.';
        o = std::copy(fraction.begin(), fraction.end(), o);
    }
    out.append(text, o - text);
    return true;
}

QByteArray serverText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::Double:
        return serverNumberText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    // A key is mostly a number: its digits without a detour through a text.
    case QMetaType::Int:
        return QByteArray::number(value.toInt());
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    default:
        return value.toString().toUtf8();
    }
}

OraBinding::OraBinding(const QStringList &names, const TParams *params, bool textTyped)
{
    reserve(names.size());
    for (const QString &name : names) {
        const TParam *param = params ? params->FindParam(name) : nullptr;
        add(param ? &param->Value() : nullptr, param ? typeOf(*param, textTyped) : 0);
    }
    finish();
}

OraBinding::OraBinding(const QVariantList &values)
{
    reserve(values.size());
    for (const QVariant &value : values)
        add(&value, 0);
    finish();
}

OraBinding::OraBinding(const std::vector<const QVariant *> &values)
{
    reserve(qsizetype(values.size()));
    for (const QVariant *value : values)
        add(value, 0);
    finish();
}

void OraBinding::reserve(qsizetype count)
{
    // Room for the usual values at once, instead of growing with each.
    m_bytes.reserve(count * 32);
    m_offsets.reserve(count);
    m_pointers.reserve(count);
    m_types.reserve(count);
    m_lengths.reserve(count);
    m_formats.reserve(count);
}

// The pointers are taken once every value is in: adding moves the bytes.
void OraBinding::finish()
{
    for (const qsizetype offset : std::as_const(m_offsets))
        m_pointers.append(offset < 0 ? nullptr : m_bytes.constData() + offset);
}

void OraBinding::add(const QVariant *value, Oid type)
{
    const int valueType = value ? value->typeId() : QMetaType::UnknownType;
    const void *data = value ? value->constData() : nullptr;
    // Texts, the most values by far, go to UTF-8 straight from the variant.
    const QString *string = valueType == QMetaType::QString ? static_cast<const QString *>(data) : nullptr;
    const QByteArray *bytes = valueType == QMetaType::QByteArray ? static_cast<const QByteArray *>(data) : nullptr;
    // Empty texts and empty bytes are NULL, as Oracle has it.
    const bool isNull = !value || value->isNull() || (string && string->isEmpty()) || (bytes && bytes->isEmpty());
    m_types.append(type);
    m_formats.append(bytes && !isNull ? 1 : 0);
    if (isNull) {
        m_offsets.append(-1);
        m_lengths.append(0);
        return;
    }
    const qsizetype offset = m_bytes.size();
    if (string) {
        m_bytes += string->toUtf8();
    } else if (bytes) {
        m_bytes += *bytes;
    } else if (valueType == QMetaType::Int || valueType == QMetaType::LongLong) {
        // A key is mostly a number: its digits go in place.
        const qlonglong number
            = valueType == QMetaType::Int ? *static_cast<const int *>(data) : *static_cast<const qlonglong *>(data);
        char digits[24];
        const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        m_bytes.append(digits, end - digits);
    } else {
        m_bytes += serverText(*value);
    }
    const qsizetype length = m_bytes.size() - offset;
    // libpq sends a text up to its first NUL, and the server keeps none: refused rather than stored cut short.
    if (!bytes && std::memchr(m_bytes.constData() + offset, '\0', size_t(length)))
        throw EOraError(0, QStringLiteral("Ein Text mit dem Zeichen NUL (0x00) kann nicht gespeichert werden."));
    m_bytes += '\0';
    m_offsets.append(offset);
    m_lengths.append(int(length));
}
