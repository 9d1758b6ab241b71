#include "platform/odac/OraBinding.h"

#include "platform/odac/OraError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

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
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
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
    reserve(size_t(names.size()));
    for (const QString &name : names) {
        const TParam *param = params ? params->FindParam(name) : nullptr;
        add(param ? &param->Value() : nullptr, param ? typeOf(*param, textTyped) : 0);
    }
    finish();
}

OraBinding::OraBinding(const QVariantList &values)
{
    reserve(size_t(values.size()));
    for (const QVariant &value : values)
        add(&value, 0);
    finish();
}

OraBinding::OraBinding(const std::vector<const QVariant *> &values)
{
    reserve(values.size());
    for (const QVariant *value : values)
        add(value, 0);
    finish();
}

void OraBinding::reserve(size_t count)
{
    m_values.reserve(count);
    m_pointers.reserve(count);
    m_types.reserve(count);
    m_lengths.reserve(count);
    m_formats.reserve(count);
}

void OraBinding::finish()
{
    for (size_t i = 0; i < m_values.size(); ++i)
        m_pointers.push_back(m_values[i].isNull() ? nullptr : m_values[i].constData());
}

void OraBinding::add(const QVariant *value, Oid type)
{
    // Texts, the most values by far, go to UTF-8 straight from the variant.
    const QString *string
        = value && value->typeId() == QMetaType::QString ? static_cast<const QString *>(value->constData()) : nullptr;
    // Empty texts and empty bytes are NULL, as Oracle has it.
    const bool isNull = !value || value->isNull() || (string && string->isEmpty())
        || (value->typeId() == QMetaType::QByteArray && value->toByteArray().isEmpty());
    const bool binary = !isNull && value->typeId() == QMetaType::QByteArray;
    QByteArray text = isNull ? QByteArray()
        : binary             ? value->toByteArray()
        : string             ? string->toUtf8()
                             : serverText(*value);
    if (!isNull && text.isNull())
        text = QByteArray("");
    // libpq sends a text up to its first NUL, and the server keeps none: refused rather than stored cut short.
    if (!binary && text.contains('\0'))
        throw EOraError(0, QStringLiteral("Ein Text mit dem Zeichen NUL (0x00) kann nicht gespeichert werden."));
    m_values.push_back(text);
    m_types.push_back(type);
    m_lengths.push_back(int(text.size()));
    m_formats.push_back(binary ? 1 : 0);
}
