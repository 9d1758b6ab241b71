/*
 * Keeps named values in an ordered list that is searched from the front without regard to case.
 * Each parameter is a heap object of its own, so a reference from CreateParam or ParamByName
 * survives growth of the list, but not Assign, Clear or a setNames that drops the name. A typed
 * setter fills in the data type only while it is ftUnknown.
 */
#include "platform/dataset/Params.h"

#include "platform/dataset/DatabaseError.h"

#include <QDateTime>

TParam::TParam(const QString &name, TFieldType dataType, TParamType paramType)
    : Name(name)
    , DataType(dataType)
    , ParamType(paramType)
{
}

QString TParam::AsString() const
{
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0,3"; from 1e15 on the
    // text turns to exponent form, "1e+15".
    if (m_value.typeId() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return m_value.toString();
}

void TParam::setAsString(const QString &text)
{
    // A type set earlier stays, so the stored variant can be of another kind than DataType says.
    if (DataType == TFieldType::ftUnknown)
        DataType = TFieldType::ftString;
    m_value = text;
}

void TParam::setAsInteger(qint64 value)
{
    if (DataType == TFieldType::ftUnknown)
        DataType = TFieldType::ftInteger;
    m_value = value;
}

void TParam::setAsFloat(double value)
{
    if (DataType == TFieldType::ftUnknown)
        DataType = TFieldType::ftFloat;
    m_value = value;
}

void TParam::setAsDateTime(const QDateTime &value)
{
    if (DataType == TFieldType::ftUnknown)
        DataType = TFieldType::ftDateTime;
    m_value = value;
}

void TParam::setAsBlob(const QByteArray &value)
{
    if (DataType == TFieldType::ftUnknown)
        DataType = TFieldType::ftBlob;
    m_value = value;
}

TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &p : m_items)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name) const
{
    if (TParam *p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Names are not checked for duplicates; a lookup finds the first one.
TParam &TParams::CreateParam(TFieldType dataType, const QString &name, TParamType paramType)
{
    m_items.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return *m_items.back();
}

void TParams::Assign(const TParams &other)
{
    // Clearing the list would destroy the source of a self-assignment before it is copied.
    if (&other == this)
        return;
    m_items.clear();
    for (const auto &p : other.m_items)
        m_items.push_back(std::make_unique<TParam>(*p));
}

void TParams::setNames(const QStringList &names)
{
    std::vector<std::unique_ptr<TParam>> items;
    for (const QString &name : names) {
        // A parameter already moved out leaves a null pointer behind, hence the test of p. With
        // one stored "A", the names A, A give the old parameter and then a new empty one.
        auto it = std::find_if(m_items.begin(), m_items.end(),
            [&name](const auto &p) { return p && p->Name.compare(name, Qt::CaseInsensitive) == 0; });
        items.push_back(it != m_items.end() ? std::move(*it) : std::make_unique<TParam>(name));
    }
    // Parameters not taken over are destroyed here.
    m_items = std::move(items);
}

QStringList TParams::names() const
{
    QStringList list;
    for (const auto &p : m_items)
        list << p->Name;
    return list;
}
