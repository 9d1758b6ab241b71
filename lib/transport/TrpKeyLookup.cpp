/*
 * Fetches the rows for many keys with one query and hands them out key by key. forKey decides
 * whether the key type can be bound as an array, run executes the query and indexes the record
 * numbers by shared form, and position moves the query to a key's row. An index is good only until
 * the next run, which reopens the query.
 */
#include "lib/transport/TrpKeyLookup.h"

#include "lib/transport/TrpStatement.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraBinding.h"

namespace {

const QString keysParam = QStringLiteral("TRP_KEYS");

// A key of one record binds as that type (OraBinding): the array of many binds as its array type, so that the server
// compares with the same operator. Texts stay untyped: the column's type decides, as for one key.
std::optional<QString> arrayTypeOf(TFieldType Type)
{
    if (isIntegerType(Type))
        return QStringLiteral("bigint[]");
    if (isFloatFieldType(Type))
        return QStringLiteral("numeric[]");
    // The empty string means "bind without a cast" and differs from nullopt below, which makes
    // forKey return no lookup at all.
    if (isStringType(Type) || Type == TFieldType::ftFixedChar || Type == TFieldType::ftFixedWideChar)
        return QString();
    return std::nullopt;
}

QString arrayElement(const QVariant &Key)
{
    QString text = Key.typeId() == QMetaType::QString ? Key.toString() : QString::fromUtf8(serverText(Key));
    // Backslashes are doubled first; in the other order those added before quotes would be doubled
    // too. The key a"b becomes "a\"b", and the outer quotes keep commas and braces inside a key
    // from splitting the array.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

QString arrayText(const QVariantList &Keys)
{
    QStringList elements;
    elements.reserve(Keys.size());
    for (const QVariant &key : Keys)
        elements << arrayElement(key);
    return u'{' + elements.join(u',') + u'}';
}

} // namespace

std::unique_ptr<TrpKeyLookup> TrpKeyLookup::forKey(
    TOraSession &Session, const QString &Table, const QString &KeyColumn, TFieldType KeyType)
{
    const std::optional<QString> arrayType = arrayTypeOf(KeyType);
    if (!arrayType)
        return nullptr;
    return std::unique_ptr<TrpKeyLookup>(new TrpKeyLookup(Session, Table, KeyColumn, *arrayType));
}

TrpKeyLookup::TrpKeyLookup(
    TOraSession &Session, const QString &Table, const QString &KeyColumn, const QString &ArrayType)
    : m_keyColumn(KeyColumn)
{
    // For an integer key the condition ends in = ANY(CAST(:TRP_KEYS AS bigint[])), for a text key
    // in = ANY(:TRP_KEYS).
    const QString keys
        = ArrayType.isEmpty() ? u':' + keysParam : QStringLiteral("CAST(:%1 AS %2)").arg(keysParam, ArrayType);
    m_query.Session = &Session;
    m_query.setSQL(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + foldedColumn(KeyColumn)
        + QStringLiteral(" = ANY(") + keys + u')');
}

std::optional<QString> TrpKeyLookup::sharedForm(const QVariant &Key)
{
    switch (Key.typeId()) {
    case QMetaType::QString:
        return Key.toString().trimmed().toCaseFolded();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Integer 5 and double 5.0 both give "5". Beyond 2^53 neighbouring integers can share a
        // form: 9007199254740993 becomes 9007199254740992.
        return QString::number(Key.toDouble(), 'g', 17);
    default:
        return std::nullopt;
    }
}

void TrpKeyLookup::run(const QVariantList &Keys)
{
    m_rows.clear();
    m_query.Close();
    m_query.Params.ParamByName(keysParam).setValue(arrayText(Keys));
    m_query.Open();
    const TField *key = m_query.FieldByName(m_keyColumn);
    for (m_query.First(); !m_query.Eof(); m_query.Next()) {
        if (const std::optional<QString> form = sharedForm(key->Value()))
            m_rows[*form].append(m_query.RecNo());
    }
}

int TrpKeyLookup::position(const QVariant &Key)
{
    const std::optional<QString> form = sharedForm(Key);
    const QList<int> found = form ? m_rows.value(*form) : QList<int>();
    if (!found.isEmpty())
        m_query.setRecNo(found.first());
    // 0 also stands for a key without a shared form, and then the query's current row has not
    // moved; more than 1 means that several rows share the key.
    return int(found.size());
}
